#pragma once

#include "host/platform.hpp"

namespace host::sdl {

/// The desktop or phone the window runs on, as SDL reports it (on Linux from LANGUAGE,
/// LC_ALL, LC_MESSAGES and LANG).
class SdlPlatform : public Platform {
  public:
    std::vector<std::string> PreferredLanguages() const override;
};

}  // namespace host::sdl
