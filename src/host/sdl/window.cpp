#include "host/sdl/window.hpp"

#include "host/log.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace host::sdl {

namespace {

// Mesa's software rasterisers behind an OpenGL renderer cost more CPU than SDL's own
// software renderer drawing straight into the window surface.
bool IsSoftwareRasteriser(const char* glRenderer) {
    if (!glRenderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
        if (std::strstr(glRenderer, name)) return true;
    }
    return false;
}

const char* OpenGlRendererString() {
    using GetString = const unsigned char* (*)(unsigned int);
    constexpr unsigned int kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!getString) return nullptr;
    return reinterpret_cast<const char*>(getString(kGlRenderer));
}

std::string RendererName(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name) return "unknown";
    return info.name;
}

// A Linux desktop without a GPU device node (a virtual X server, a container) can only get
// Mesa's software rasterisers. Trying OpenGL there to find that out loads them anyway: a fifth
// of a second of start-up, a pool of rasteriser threads and tens of megabytes that stay mapped.
bool SurelyNoGpu() {
#if defined(__linux__) && !defined(__ANDROID__)
    std::error_code ec;
    for (const char* device : {"/dev/dri", "/dev/nvidiactl"}) {
        if (std::filesystem::exists(device, ec)) return false;
    }
    return true;
#else
    return false;
#endif
}

SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
    // Left alone, SDL would show the software renderer's picture through an OpenGL texture,
    // paying for the software rasteriser after all; X11's own framebuffer is cheaper.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

SDL_Renderer* CreateRenderer(SDL_Window* window) {
    // A driver asked for by name (SDL_RENDER_DRIVER) is SDL's to pick; the software one
    // still draws into X11's framebuffer, not through an OpenGL texture (unless
    // SDL_FRAMEBUFFER_ACCELERATION says otherwise), or asking for software drawing would load
    // the OpenGL rasteriser it was meant to avoid.
    const char* forced = std::getenv("SDL_RENDER_DRIVER");
    if (forced && std::strcmp(forced, "software") == 0) return SoftwareRenderer(window);
    if (forced && *forced) return SDL_CreateRenderer(window, -1, 0);
    if (SurelyNoGpu()) return SoftwareRenderer(window);
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer) {
        const std::string name = RendererName(renderer);
        if (name.rfind("opengl", 0) == 0 && IsSoftwareRasteriser(OpenGlRendererString())) {
            SDL_DestroyRenderer(renderer);
            renderer = nullptr;
        } else {
            return renderer;
        }
    }
    return SoftwareRenderer(window);
}

// Keeps the portrait shape but never opens taller than the usable part of the display.
void FitToDisplay(int& width, int& height) {
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    const float scale = std::min({1.0f, static_cast<float>(usable.w) / static_cast<float>(width),
                                  static_cast<float>(usable.h) / static_cast<float>(height)});
    width = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale)));
    height = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale)));
}

}  // namespace

std::unique_ptr<Window> Window::Open(const WindowOptions& options, std::string& error) {
    int width = std::max(1, options.width);
    int height = std::max(1, options.height);
    FitToDisplay(width, height);
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = CreateRenderer(window);
    if (!renderer) {
        error = std::string("cannot create a renderer: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    std::string name = RendererName(renderer);
    Log::Info("window " + std::to_string(width) + "x" + std::to_string(height) + " on " +
              SDL_GetCurrentVideoDriver() + ", renderer " + name);
    return std::unique_ptr<Window>(new Window(window, renderer, std::move(name)));
}

Window::~Window() {
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void Window::OutputSize(int& width, int& height) const {
    if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) {
        SDL_GetWindowSize(window_, &width, &height);
    }
}

void Window::PixelScale(float& x, float& y) const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    OutputSize(pw, ph);
    SDL_GetWindowSize(window_, &ww, &wh);
    x = ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
    y = wh > 0 ? static_cast<float>(ph) / static_cast<float>(wh) : 1.0f;
}

unsigned Window::id() const {
    return SDL_GetWindowID(window_);
}

void Window::Present() {
    SDL_RenderPresent(renderer_);
}

void Window::PresentParts(const std::vector<PixelRect>& parts) {
    if (rendererName_ != "software" || parts.empty()) {
        Present();
        return;
    }
    std::vector<SDL_Rect> rects;
    rects.reserve(parts.size());
    for (const PixelRect& p : parts)
        rects.push_back({p.x, p.y, p.width, p.height});
    // What SDL_RenderPresent does for this renderer, limited to the parts: the queued
    // drawing lands in the window surface, and only those rectangles go to the screen.
    SDL_RenderFlush(renderer_);
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size())) != 0)
        Present();
}

}  // namespace host::sdl
