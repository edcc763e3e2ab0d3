#include "host/sdl/scene_renderer.hpp"

#include "host/sdl/sprite_cache.hpp"
#include "host/sdl/text_cache.hpp"
#include "host/sdl/turn_cache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <vector>

namespace host::sdl {

namespace {

Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

SDL_Color ToSdl(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)};
}

// A text's colour without its alpha, which is applied when drawing (it fades).
Ink InkOf(Color c) {
    return {Byte(c.r), Byte(c.g), Byte(c.b), 255};
}

void Modulate(SDL_Texture* texture, Color c) {
    SDL_SetTextureColorMod(texture, Byte(c.r), Byte(c.g), Byte(c.b));
    SDL_SetTextureAlphaMod(texture, Byte(c.a));
}

// Opaque sprites are copied without blending; faded or turned (the corners of a turned
// picture are see-through) they must blend after all.
void ModulateSprite(SDL_Texture* texture, Color c, bool turned, bool& restoreCopy) {
    Modulate(texture, c);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &mode);
    restoreCopy = mode == SDL_BLENDMODE_NONE && (Byte(c.a) < 255 || turned);
    if (restoreCopy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

SDL_RendererFlip Flip(const DrawCommand& c) {
    int flip = SDL_FLIP_NONE;
    if (c.flipX) flip |= SDL_FLIP_HORIZONTAL;
    if (c.flipY) flip |= SDL_FLIP_VERTICAL;
    return static_cast<SDL_RendererFlip>(flip);
}

// Where a w x h text texture goes. World text hangs from its anchor; interface text is
// aligned inside its box. `anchorX` is the turning point.
SDL_FRect PlaceText(const DrawCommand& c, float w, float h, float& anchorX) {
    anchorX = c.x;
    float centreY = c.y;
    if (c.boxWidth > 0.0f) {
        if (c.align == TextAlign::Left) anchorX = c.x - c.boxWidth * 0.5f;
        if (c.align == TextAlign::Right) anchorX = c.x + c.boxWidth * 0.5f;
        if (c.valign == DrawCommand::VerticalAlign::Top)
            centreY = c.y - c.boxHeight * 0.5f + h * 0.5f;
        if (c.valign == DrawCommand::VerticalAlign::Bottom)
            centreY = c.y + c.boxHeight * 0.5f - h * 0.5f;
    }
    const float left = c.align == TextAlign::Left    ? anchorX
                       : c.align == TextAlign::Right ? anchorX - w
                                                     : anchorX - w * 0.5f;
    return {std::floor(left + 0.5f), std::floor(centreY - h * 0.5f + 0.5f), w, h};
}

float ShadowOffset(const DrawCommand& c) {
    return std::max(1.0f, std::round(c.height * 0.045f));
}

}  // namespace

SceneRenderer::SceneRenderer(SDL_Renderer* renderer, const std::filesystem::path& spritesFolder,
                             const FontFiles& fonts)
    : renderer_(renderer), spritesFolder_(spritesFolder), fonts_(fonts) {
    Reset();
}

SceneRenderer::~SceneRenderer() = default;

void SceneRenderer::Reset() {
    turns_.reset();
    sprites_.reset();
    texts_.reset();
    sprites_ = std::make_unique<SpriteCache>(renderer_, spritesFolder_);
    turns_ = std::make_unique<TurnCache>(renderer_);
    texts_ = std::make_unique<TextCache>(renderer_, fonts_);
    drawnOnce_ = false;
    drewOnlyOrnaments_ = false;
}

bool SceneRenderer::Draw(const Scene& scene, int width, int height, bool force) {
    CollectDrawList(scene, width, height, list_);
    const bool sameSize = drawnOnce_ && list_.width == drawnWidth_ && list_.height == drawnHeight_;
    heldOrnaments_ = false;
    ++callsSinceDraw_;
    if (!force && sameSize && list_.signature == drawnSignature_) return false;
    const bool onlyOrnaments = !force && sameSize && OnlyOrnamentsChanged(list_);
    if (onlyOrnaments && callsSinceDraw_ < ornamentInterval) {
        heldOrnaments_ = true;
        return false;
    }
    callsSinceDraw_ = 0;
    drewOnlyOrnaments_ = onlyOrnaments;
    footprints_.clear();
    if (partialRedraw) {
        for (const DrawCommand& c : list_.commands)
            footprints_.push_back(Footprint(c, list_));
    }
    drewWhole_ = force || !sameSize || !partialRedraw || !FindChanges(list_);
    if (drewWhole_) {
        Render(list_);
        changed_.assign(1, PixelRect{0, 0, width, height});
    } else {
        for (const PixelRect& part : changed_)
            Render(list_, &part);
    }
    drawnSignature_ = list_.signature;
    drawnWidth_ = list_.width;
    drawnHeight_ = list_.height;
    drawnHashes_ = list_.hashes;
    drawnOrnaments_.clear();
    for (const DrawCommand& c : list_.commands)
        drawnOrnaments_.push_back(c.ornament);
    drawnFootprints_.swap(footprints_);
    drawnOnce_ = true;
    return true;
}

