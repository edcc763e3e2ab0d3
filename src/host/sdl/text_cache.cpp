/*
 * Renders strings into textures through SDL_ttf and keeps them for reuse, keyed by text, weight,
 * point size, alignment, wrap width and ink. Get converts the wanted line height into a point
 * size, opens that font on demand and renders only on a miss. NextFrame advances the counter that
 * stamps each use, and DropUnused and Evict judge textures by that stamp. FindFonts and
 * MissingGlyphs work without a cache: one picks the font files, the other lists characters a font
 * lacks.
 */
#include "host/sdl/text_cache.hpp"

#include "host/log.hpp"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <system_error>
#include <vector>

namespace host::sdl {

namespace {

// Scales every pixel's alpha by `alpha` / 255: the rendered text is 32-bit ARGB.
void FadeAlpha(SDL_Surface* surface, std::uint8_t alpha) {
    // If the lock fails the text simply stays unfaded.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
    for (int y = 0; y < surface->h; ++y) {
        auto* row =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            Uint8 r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(row[x], surface->format, &r, &g, &b, &a);
            // Adding 127 rounds to the nearest value: a = 200 with alpha = 130 gives 26127 / 255 =
            // 102, where plain division would give 101.
            row[x] =
                SDL_MapRGBA(surface->format, r, g, b, static_cast<Uint8>((a * alpha + 127) / 255));
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

std::filesystem::path FirstExisting(std::initializer_list<std::filesystem::path> candidates) {
    std::error_code ec;
    for (const auto& path : candidates) {
        // With an error_code, a path that cannot be examined counts as false instead of throwing,
        // so the search goes on.
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

// Point sizes in steps of about 6 %: a text that grows in a pop animation reuses a few
// textures instead of making one per frame.
int PointStep(float points) {
    if (points <= 16.0f) return std::max(4, static_cast<int>(std::lround(points)));
    // k counts twelfths of a doubling above 16. For 31 points, 12 * log2(31 / 16) is 11.45, so k =
    // 11 and 16 * 2^(11/12) = 30.2 becomes 30, the same size that 30 points gets.
    const double k = std::round(12.0 * std::log2(static_cast<double>(points) / 16.0));
    return static_cast<int>(std::lround(16.0 * std::exp2(k / 12.0)));
}

}  // namespace

FontFiles FindFonts(const std::filesystem::path& contentRoot) {
    const std::filesystem::path system = "/usr/share/fonts/truetype/dejavu";
    FontFiles files;
    files.regular =
        FirstExisting({contentRoot / "fonts" / "DejaVuSans.ttf", system / "DejaVuSans.ttf"});
    files.bold = FirstExisting(
        {contentRoot / "fonts" / "DejaVuSans-Bold.ttf", system / "DejaVuSans-Bold.ttf"});
    // A missing weight borrows the other's file; both paths stay empty only when neither was
    // found.
    if (files.bold.empty()) files.bold = files.regular;
    if (files.regular.empty()) files.regular = files.bold;
    return files;
}

std::vector<char32_t> MissingGlyphs(const std::filesystem::path& fontFile, std::string_view text) {
    // Code points of the text; a malformed byte counts as U+FFFD.
    std::vector<char32_t> codes;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte alone decides the length; a stray continuation byte (0x80 to 0xBF) gets 0.
        const int length = lead < 0x80    ? 1
                           : lead >= 0xF0 ? 4
                           : lead >= 0xE0 ? 3
                           : lead >= 0xC0 ? 2
                                          : 0;
        // A sequence cut short by the end of the text is treated the same way. Moving on by a
        // single byte lets decoding resume at the next character.
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
            codes.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The shifted mask strips the length marker from the lead byte. For the bytes C3 A9 it
        // leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        char32_t code = length == 1 ? lead : lead & (0x7Fu >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) |
                   (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3Fu);
        codes.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    std::vector<char32_t> missing;
    TTF_Font* font = TTF_OpenFont(fontFile.string().c_str(), 16);
    for (char32_t code : codes) {
        if (code == U'\n' || code == U'\t') continue;
        // Without an open font, every code point except newline and tab is reported missing.
        if (font && TTF_GlyphIsProvided32(font, static_cast<Uint32>(code))) continue;
        if (std::find(missing.begin(), missing.end(), code) == missing.end())
            missing.push_back(code);
    }
    if (font) TTF_CloseFont(font);
    return missing;
}

TextCache::TextCache(SDL_Renderer* renderer, FontFiles fonts, std::size_t maxEntries)
    : renderer_(renderer),
      files_(std::move(fonts)),
      maxEntries_(std::max<std::size_t>(8, maxEntries)) {}

// Must run while the renderer and SDL_ttf are still up: destroying a renderer frees its textures
// too, and fonts have to be closed before TTF_Quit.
TextCache::~TextCache() {
    for (auto& [key, entry] : entries_)
        SDL_DestroyTexture(entry.texture);
    for (auto& [key, font] : fonts_)
        TTF_CloseFont(font);
}

TTF_Font* TextCache::Font(bool bold, int pointSize) {
    auto key = std::make_pair(bold, pointSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    const std::filesystem::path& file = bold ? files_.bold : files_.regular;
    TTF_Font* font = file.empty() ? nullptr : TTF_OpenFont(file.string().c_str(), pointSize);
    if (!font) {
        // A failed open is not remembered, so each later call tries again, but the warning is
        // given once per weight.
        if (!warned_[bold]) {
            warned_[bold] = true;
            Log::Warning(file.empty()
                             ? std::string("no DejaVu Sans font found (install "
                                           "fonts-dejavu-core); texts are not drawn")
                             : "cannot open font " + file.string() + ": " + TTF_GetError());
        }
        return nullptr;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_[key] = font;
    return font;
}

const TextCache::Rendered* TextCache::Get(const std::string& text, float lineHeight, bool bold,
                                          TextAlign align, float wrapWidth, Ink ink) {
    // Written as a negation so that a NaN line height is turned away too.
    if (text.empty() || !(lineHeight >= 1.0f)) return nullptr;
    float& perPoint = lineSkipPerPoint_[bold];
    // Zero marks a weight not measured yet. Measuring at 64 points keeps whole-pixel rounding
    // small: a line skip of 75 there gives 1.17 per point, so a line height of 35 asks for 29.9
    // points, which PointStep makes 30.
    if (perPoint == 0.0f) {
        TTF_Font* probe = Font(bold, 64);
        if (!probe) return nullptr;
        perPoint = static_cast<float>(TTF_FontLineSkip(probe)) / 64.0f;
    }
    const int points = PointStep(std::min(lineHeight, 1024.0f) / perPoint);
    // A wrap width of 0 makes SDL_ttf break lines at newlines only.
    const int wrap = wrapWidth >= 1.0f ? static_cast<int>(std::min(wrapWidth, 16384.0f)) : 0;
    const bool multiline = wrap > 0 || text.find('\n') != std::string::npos;
    // A single line looks the same under every alignment, so all of them share one texture.
    const int alignKey = multiline ? static_cast<int>(align) : 0;
    auto key = std::make_tuple(text, bold, points, alignKey, wrap, ink.Packed());
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = frame_;
        return &it->second;
    }
    TTF_Font* font = Font(bold, points);
    if (!font) return nullptr;
    const SDL_Color colour{ink.r, ink.g, ink.b, 255};
    SDL_Surface* surface = nullptr;
    if (multiline) {
        // Alignment is a setting of the font object, which other texts of this size share, so it
        // is set again before each wrapped rendering.
        TTF_SetFontWrappedAlign(font, align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                                      : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                  : TTF_WRAPPED_ALIGN_CENTER);
        surface =
            TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), colour, static_cast<Uint32>(wrap));
    } else {
        surface = TTF_RenderUTF8_Blended(font, text.c_str(), colour);
    }
    // Nothing is stored on failure, so the same text is rendered afresh at the next request.
    if (!surface) return nullptr;
    if (ink.a < 255) FadeAlpha(surface, ink.a);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Rendered rendered{texture, surface->w, surface->h, static_cast<float>(TTF_FontLineSkip(font)),
                      frame_};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    // Textures used this frame are spared, so the cache can grow past maxEntries_ when one frame
    // needs more than that.
    if (entries_.size() >= maxEntries_) Evict();
    return &(entries_[key] = rendered);
}

void TextCache::NextFrame() {
    ++frame_;
    // Sweeping every 30th frame means an entry can outlast kUnusedFrames by up to 29 frames.
    if (frame_ % 30 == 0) DropUnused();
}

void TextCache::DropUnused() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUse + kUnusedFrames >= frame_) {
            ++it;
            continue;
        }
        SDL_DestroyTexture(it->second.texture);
        it = entries_.erase(it);
    }
}

void TextCache::Evict() {
    // Drop the older half of what was not used this frame.
    std::vector<std::pair<std::uint64_t, decltype(entries_)::key_type>> order;
    for (const auto& [key, entry] : entries_) {
        if (entry.lastUse < frame_) order.emplace_back(entry.lastUse, key);
    }
    std::sort(order.begin(), order.end());
    // Seven candidates lose three and a single one still goes; with no candidates the loop's
    // second bound stops it at once.
    const std::size_t drop = std::max<std::size_t>(1, order.size() / 2);
    for (std::size_t i = 0; i < drop && i < order.size(); ++i) {
        auto it = entries_.find(order[i].second);
        SDL_DestroyTexture(it->second.texture);
        entries_.erase(it);
    }
}

}  // namespace host::sdl
