#pragma once

#include "host/platform.hpp"

namespace host::sdl {

/// The desktop or phone the window runs on, as SDL reports it (on Linux the languages come
/// from LANGUAGE, LC_ALL, LC_MESSAGES and LANG).
class SdlPlatform : public Platform {
  public:
    std::vector<std::string> PreferredLanguages() const override;
    PlatformKind Kind() const override;
    /// Through SDL_OpenURL, which hands the address to the desktop's or phone's own opener
    /// as one argument; no shell ever sees it.
    bool OpenLink(std::string_view url) override;
    /// Queues a quit event: the frame loop ends as if the window were closed.
    void Quit() override;
};

}  // namespace host::sdl