namespace {

PixelRect Union(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x = std::min(a.x, b.x), y = std::min(a.y, b.y);
    return {x, y, std::max(a.x + a.width, b.x + b.width) - x,
            std::max(a.y + a.height, b.y + b.height) - y};
}

bool Touch(const PixelRect& a, const PixelRect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height &&
           b.y <= a.y + a.height;
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.width, b.x + b.width);
    const int y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

PixelRect Clamp(const PixelRect& r, int width, int height) {
    const int x0 = std::max(0, r.x), y0 = std::max(0, r.y);
    const int x1 = std::min(width, r.x + r.width), y1 = std::min(height, r.y + r.height);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Whole pixels around a float box, a pixel more on each side for rounding and smoothing.
PixelRect Around(float left, float top, float right, float bottom) {
    const int x0 = static_cast<int>(std::floor(left)) - 2;
    const int y0 = static_cast<int>(std::floor(top)) - 2;
    const int x1 = static_cast<int>(std::ceil(right)) + 2;
    const int y1 = static_cast<int>(std::ceil(bottom)) + 2;
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

PixelRect SceneRenderer::Footprint(const DrawCommand& c, const DrawList& list) {
    // A clipped command leaves nothing outside its clip, so neither does its change.
    const PixelRect reach = Reach(c, list);
    return c.clipped ? Intersect(reach, c.clip) : reach;
}

PixelRect SceneRenderer::Reach(const DrawCommand& c, const DrawList& list) {
    const PixelRect whole{0, 0, list.width, list.height};
    switch (c.kind) {
        case DrawCommand::Kind::Fill:
            return whole;
        case DrawCommand::Kind::Rect:
            return Around(c.x - c.width * 0.5f, c.y - c.height * 0.5f, c.x + c.width * 0.5f,
                          c.y + c.height * 0.5f);
        case DrawCommand::Kind::Sprite: {
            // The box of the turned picture, a pixel wider for the rounding of its cached
            // size and of a ready-turned copy's; a straight one covers just its own pixels.
            const float radians = c.angle * std::numbers::pi_v<float> / 180.0f;
            const float cosine = std::abs(std::cos(radians)), sine = std::abs(std::sin(radians));
            const float halfWidth = 0.5f * (c.width * cosine + c.height * sine) + 1.0f;
            const float halfHeight = 0.5f * (c.width * sine + c.height * cosine) + 1.0f;
            return Around(c.x - halfWidth, c.y - halfHeight, c.x + halfWidth, c.y + halfHeight);
        }
        case DrawCommand::Kind::Text: {
            if (c.angle != 0.0f || !c.name) return whole;
            const TextCache::Rendered* text =
                texts_->Get(*c.name, TextHeight(c), c.bold, c.align, c.wrapWidth, InkOf(c.color));
            if (!text) return {};
            // As DrawText places it, with its shadow below and to the right.
            float anchorX = 0.0f;
            const SDL_FRect at = PlaceText(c, static_cast<float>(text->width),
                                           static_cast<float>(text->height), anchorX);
            const float offset = ShadowOffset(c);
            return Around(at.x, at.y, at.x + at.w + offset, at.y + at.h + offset);
        }
        case DrawCommand::Kind::Line: {
            if (c.pointCount == 0) return {};
            float left = list.points[c.firstPoint].x, right = left;
            float top = list.points[c.firstPoint].y, bottom = top;
            for (std::uint32_t i = 1; i < c.pointCount; ++i) {
                const Vector2 p = list.points[c.firstPoint + i];
                left = std::min(left, p.x);
                right = std::max(right, p.x);
                top = std::min(top, p.y);
                bottom = std::max(bottom, p.y);
            }
            // The halo is the widest strip; mitred joints reach up to twice its half width.
            const float reach = c.width * 3.2f;
            return Around(left - reach, top - reach, right + reach, bottom + reach);
        }
    }
    return whole;
}

// The parts where this list differs from the frame on the output, into changed_. False when
// drawing it whole is as cheap.
//
// The two lists are lined up on their longest run of unchanged commands, so a chip that
// appears or pops shifts nothing after it: commands outside that common sequence are
// redrawn where they were and where they are, and everywhere else the same commands cover
// the same pixels in the same order.
bool SceneRenderer::FindChanges(const DrawList& list) {
    changed_.clear();
    const std::vector<std::uint64_t>& now = list.hashes;
    const std::vector<std::uint64_t>& was = drawnHashes_;
    auto mark = [&](const PixelRect& r) {
        PixelRect part = Clamp(r, list.width, list.height);
        if (part.empty()) return;
        // Merged with every part it touches, so no pixel is drawn twice in one frame.
        for (bool merged = true; merged;) {
            merged = false;
            for (std::size_t k = 0; k < changed_.size(); ++k) {
                if (!Touch(changed_[k], part)) continue;
                part = Union(changed_[k], part);
                changed_.erase(changed_.begin() + static_cast<std::ptrdiff_t>(k));
                merged = true;
                break;
            }
        }
        changed_.push_back(part);
    };
    // How far ahead a run of inserted or removed commands is looked for; past it the two
    // are taken as changed in place.
    constexpr std::size_t kLookAhead = 16;
    std::size_t i = 0, j = 0;
    while (i < now.size() || j < was.size()) {
        if (i < now.size() && j < was.size() && now[i] == was[j]) {
            ++i;
            ++j;
            continue;
        }
        // The nearest pair that lines up again: `added` new commands and `removed` old ones
        // in between.
        std::size_t added = 1, removed = 1;
        bool found = false;
        for (std::size_t skip = 1; skip <= 2 * kLookAhead && !found; ++skip) {
            for (std::size_t a = 0; a <= skip; ++a) {
                const std::size_t b = skip - a;
                if (a > kLookAhead || b > kLookAhead) continue;
                if (i + a < now.size() && j + b < was.size() && now[i + a] == was[j + b]) {
                    added = a;
                    removed = b;
                    found = true;
                    break;
                }
            }
        }
        if (!found) {
            added = std::min<std::size_t>(1, now.size() - i);
            removed = std::min<std::size_t>(1, was.size() - j);
        }
        for (std::size_t k = 0; k < added; ++k)
            mark(footprints_[i + k]);
        for (std::size_t k = 0; k < removed; ++k)
            mark(drawnFootprints_[j + k]);
        i += added;
        j += removed;
    }
    constexpr std::size_t kMostParts = 4;
    if (changed_.size() > kMostParts) {
        PixelRect all;
        for (const PixelRect& r : changed_)
            all = Union(all, r);
        changed_.assign(1, all);
    }
    long area = 0;
    for (const PixelRect& r : changed_)
        area += static_cast<long>(r.width) * r.height;
    return area * 2 < static_cast<long>(list.width) * list.height;
}

// Whether every command that differs from the frame on the output is an ornament there and
// was one in that frame too (a command that merely took an ornament's place is not).
bool SceneRenderer::OnlyOrnamentsChanged(const DrawList& list) const {
    if (list.hashes.size() != drawnHashes_.size() || drawnOrnaments_.size() != drawnHashes_.size())
        return false;
    for (std::size_t i = 0; i < list.hashes.size(); ++i) {
        if (list.hashes[i] == drawnHashes_[i]) continue;
        if (!list.commands[i].ornament || !drawnOrnaments_[i]) return false;
    }
    return true;
}

void SceneRenderer::Render(const DrawList& list, const PixelRect* clip) {
    sprites_->NextFrame();
    texts_->NextFrame();
    turns_->NextFrame();
    const PixelRect region = clip ? *clip : PixelRect{0, 0, list.width, list.height};
    // What lies under the last thing that hides the whole region (a camera's background, an
    // opaque backdrop) would be painted over at once: neither it nor the clear is drawn.
    const std::optional<std::size_t> hider = LastHiding(list, region);
    const std::size_t first = hider.value_or(0);
    const SDL_Color clear = ToSdl(clearColor);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, clear.a);
    if (clip) {
        // Clearing ignores the clip rectangle; a fill keeps to it.
        const SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
        SDL_RenderSetClipRect(renderer_, &r);
        if (!hider) SDL_RenderFillRect(renderer_, nullptr);
    } else if (!hider) {
        SDL_RenderClear(renderer_);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Drawing a part, what lies wholly outside it is not even looked up: turned sprites cost
    // a rotation each, clipped or not.
    const bool skipOutside = clip && &list == &list_ && footprints_.size() == list.commands.size();
    // A clipped command narrows the renderer's clip to its own, within the part being drawn;
    // runs of commands with the same clip set it once.
    bool cutting = false;
    PixelRect cut;
    for (std::size_t i = 0; i < list.commands.size(); ++i) {
        const DrawCommand& c = list.commands[i];
        if (i < first || (skipOutside && !Overlap(footprints_[i], *clip))) {
            // Still on screen: a large picture must not age out of the cache while a small
            // change elsewhere is all that is drawn.
            if (c.kind == DrawCommand::Kind::Sprite &&
                c.width * c.height * 4.0f >= static_cast<float>(SpriteCache::kLargeRasterBytes))
                SpriteTexture(c);
            continue;
        }
        if (c.clipped) {
            const PixelRect own = clip ? Intersect(c.clip, *clip) : c.clip;
            // An empty rectangle would turn SDL's clipping off, not hide everything.
            if (own.empty()) continue;
            if (!cutting || !(own == cut)) {
                const SDL_Rect r{own.x, own.y, own.width, own.height};
                SDL_RenderSetClipRect(renderer_, &r);
                cutting = true;
                cut = own;
            }
        } else if (cutting) {
            if (clip) {
                const SDL_Rect r{clip->x, clip->y, clip->width, clip->height};
                SDL_RenderSetClipRect(renderer_, &r);
            } else {
                SDL_RenderSetClipRect(renderer_, nullptr);
            }
            cutting = false;
        }
        switch (c.kind) {
            case DrawCommand::Kind::Fill: {
                // An opaque fill replaces what is there: no need to blend every pixel.
                const SDL_Color f = ToSdl(c.color);
                SDL_SetRenderDrawBlendMode(renderer_,
                                           f.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(renderer_, f.r, f.g, f.b, f.a);
                SDL_RenderFillRect(renderer_, nullptr);
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
                break;
            }
            case DrawCommand::Kind::Sprite:
                if (c.ornament && ornamentInterval > 1 && c.angle != 0.0f) {
                    // A sway shown at a lower rate gains nothing from quarter degrees; whole
                    // ones come from the turn cache instead of being turned every frame.
                    DrawCommand whole = c;
                    whole.angle = std::round(c.angle);
                    DrawSprite(whole);
                } else {
                    DrawSprite(c);
                }
                break;
            case DrawCommand::Kind::Text:
                DrawText(c);
                break;
            case DrawCommand::Kind::Line:
                DrawLine(c, list);
                break;
            case DrawCommand::Kind::Rect: {
                const SDL_Color f = ToSdl(c.color);
                SDL_SetRenderDrawColor(renderer_, f.r, f.g, f.b, f.a);
                const SDL_FRect r{std::floor(c.x - c.width * 0.5f + 0.5f),
                                  std::floor(c.y - c.height * 0.5f + 0.5f), std::round(c.width),
                                  std::round(c.height)};
                SDL_RenderFillRectF(renderer_, &r);
                break;
            }
        }
    }
    if (clip || cutting) SDL_RenderSetClipRect(renderer_, nullptr);
}

std::optional<std::size_t> SceneRenderer::LastHiding(const DrawList& list,
                                                     const PixelRect& region) {
    for (std::size_t i = list.commands.size(); i-- > 0;) {
        if (Hides(list.commands[i], region)) return i;
    }
    return std::nullopt;
}

bool SceneRenderer::Hides(const DrawCommand& c, const PixelRect& region) {
    if (c.clipped || Byte(c.color.a) < 255) return false;
    if (c.kind == DrawCommand::Kind::Fill) return true;
    if (c.kind != DrawCommand::Kind::Sprite || c.angle != 0.0f || c.flipX || c.flipY) return false;
    // Cheap first: only a picture at least as large as the region can cover it.
    if (c.width < static_cast<float>(region.width) || c.height < static_cast<float>(region.height))
        return false;
    SDL_Texture* texture = SpriteTexture(c);
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    if (!texture || SDL_GetTextureBlendMode(texture, &mode) != 0 || mode != SDL_BLENDMODE_NONE)
        return false;
    // Placed as DrawSprite places it.
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const int x = static_cast<int>(std::floor(c.x - static_cast<float>(tw) * 0.5f + 0.5f));
    const int y = static_cast<int>(std::floor(c.y - static_cast<float>(th) * 0.5f + 0.5f));
    return x <= region.x && y <= region.y && x + tw >= region.x + region.width &&
           y + th >= region.y + region.height;
}

SDL_Texture* SceneRenderer::SpriteTexture(const DrawCommand& c) {
    // Quarter turns come ready turned from the cache; other angles are turned while drawing.
    const float turns = c.angle / 90.0f;
    const bool quarter = std::abs(turns - std::round(turns)) < 1e-4f;
    const int quarters = quarter ? static_cast<int>(std::lround(turns)) : 0;
    float width = c.width, height = c.height;
    float nativeW = 0.0f, nativeH = 0.0f;
    if (c.preserveAspect && sprites_->NativeSize(*c.name, nativeW, nativeH)) {
        const float fit = std::min(width / nativeW, height / nativeH);
        width = nativeW * fit;
        height = nativeH * fit;
    }
    return sprites_->Get(*c.name, width, height, quarters);
}

void SceneRenderer::DrawSprite(const DrawCommand& c) {
    SDL_Texture* texture = SpriteTexture(c);
    if (!texture) return;
    const float turns = c.angle / 90.0f;
    const bool quarter = std::abs(turns - std::round(turns)) < 1e-4f;
    const int quarters = quarter ? static_cast<int>(std::lround(turns)) : 0;
    const bool angled = !quarter;
    bool restoreCopy = false;
    ModulateSprite(texture, c.color, angled, restoreCopy);
    // The texture has exactly the drawn size: placed on whole pixels it is copied, not scaled.
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    const float w = static_cast<float>(tw), h = static_cast<float>(th);
    const SDL_FRect dst{std::floor(c.x - w * 0.5f + 0.5f), std::floor(c.y - h * 0.5f + 0.5f), w, h};
    SDL_Texture* turned =
        angled && !c.flipX && !c.flipY ? turns_->Get(*c.name, texture, c.angle) : nullptr;
    if (turned) {
        int uw = 0, uh = 0;
        SDL_QueryTexture(turned, nullptr, nullptr, &uw, &uh);
        Modulate(turned, c.color);
        const SDL_FRect at{std::floor(dst.x + (w - static_cast<float>(uw)) * 0.5f + 0.5f),
                           std::floor(dst.y + (h - static_cast<float>(uh)) * 0.5f + 0.5f),
                           static_cast<float>(uw), static_cast<float>(uh)};
        SDL_RenderCopyF(renderer_, turned, nullptr, &at);
    } else if (!angled && !c.flipX && !c.flipY) {
        SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
    } else {
        // Flips are about the sprite's own axes, before it is turned.
        const bool sideways = quarters % 2 != 0;
        DrawCommand flip = c;
        if (sideways) std::swap(flip.flipX, flip.flipY);
        SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, angled ? c.angle : 0.0, nullptr,
                          Flip(flip));
    }
    if (restoreCopy) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

float SceneRenderer::TextHeight(const DrawCommand& c) {
    if (!c.shrinkToFit || c.boxWidth < 1.0f || !c.name) return c.height;
    float height = c.height;
    // The face's sizes come in steps, so a second look makes sure the smaller one fits.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const TextCache::Rendered* text =
            texts_->Get(*c.name, height, c.bold, c.align, c.wrapWidth, InkOf(c.color));
        if (!text || static_cast<float>(text->width) <= c.boxWidth) break;
        height *= c.boxWidth / static_cast<float>(text->width);
    }
    return height;
}

void SceneRenderer::DrawText(const DrawCommand& c) {
    const Ink ink = InkOf(c.color);
    const float height = TextHeight(c);
    const TextCache::Rendered* text =
        texts_->Get(*c.name, height, c.bold, c.align, c.wrapWidth, ink);
    if (!text) return;
    // Drawn at the face's own size, a step from the asked height at most: copied, not scaled.
    const float w = static_cast<float>(text->width);
    const float h = static_cast<float>(text->height);
    float anchorX = 0.0f;
    const SDL_FRect dst = PlaceText(c, w, h, anchorX);
    const SDL_FPoint pivot{anchorX - dst.x, h * 0.5f};
    // Rendered in its own colour, the text is only faded while it fades: otherwise it is
    // copied untinted, which the software renderer does several times faster.
    auto copy = [&](const TextCache::Rendered& t, const SDL_FRect& rect) {
        SDL_SetTextureColorMod(t.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(t.texture, Byte(c.color.a));
        if (c.angle == 0.0f) {
            SDL_RenderCopyF(renderer_, t.texture, nullptr, &rect);
        } else {
            SDL_RenderCopyExF(renderer_, t.texture, nullptr, &rect, c.angle, &pivot, SDL_FLIP_NONE);
        }
    };
    // A soft drop shadow keeps light text readable over light chips; dark text (on a light
    // button) goes without.
    if (c.color.r * 0.3f + c.color.g * 0.59f + c.color.b * 0.11f > 0.5f) {
        const Ink shade{0, 0, 20, 115};
        if (const TextCache::Rendered* shadow =
                texts_->Get(*c.name, height, c.bold, c.align, c.wrapWidth, shade)) {
            const float offset = ShadowOffset(c);
            copy(*shadow, {dst.x + std::round(offset * 0.5f), dst.y + offset, w, h});
        }
    }
    copy(*text, dst);
}

void SceneRenderer::DrawLine(const DrawCommand& c, const DrawList& list) {
    // A wide faint halo, the coloured bolt, and a hot white core.
    DrawStrip(list, c, c.width * 3.2f, {c.color.r, c.color.g, c.color.b, c.color.a * 0.45f}, true);
    DrawStrip(list, c, c.width, c.color, false);
    DrawStrip(list, c, c.width * 0.35f, {1.0f, 1.0f, 1.0f, c.color.a * 0.9f}, false);
}

void SceneRenderer::DrawStrip(const DrawList& list, const DrawCommand& c, float width, Color color,
                              bool additive) {
    if (c.pointCount < 2) return;
    SDL_Texture* texture = lineSprite.empty() ? nullptr : sprites_->Get(lineSprite, 32.0f, width);
    const Vector2* p = &list.points[c.firstPoint];
    const std::size_t n = c.pointCount;
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(n * 2);
    const SDL_Color tint = ToSdl(color);
    const float half = width * 0.5f;
    auto normal = [&](std::size_t a, std::size_t b) {
        Vector2 d = p[b] - p[a];
        const float len = d.magnitude();
        return len > 1e-4f ? Vector2{-d.y / len, d.x / len} : Vector2{0.0f, 0.0f};
    };
    for (std::size_t i = 0; i < n; ++i) {
        // Mitred joints so that a jagged bolt has no notches; very sharp turns are capped.
        Vector2 before = i > 0 ? normal(i - 1, i) : normal(i, i + 1);
        Vector2 after = i + 1 < n ? normal(i, i + 1) : before;
        Vector2 m = before + after;
        const float len = m.magnitude();
        m = len > 1e-4f ? m / len : before;
        const float cosine = m.x * before.x + m.y * before.y;
        const float extent = half / std::max(cosine, 0.5f);
        const Vector2 a = p[i] + m * extent;
        const Vector2 b = p[i] - m * extent;
        const float u = static_cast<float>(i) / static_cast<float>(n - 1);
        vertices.push_back({{a.x, a.y}, tint, {u, 0.0f}});
        vertices.push_back({{b.x, b.y}, tint, {u, 1.0f}});
    }
    std::vector<int> indices;
    indices.reserve((n - 1) * 6);
    for (int i = 0; i + 1 < static_cast<int>(n); ++i) {
        const int k = i * 2;
        indices.insert(indices.end(), {k, k + 1, k + 2, k + 1, k + 3, k + 2});
    }
    if (texture) {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND);
    } else {
        // Without the glow picture the halo would be a hard slab; keep only the bolt.
        if (additive) return;
    }
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()),
                       indices.data(), static_cast<int>(indices.size()));
    if (texture) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

}  // namespace host::sdl
