#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>

struct SDL_Renderer;
struct SDL_Texture;

namespace host::sdl {

/// Sprites at angles other than quarter turns, kept turned as textures of their own. The
/// software renderer turns a picture pixel by pixel each time it draws it at an angle, and an
/// animation that sways a chip to and fro asks for the same few angles over and over: a turn
/// asked for a second time is made once, into a texture, and kept.
class TurnCache {
  public:
    explicit TurnCache(SDL_Renderer* renderer, std::size_t maxEntries = 192);
    ~TurnCache();
    TurnCache(const TurnCache&) = delete;
    TurnCache& operator=(const TurnCache&) = delete;

    /// `texture`, the picture of sprite `name` at its drawn size, turned `degrees` clockwise
    /// (to a quarter of a degree) in a texture just large enough for the turned picture, to be
    /// drawn centred where the sprite's centre is. nullptr the first time a turn is asked for,
    /// and where the renderer cannot draw into textures: then draw it turned directly.
    SDL_Texture* Get(const std::string& name, SDL_Texture* texture, double degrees);

    void NextFrame() { ++frame_; }
    std::size_t size() const { return entries_.size(); }

  private:
    using Key = std::tuple<std::string, int, int, long>;  // name, width, height, quarter degrees
    struct Entry {
        SDL_Texture* texture = nullptr;
        std::uint64_t lastUse = 0;
    };

    SDL_Texture* Make(SDL_Texture* texture, int width, int height, double degrees);
    void Evict();

    SDL_Renderer* renderer_;
    std::size_t maxEntries_;
    std::map<Key, Entry> entries_;
    std::map<Key, std::uint64_t> asked_;  ///< turns asked for once, by the frame they were
    std::uint64_t frame_ = 0;
};

}  // namespace host::sdl
