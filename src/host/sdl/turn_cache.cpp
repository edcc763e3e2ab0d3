/*
 * Keeps rotated copies of sprite textures, so that a repeated angle need not be rotated again. Get
 * looks in entries_ first and then in asked_; only a repeated request goes on to Make, which draws
 * the copy through a temporary render target. Both maps use the same key and measure age in
 * frame_, so ageing and eviction depend on NextFrame being called. The cache owns the textures it
 * returns, and Evict may destroy them in a later frame.
 */
#include "host/sdl/turn_cache.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace host::sdl {

namespace {

// Turns asked for once are forgotten after this many frames, so a sprite spinning through
// ever new angles leaves nothing behind.
constexpr std::uint64_t kAskedFrames = 120;

}  // namespace

TurnCache::TurnCache(SDL_Renderer* renderer, std::size_t maxEntries)
    : renderer_(renderer), maxEntries_(std::max<std::size_t>(1, maxEntries)) {}

// SDL frees a renderer's textures together with the renderer, so the cache has to be destroyed
// while its renderer still exists.
TurnCache::~TurnCache() {
    for (auto& [key, entry] : entries_)
        SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TurnCache::Get(const std::string& name, SDL_Texture* texture, double degrees) {
    if (!texture || !SDL_RenderTargetSupported(renderer_)) return nullptr;
    int w = 0, h = 0;
    if (SDL_QueryTexture(texture, nullptr, nullptr, &w, &h) != 0) return nullptr;
    // Rounding lets nearby angles share a texture: 12.3 degrees becomes 49 quarters, which Make
    // turns by 12.25.
    const long quarterDegrees = std::lround(degrees * 4.0);
    const Key key{name, w, h, quarterDegrees};
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUse = frame_;
        return it->second.texture;
    }
    auto asked = asked_.find(key);
    // A request from frame 10 still counts at frame 130, but at 131 the turn is treated as new
    // again. Two requests within one frame also suffice.
    if (asked == asked_.end() || frame_ - asked->second > kAskedFrames) {
        if (asked_.size() > 4 * maxEntries_) {
            std::erase_if(asked_, [&](const auto& a) { return frame_ - a.second > kAskedFrames; });
        }
        asked_[key] = frame_;
        return nullptr;
    }
    // Forgotten before Make runs, so after a failure the turn has to be asked for twice again.
    asked_.erase(asked);
    SDL_Texture* turned = Make(texture, w, h, static_cast<double>(quarterDegrees) / 4.0);
    if (!turned) return nullptr;
    entries_[key] = Entry{turned, frame_};
    // The new entry carries the current frame, which Evict spares, so the pointer returned below
    // stays valid.
    if (entries_.size() > maxEntries_) Evict();
    return turned;
}

SDL_Texture* TurnCache::Make(SDL_Texture* texture, int width, int height, double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    // Bounding box of the turned picture plus a pixel of margin on each side: 100x50 at 30 degrees
    // needs 111.6 by 93.3, giving 114 by 96.
    const int tw = static_cast<int>(std::ceil(width * c + height * s)) + 2;
    const int th = static_cast<int>(std::ceil(width * s + height * c)) + 2;
    SDL_Texture* turned =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, tw, th);
    if (!turned) return nullptr;
    // The renderer and the source texture are shared with other drawing, so the state changed
    // below is read first and put back afterwards.
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture, &a);
    SDL_GetTextureBlendMode(texture, &mode);
    Uint8 dr = 0, dg = 0, db = 0, da = 0;
    SDL_BlendMode drawMode = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawColor(renderer_, &dr, &dg, &db, &da);
    SDL_GetRenderDrawBlendMode(renderer_, &drawMode);

    bool ok = SDL_SetRenderTarget(renderer_, turned) == 0;
    if (ok) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // Copied, not blended: the picture keeps its own colours and see-through edges, to be
        // tinted and blended when it is drawn.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const SDL_FRect dst{static_cast<float>(tw - width) * 0.5f,
                            static_cast<float>(th - height) * 0.5f, static_cast<float>(width),
                            static_cast<float>(height)};
        ok = SDL_RenderCopyExF(renderer_, texture, nullptr, &dst, degrees, nullptr,
                               SDL_FLIP_NONE) == 0;
        SDL_SetTextureColorMod(texture, r, g, b);
        SDL_SetTextureAlphaMod(texture, a);
        SDL_SetTextureBlendMode(texture, mode);
    }
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetRenderDrawColor(renderer_, dr, dg, db, da);
    SDL_SetRenderDrawBlendMode(renderer_, drawMode);
    if (!ok) {
        SDL_DestroyTexture(turned);
        return nullptr;
    }
    SDL_SetTextureBlendMode(turned, SDL_BLENDMODE_BLEND);
    return turned;
}

// Drops the least recently drawn quarter of the entries.
void TurnCache::Evict() {
    std::vector<std::uint64_t> uses;
    uses.reserve(entries_.size());
    for (const auto& [key, entry] : entries_)
        uses.push_back(entry.lastUse);
    std::nth_element(uses.begin(), uses.begin() + static_cast<std::ptrdiff_t>(uses.size() / 4),
                     uses.end());
    // With 193 entries the cut is the 49th oldest use. Entries tied with it go too, so more than a
    // quarter may be dropped, while those used in the current frame stay even if the cache remains
    // over its limit.
    const std::uint64_t cut = uses[uses.size() / 4];
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.lastUse <= cut && it->second.lastUse != frame_) {
            SDL_DestroyTexture(it->second.texture);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace host::sdl
