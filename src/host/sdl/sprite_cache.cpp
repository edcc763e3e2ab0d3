#include "host/sdl/sprite_cache.hpp"

#include "host/log.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace host::sdl {

namespace {

bool ReadFile(const std::filesystem::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return static_cast<bool>(in) || in.eof();
}

// The value of attribute `name` in the tag `tag`; empty when it has none.
std::string Attribute(const std::string& tag, const std::string& name) {
    static const std::string quotes = "\"'";
    for (std::size_t at = tag.find(name); at != std::string::npos; at = tag.find(name, at + 1)) {
        const bool wordStart = at > 0 && std::isspace(static_cast<unsigned char>(tag[at - 1]));
        std::size_t i = at + name.size();
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        if (!wordStart || i >= tag.size() || tag[i] != '=') continue;
        const std::size_t open = tag.find_first_of(quotes, i);
        if (open == std::string::npos) return {};
        const std::size_t close = tag.find(tag[open], open + 1);
        if (close == std::string::npos) return {};
        return tag.substr(open + 1, close - open - 1);
    }
    return {};
}

// The opening <svg ...> tag; empty when there is none.
std::string SvgTag(const std::string& data) {
    const std::size_t open = data.find("<svg");
    if (open == std::string::npos) return {};
    const std::size_t close = data.find('>', open);
    if (close == std::string::npos) return {};
    return data.substr(open, close - open);
}

// A length in user units: a plain number, or one in pixels. Zero for anything else (a
// percentage, another unit), which the decoder converts by rules of its own.
float PlainLength(const std::string& text) {
    const char* begin = text.c_str();
    char* end = nullptr;
    const float value = std::strtof(begin, &end);
    if (end == begin) return 0.0f;
    const std::string unit(end);
    return unit.empty() || unit == "px" ? value : 0.0f;
}

struct SvgBox {
    float viewWidth = 0.0f;  ///< of the viewBox; 0 without one
    float viewHeight = 0.0f;
    float width = 0.0f;  ///< of the width and height attributes, in user units; 0 without
    float height = 0.0f;
};

SvgBox ReadSvgBox(const std::string& tag) {
    SvgBox out;
    std::string box = Attribute(tag, "viewBox");
    std::replace(box.begin(), box.end(), ',', ' ');
    std::istringstream numbers(box);
    float x = 0, y = 0, w = 0, h = 0;
    if (numbers >> x >> y >> w >> h && w > 0 && h > 0) {
        out.viewWidth = w;
        out.viewHeight = h;
    }
    out.width = std::max(0.0f, PlainLength(Attribute(tag, "width")));
    out.height = std::max(0.0f, PlainLength(Attribute(tag, "height")));
    return out;
}

// The decoder leaks what it parsed from a document without a size, so such files are
// turned away before it sees them: the <svg> element needs a positive viewBox or width and
// height.
bool HasSvgSize(const std::string& tag) {
    const SvgBox box = ReadSvgBox(tag);
    if (box.viewWidth > 0 && box.viewHeight > 0) return true;
    const float width = std::strtof(Attribute(tag, "width").c_str(), nullptr);
    const float height = std::strtof(Attribute(tag, "height").c_str(), nullptr);
    return width > 0 && height > 0;
}

// The size the decoder would rasterise the picture at by itself, read off the tag where
// that is plain: width and height in user units, or else the viewBox. Rasterising it just
// to learn its size costs more than the first frame's every other step.
bool NativeSvgSize(const std::string& tag, float& width, float& height) {
    const SvgBox box = ReadSvgBox(tag);
    const bool hasWidth = !Attribute(tag, "width").empty();
    const bool hasHeight = !Attribute(tag, "height").empty();
    if (box.width > 0 && box.height > 0) {
        width = box.width;
        height = box.height;
        return true;
    }
    if (!hasWidth && !hasHeight && box.viewWidth > 0 && box.viewHeight > 0) {
        width = box.viewWidth;
        height = box.viewHeight;
        return true;
    }
    return false;
}

// A picture of nothing but soft light (a backdrop of gradients) may ask to be rasterised
// at a fraction of its drawn size and stretched: it looks the same and costs a fraction.
float RasterScale(const std::string& tag) {
    const float scale = std::strtof(Attribute(tag, "data-raster-scale").c_str(), nullptr);
    return scale > 0.0f && scale < 1.0f ? std::max(scale, 0.125f) : 1.0f;
}

// Whether nothing inside the outermost ring of pixels is see-through. The rasteriser's
// anti-aliasing softens that ring even on a picture that fills its box (a backdrop); such a
// ring is made solid so that the picture can be copied without blending.
bool MakeOpaque(SDL_Surface* surface) {
    auto pixel = [surface](int x, int y) -> Uint32& {
        return reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                         y * surface->pitch)[x];
    };
    const int w = surface->w, h = surface->h;
    if (w < 3 || h < 3) return false;
    for (int y = 1; y + 1 < h; ++y) {
        for (int x = 1; x + 1 < w; ++x) {
            if ((pixel(x, y) & 0xff000000u) != 0xff000000u) return false;  // ARGB8888
        }
    }
    for (int x = 0; x < w; ++x) {
        pixel(x, 0) = pixel(x, 1) | 0xff000000u;
        pixel(x, h - 1) = pixel(x, h - 2) | 0xff000000u;
    }
    for (int y = 0; y < h; ++y) {
        pixel(0, y) = pixel(1, y) | 0xff000000u;
        pixel(w - 1, y) = pixel(w - 2, y) | 0xff000000u;
    }
    return true;
}

