#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace host {

/// The kinds of device whose app stores the game links to.
enum class PlatformKind { IPhone, Android, Other };

/// Whether `url` may be handed to the device to open: an absolute http or https address
/// with a host, or, when `storeScheme` is given, an address in that scheme (an app store's
/// own "market:" or "itms-apps:" links). Nothing with spaces, control characters or quotes
/// gets through, so a damaged setting can never become a command.
bool IsOpenableLink(std::string_view url, std::string_view storeScheme = {});

/// What the device says about its user, and what the game asks of it. The game asks it
/// instead of reading the environment, so a test or a headless run decides the answers.
class Platform {
  public:
    virtual ~Platform() = default;

    /// The user's languages, most preferred first, as lower-case ISO 639 codes with an
    /// optional region after a dash ("de", "pt-br", "zh-tw"). Empty when the device does not
    /// say.
    virtual std::vector<std::string> PreferredLanguages() const = 0;
    virtual PlatformKind Kind() const { return PlatformKind::Other; }
    /// Opens `url` in the browser or the store application. False when the device could
    /// not (or the link is not one IsOpenableLink lets through).
    virtual bool OpenLink(std::string_view url) = 0;
    /// Ends the application after the current frame.
    virtual void Quit() = 0;
};

/// A device with fixed answers that keeps what it was asked to do: headless runs,
/// screenshots and tests.
class FixedPlatform : public Platform {
  public:
    explicit FixedPlatform(std::vector<std::string> languages = {"en"},
                           PlatformKind kind = PlatformKind::Other)
        : languages_(std::move(languages)), kind_(kind) {}

    std::vector<std::string> PreferredLanguages() const override { return languages_; }
    PlatformKind Kind() const override { return kind_; }
    bool OpenLink(std::string_view url) override {
        if (!IsOpenableLink(url, kind_ == PlatformKind::IPhone    ? "itms-apps"
                                 : kind_ == PlatformKind::Android ? "market"
                                                                  : "")) {
            return false;
        }
        openedLinks.emplace_back(url);
        return true;
    }
    void Quit() override { ++quitRequests; }

    std::vector<std::string> openedLinks;
    int quitRequests = 0;

  private:
    std::vector<std::string> languages_;
    PlatformKind kind_;
};

}  // namespace host
