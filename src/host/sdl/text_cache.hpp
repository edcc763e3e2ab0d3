#pragma once

#include "host/render.hpp"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace host::sdl {

/// The two faces the game writes with.
struct FontFiles {
    std::filesystem::path regular;
    std::filesystem::path bold;
};

/// DejaVu Sans and Sans Bold: `content/fonts/` first (a build may ship its own), then the
/// system's fonts-dejavu-core folder. Paths that do not exist are left empty.
FontFiles FindFonts(const std::filesystem::path& contentRoot);

/// The characters of the UTF-8 `text` that the face in `fontFile` has no glyph for, each
/// once, in order of appearance (line breaks and tabs are not looked for). Every character
/// when the face cannot be opened. Needs SDL_ttf started (SdlRuntime).
std::vector<char32_t> MissingGlyphs(const std::filesystem::path& fontFile, std::string_view text);

/// The colour a text is rendered in, its alpha baked into the texture: a texture drawn
/// untinted takes the renderer's fast path.
struct Ink {
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
    std::uint32_t Packed() const {
        return static_cast<std::uint32_t>(r) << 24 | static_cast<std::uint32_t>(g) << 16 |
               static_cast<std::uint32_t>(b) << 8 | a;
    }
};

/// Text rendered to textures in its ink, cached by text, ink, face, size step and
/// alignment. Lines break at '\n' only.
class TextCache {
  public:
    struct Rendered {
        SDL_Texture* texture = nullptr;
        int width = 0;  ///< texture pixels
        int height = 0;
        float lineHeight = 0.0f;  ///< pixels per line in the texture
        std::uint64_t lastUse = 0;
    };

    TextCache(SDL_Renderer* renderer, FontFiles fonts, std::size_t maxEntries = 384);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    /// `text` with lines about `lineHeight` pixels apart: the face's point size is taken in
    /// steps of about 6 % (so a growing text reuses a few textures), and the texture is meant
    /// to be drawn at its own size. nullptr for empty text or when the face cannot be opened
    /// (warned once).
    /// `wrapWidth` > 0 also breaks lines at spaces to stay within that many pixels.
    const Rendered* Get(const std::string& text, float lineHeight, bool bold, TextAlign align,
                        float wrapWidth = 0.0f, Ink ink = {});

    /// Marks the start of a frame; now and then lets go of the texts not drawn for
    /// kUnusedFrames.
    void NextFrame();
    std::size_t entryCount() const { return entries_.size(); }

    /// Frames a text is kept undrawn. A rolling score or a clock makes a text per value it
    /// shows, each drawn for a few frames and never again: kept up to the entry cap, they held
    /// tens of megabytes of textures. A label the screen keeps (its pixels stay; it is drawn
    /// again only with its patch) costs one rendering when that comes.
    static constexpr std::uint64_t kUnusedFrames = 120;

  private:
    TTF_Font* Font(bool bold, int pointSize);
    void Evict();
    void DropUnused();

    SDL_Renderer* renderer_;
    FontFiles files_;
    std::size_t maxEntries_;
    std::map<std::pair<bool, int>, TTF_Font*> fonts_;
    float lineSkipPerPoint_[2] = {0.0f, 0.0f};
    bool warned_[2] = {false, false};
    /// text, bold, point size, alignment, wrap width, ink
    std::map<std::tuple<std::string, bool, int, int, int, std::uint32_t>, Rendered> entries_;
    std::uint64_t frame_ = 1;
};

}  // namespace host::sdl