// `source` turned `quarters` quarter turns clockwise, as the screen shows it.
SDL_Surface* Turn(SDL_Surface* source, int quarters) {
    const int w = source->w, h = source->h;
    const bool sideways = quarters % 2 == 1;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, sideways ? h : w, sideways ? w : h, 32,
                                                      SDL_PIXELFORMAT_ARGB8888);
    if (!out) return nullptr;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(source->pixels) + y * source->pitch);
        for (int x = 0; x < w; ++x) {
            int tx = x, ty = y;
            if (quarters == 1) tx = h - 1 - y, ty = x;
            if (quarters == 2) tx = w - 1 - x, ty = h - 1 - y;
            if (quarters == 3) tx = y, ty = w - 1 - x;
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(out->pixels) + ty * out->pitch)[tx] =
                row[x];
        }
    }
    return out;
}

SDL_Surface* DecodeSvg(const std::string& data, int width, int height) {
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, width, height);
    SDL_RWclose(rw);
    return surface;
}

SDL_Surface* DecodeImage(const std::string& data) {
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    if (!rw) return nullptr;
    return IMG_Load_RW(rw, 1);
}

}  // namespace

bool IsPlainSpriteName(const std::string& name) {
    if (name.empty() || name.size() > 128 || name[0] == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-' || c == '.';
    });
}

std::string SpriteFault(const std::string& data, bool svg) {
    if (svg && !HasSvgSize(SvgTag(data)))
        return "not a readable SVG (no <svg> element with a size)";
    SDL_Surface* surface = svg ? DecodeSvg(data, 16, 16) : DecodeImage(data);
    if (!surface)
        return std::string(svg ? "not a readable SVG: " : "not a readable image: ") +
               IMG_GetError();
    const bool empty = surface->w <= 0 || surface->h <= 0;
    SDL_FreeSurface(surface);
    return empty ? "the picture has no pixels" : "";
}

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::filesystem::path folder,
                         std::size_t budgetBytes)
    : renderer_(renderer), folder_(std::move(folder)), budget_(budgetBytes) {}

SpriteCache::~SpriteCache() {
    for (auto& [key, entry] : textures_)
        SDL_DestroyTexture(entry.texture);
    for (auto& [key, raster] : rasters_)
        SDL_FreeSurface(raster.surface);
}

int SpriteCache::TexturePixels(float pixels) {
    if (!(pixels >= 1.0f)) return 1;
    return std::min(4096, static_cast<int>(std::lround(pixels)));
}

int SpriteCache::SizeBucket(float pixels) {
    if (!(pixels > 4.0f)) return 4;
    if (pixels >= 4096.0f) return 4096;
    // 4 * 2^(k/4): k = ceil(4 * log2(pixels / 4)).
    const double k = std::ceil(4.0 * std::log2(static_cast<double>(pixels) / 4.0) - 1e-9);
    const int bucket = static_cast<int>(std::ceil(4.0 * std::exp2(k / 4.0) - 1e-6));
    return std::clamp(bucket, 4, 4096);
}

