/*
 * Gives SDL's software renderer a plain memory surface to draw into and reads the result back as
 * pixels or a PNG. Create makes the surface first and the renderer on top of it; the destructor
 * releases them in the opposite order, as the renderer draws into memory it does not own. SDL may
 * queue draw calls, so both readers flush the renderer before they touch that memory.
 */
#include "host/sdl/surface_canvas.hpp"

#include <SDL.h>
#include <SDL_image.h>

namespace host::sdl {

std::unique_ptr<SurfaceCanvas> SurfaceCanvas::Create(int width, int height, std::string& error) {
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
        error = "picture size " + std::to_string(width) + "x" + std::to_string(height) +
                " is outside 1..16384";
        return nullptr;
    }
    // Opaque, as a window's own pixels are: blending onto a surface without alpha takes
    // SDL's fast path, and a picture drawn here is drawn the way the window draws it.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!surface) {
        error = std::string("cannot create a picture: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    if (!renderer) {
        error = std::string("cannot create the software renderer: ") + SDL_GetError();
        // No SurfaceCanvas exists yet to own the surface, so this path frees it by hand.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    return std::unique_ptr<SurfaceCanvas>(new SurfaceCanvas(surface, renderer));
}

SurfaceCanvas::~SurfaceCanvas() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

int SurfaceCanvas::width() const {
    return surface_->w;
}
int SurfaceCanvas::height() const {
    return surface_->h;
}

Rgba SurfaceCanvas::PixelAt(int x, int y) const {
    SDL_RenderFlush(renderer_);
    if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {};
    // The pitch counts bytes and may include padding, so the row is located in bytes before the
    // cast to 32-bit pixels.
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + y * surface_->pitch;
    const Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Rgba out;
    // The surface has no alpha channel, so a pixel inside the picture reads back with a = 255.
    SDL_GetRGBA(value, surface_->format, &out.r, &out.g, &out.b, &out.a);
    return out;
}

bool SurfaceCanvas::SavePng(const std::filesystem::path& file, std::string& error) const {
    SDL_RenderFlush(renderer_);
    if (IMG_SavePNG(surface_, file.string().c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace host::sdl
