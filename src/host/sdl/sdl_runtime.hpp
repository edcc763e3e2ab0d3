#pragma once

#include <memory>
#include <string>

namespace host::sdl {

/// SDL's video and event subsystems plus the font library, for as long as the object lives.
/// One per process; audio is started separately by SdlAudio so that a machine without sound
/// still gets a picture.
class SdlRuntime {
  public:
    /// `headless`: use SDL's dummy video driver (no display needed; drawing goes to
    /// surfaces). Returns nullptr and a one-line reason when SDL cannot start.
    static std::unique_ptr<SdlRuntime> Start(bool headless, std::string& error);

    ~SdlRuntime();
    SdlRuntime(const SdlRuntime&) = delete;
    SdlRuntime& operator=(const SdlRuntime&) = delete;

    bool headless() const { return headless_; }

    /// A phone or tablet: the game reads touches there rather than the mouse.
    static bool IsMobilePlatform();

  private:
    explicit SdlRuntime(bool headless) : headless_(headless) {}

    bool headless_;
};

}  // namespace host::sdl