SpriteCache::Source& SpriteCache::Load(const std::string& name) {
    Source& source = sources_[name];
    if (source.loaded) return source;
    source.loaded = true;
    if (!IsPlainSpriteName(name)) {
        Log::Warning("sprite name '" + name + "' is not a plain file name; nothing drawn");
        return source;
    }
    const std::filesystem::path svg = folder_ / (name + ".svg");
    const std::filesystem::path png = folder_ / (name + ".png");
    SDL_Surface* probe = nullptr;
    if (ReadFile(svg, source.data)) {
        const std::string tag = SvgTag(source.data);
        source.rasterScale = RasterScale(tag);
        if (!HasSvgSize(tag)) {
            Log::Warning(svg.string() + ": not a readable SVG (no <svg> element with a size)");
        } else if (NativeSvgSize(tag, source.width, source.height)) {
            source.ok = true;
        } else if (!(probe = DecodeSvg(source.data, 0, 0))) {
            // Native size: the SVG rasterised at its own width and height.
            Log::Warning(svg.string() + ": not a readable SVG: " + IMG_GetError());
        }
    } else if (ReadFile(png, source.data)) {
        source.svg = false;
        probe = DecodeImage(source.data);
        if (!probe) Log::Warning(png.string() + ": not a readable image: " + IMG_GetError());
    } else {
        Log::Warning("sprite '" + name + "' has no file " + svg.string() + "; nothing drawn");
    }
    if (probe) {
        source.ok = probe->w > 0 && probe->h > 0;
        source.width = static_cast<float>(probe->w);
        source.height = static_cast<float>(probe->h);
        SDL_FreeSurface(probe);
    }
    if (!source.ok) source.data.clear();
    return source;
}

bool SpriteCache::NativeSize(const std::string& name, float& width, float& height) {
    const Source& source = Load(name);
    if (!source.ok) return false;
    width = source.width;
    height = source.height;
    return true;
}

// The picture a `width` x `height` texture is resampled from: for an SVG the rasterisation
// of its size bucket (shared by every nearby size), for a PNG the image itself.
SDL_Surface* SpriteCache::RasterFor(const std::string& name, Source& source, int width,
                                    int height) {
    // The long side that gives at least `width` x `height` pixels at the sprite's own shape.
    const float scale = std::max(static_cast<float>(width) / source.width,
                                 static_cast<float>(height) / source.height);
    const int bucket =
        source.svg ? SizeBucket(scale * source.rasterScale * std::max(source.width, source.height))
                   : 0;
    RasterKey key{name, bucket};
    if (auto it = rasters_.find(key); it != rasters_.end()) {
        it->second.lastUse = frame_;
        return it->second.surface;
    }
    SDL_Surface* decoded = source.svg ? DecodeSvg(source.data, bucket, bucket)  // fits the box
                                      : DecodeImage(source.data);
    SDL_Surface* surface =
        decoded ? SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
    SDL_FreeSurface(decoded);
    // Solid to its edge before it is resampled: stretched up, a soft rim would spread inwards
    // and make a backdrop look see-through, to be blended instead of copied.
    if (surface) MakeOpaque(surface);
    if (!surface) {
        Log::Warning("sprite '" + name + "' could not be drawn at " + std::to_string(bucket) +
                     " pixels: " + IMG_GetError());
        source.ok = false;
        return nullptr;
    }
    const std::size_t bytes = static_cast<std::size_t>(surface->w) * surface->h * 4u;
    rasters_[key] = Raster{surface, bytes, frame_};
    bytes_ += bytes;
    return surface;
}

SDL_Texture* SpriteCache::Get(const std::string& name, float width, float height,
                              int quarterTurns) {
    Source& source = Load(name);
    if (!source.ok) return nullptr;
    const int w = TexturePixels(std::abs(width));
    const int h = TexturePixels(std::abs(height));
    const int quarters = ((quarterTurns % 4) + 4) % 4;
    TextureKey key{name, {w, h, quarters}};
    if (auto it = textures_.find(key); it != textures_.end()) {
        if (it->second.lastUse != frame_) ++it->second.framesUsed;
        it->second.lastUse = frame_;
        return it->second.texture;
    }
    SDL_Surface* raster = RasterFor(name, source, w, h);
    if (!raster) return nullptr;
    SDL_Surface* sized = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = nullptr;
    bool opaque = false;
    if (sized) {
        const bool same = raster->w == w && raster->h == h;
        SDL_SetSurfaceBlendMode(raster, SDL_BLENDMODE_NONE);
        if (same ? SDL_BlitSurface(raster, nullptr, sized, nullptr) == 0
                 : SDL_SoftStretchLinear(raster, nullptr, sized, nullptr) == 0) {
            opaque = MakeOpaque(sized);
            if (quarters != 0) {
                SDL_Surface* turned = Turn(sized, quarters);
                SDL_FreeSurface(sized);
                sized = turned;
            }
            if (sized) texture = SDL_CreateTextureFromSurface(renderer_, sized);
        }
        SDL_FreeSurface(sized);
    }
    if (!texture) {
        Log::Warning("sprite '" + name + "': no texture: " + SDL_GetError());
        return nullptr;
    }
    // A picture without a see-through pixel (a backdrop) is copied, not blended: much cheaper
    // in software. The renderer blends it after all when drawing it faded or at an angle.
    SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    const std::size_t bytes = static_cast<std::size_t>(w) * h * 4u;
    textures_[key] = Entry{texture, bytes, frame_};
    bytes_ += bytes;
    KeepFewSizes(name);
    if (bytes_ > budget_) Evict();
    return texture;
}

