#pragma once

#include <string>
#include <vector>

namespace host {

/// What the device says about its user. The game asks it instead of reading the
/// environment, so a test or a headless run decides the answers.
class Platform {
  public:
    virtual ~Platform() = default;

    /// The user's languages, most preferred first, as lower-case ISO 639 codes with an
    /// optional region after a dash ("de", "pt-br", "zh-tw"). Empty when the device does not
    /// say.
    virtual std::vector<std::string> PreferredLanguages() const = 0;
};

/// A device with fixed answers: headless runs, screenshots and tests.
class FixedPlatform : public Platform {
  public:
    explicit FixedPlatform(std::vector<std::string> languages = {"en"})
        : languages_(std::move(languages)) {}

    std::vector<std::string> PreferredLanguages() const override { return languages_; }

  private:
    std::vector<std::string> languages_;
};

}  // namespace host
