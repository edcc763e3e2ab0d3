#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;

namespace host::sdl {

/// One pixel as 8-bit channels.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

/// An off-screen picture with SDL's software renderer drawing into it: screenshots and
/// tests, no display needed. The same frame always gives the same bytes.
class SurfaceCanvas {
  public:
    /// Returns nullptr and a reason when the surface or renderer cannot be made.
    static std::unique_ptr<SurfaceCanvas> Create(int width, int height, std::string& error);

    ~SurfaceCanvas();
    SurfaceCanvas(const SurfaceCanvas&) = delete;
    SurfaceCanvas& operator=(const SurfaceCanvas&) = delete;

    SDL_Renderer* renderer() const { return renderer_; }
    SDL_Surface* surface() const { return surface_; }
    int width() const;
    int height() const;

    /// The pixel at column `x`, row `y` counted from the top; transparent black outside.
    Rgba PixelAt(int x, int y) const;

    /// Writes the picture as a PNG; false and a reason naming the file when it cannot.
    bool SavePng(const std::filesystem::path& file, std::string& error) const;

  private:
    SurfaceCanvas(SDL_Surface* surface, SDL_Renderer* renderer)
        : surface_(surface), renderer_(renderer) {}

    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
};

}  // namespace host::sdl