// A picture that grows or pulses asks for a new size every frame; past kMostSizes of one
// picture the one drawn longest ago goes, a size only passed through before a settled one,
// so an explosion ring sweeping across the board leaves a handful of textures behind, not
// one per frame, and the chips at rest keep theirs.
void SpriteCache::KeepFewSizes(const std::string& name) {
    auto goesFirst = [](const Entry& a, const Entry& b) {
        const bool aSettled = a.framesUsed >= kSettledFrames;
        const bool bSettled = b.framesUsed >= kSettledFrames;
        return aSettled != bSettled ? !aSettled : a.lastUse < b.lastUse;
    };
    std::size_t count = 0;
    auto victim = textures_.end();
    for (auto it = textures_.lower_bound(TextureKey{name, {0, 0, 0}});
         it != textures_.end() && it->first.first == name; ++it) {
        ++count;
        if (it->second.lastUse == frame_) continue;
        if (victim == textures_.end() || goesFirst(it->second, victim->second)) victim = it;
    }
    if (count <= kMostSizes || victim == textures_.end()) return;
    bytes_ -= victim->second.bytes;
    SDL_DestroyTexture(victim->second.texture);
    textures_.erase(victim);
}

void SpriteCache::NextFrame() {
    ++frame_;
    if (frame_ % 4 == 0) DropUnused();
}

void SpriteCache::DropUnused() {
    const std::size_t before = bytes_;
    for (auto it = rasters_.begin(); it != rasters_.end();) {
        const std::uint64_t keep =
            it->second.bytes >= kLargeRasterBytes ? kLargeRasterFrames : kRasterFrames;
        if (it->second.lastUse + keep >= frame_) {
            ++it;
            continue;
        }
        bytes_ -= it->second.bytes;
        SDL_FreeSurface(it->second.surface);
        it = rasters_.erase(it);
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        const Entry& e = it->second;
        const std::uint64_t keep = e.bytes >= kLargeRasterBytes     ? kLargeTextureFrames
                                   : e.framesUsed >= kSettledFrames ? kTextureFrames
                                                                    : kPassingFrames;
        if (e.lastUse + keep >= frame_) {
            ++it;
            continue;
        }
        bytes_ -= it->second.bytes;
        SDL_DestroyTexture(it->second.texture);
        it = textures_.erase(it);
    }
#ifdef __GLIBC__
    // Freed pictures sit in the middle of the heap, where the allocator keeps them from the
    // system unless asked: a backdrop's raster would stay resident for good.
    if (before - bytes_ >= kLargeRasterBytes) malloc_trim(0);
#endif
}

void SpriteCache::Evict() {
    // Oldest first across both levels, until a quarter of the budget is free again.
    struct Victim {
        std::uint64_t lastUse;
        bool raster;
        RasterKey rasterKey;
        TextureKey textureKey;
    };
    std::vector<Victim> order;
    for (const auto& [key, raster] : rasters_) {
        if (raster.lastUse < frame_) order.push_back({raster.lastUse, true, key, {}});
    }
    for (const auto& [key, entry] : textures_) {
        if (entry.lastUse < frame_) order.push_back({entry.lastUse, false, {}, key});
    }
    std::sort(order.begin(), order.end(),
              [](const Victim& a, const Victim& b) { return a.lastUse < b.lastUse; });
    for (const Victim& v : order) {
        if (bytes_ <= budget_ * 3 / 4) break;
        if (v.raster) {
            auto it = rasters_.find(v.rasterKey);
            bytes_ -= it->second.bytes;
            SDL_FreeSurface(it->second.surface);
            rasters_.erase(it);
        } else {
            auto it = textures_.find(v.textureKey);
            bytes_ -= it->second.bytes;
            SDL_DestroyTexture(it->second.texture);
            textures_.erase(it);
        }
    }
}

}  // namespace host::sdl
