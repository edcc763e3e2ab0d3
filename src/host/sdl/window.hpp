#pragma once

#include "host/sdl/draw_list.hpp"

#include <memory>
#include <string>
#include <utility>
#include <vector>

struct SDL_Window;
struct SDL_Renderer;

namespace host::sdl {

struct WindowOptions {
    std::string title = "Match3";
    int width = 720;  ///< logical size in window points; shrunk to fit a smaller display
    int height = 1280;
    bool resizable = true;
};

/// The game window and its renderer. High-DPI aware: the drawable may have more pixels than
/// the window has points, and everything is drawn at the drawable's resolution.
class Window {
  public:
    /// Opens the window. Returns nullptr and a one-line reason when there is no display or
    /// no renderer.
    static std::unique_ptr<Window> Open(const WindowOptions& options, std::string& error);

    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* window() const { return window_; }
    SDL_Renderer* renderer() const { return renderer_; }
    /// The render driver in use ("software", "opengl", ...).
    const std::string& rendererName() const { return rendererName_; }

    /// Drawable size in pixels.
    void OutputSize(int& width, int& height) const;
    /// Drawable pixels per window point, horizontally and vertically (2 on a typical
    /// high-DPI screen); mouse events arrive in points.
    void PixelScale(float& x, float& y) const;
    /// Uint32 window id, to tell this window's events from others.
    unsigned id() const;

    void Present();
    /// Shows only these parts of the drawing (pixels from the top-left), the rest of the
    /// window keeping what it showed. Only for the software renderer, whose drawing stays in
    /// the window surface; any other renderer presents whole.
    void PresentParts(const std::vector<PixelRect>& parts);

  private:
    Window(SDL_Window* window, SDL_Renderer* renderer, std::string rendererName)
        : window_(window), renderer_(renderer), rendererName_(std::move(rendererName)) {}

    SDL_Window* window_;
    SDL_Renderer* renderer_;
    std::string rendererName_;
};

}  // namespace host::sdl
