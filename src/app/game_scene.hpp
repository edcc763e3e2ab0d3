#pragma once

#include "app/command_line.hpp"
#include "app/game_recording.hpp"
#include "app/window_runner.hpp"
#include "board/content_fault.hpp"
#include "localization/language.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {
class Ads;
class Audio;
class Billing;
class Clock;
class KeyValueStore;
class Platform;
class Resources;
class Scene;
}  // namespace host

namespace app {

/// What the game's scene plays through; each must outlive the scene.
struct GameServices {
    /// The player's saves and settings.
    host::KeyValueStore& store;
    host::Audio& audio;
    /// Wall-clock date and time (life refills, daily rewards).
    const host::Clock& clock;
    /// The device: its language for a first start, the links it opens, quitting.
    host::Platform& platform;
    /// The in-app store that sells the billing products.
    host::Billing& billing;
    /// The advertising service; none: no advertising hooks at all.
    host::Ads* ads;
};

struct GameSceneOptions {
    /// 0: the game's own start (a first run goes straight into level 1, later runs open the
    /// level list). N: level N is built and played at once, past the menus (screenshots and
    /// plays without a window); a first run still gets its starting inventory and lives.
    int level = 0;
    /// Make every sound and music track (a few seconds of synthesis in a debug build). Off:
    /// the audio singleton exists but has nothing to play; for plays and tests that need no
    /// sound.
    bool sounds = true;
    /// Show this language whatever the player chose (art and tests); it is not stored. It
    /// must be one the game ships.
    std::optional<Zarvo::Language> language;
    /// The level map offers the daily free spin and asks for a rating as the player returns
    /// to it (the game's own start does; tests and pictures that need a quiet map do not).
    bool mapOffers = false;
    /// Build the debug panel: its commands, values and log lines over every page.
    bool debugPanel = false;
};

/// The play core in `scene`, from the content folder: the tuning values, the template pool
/// (board, chip, power-up and blocker templates), the session with its designer tables (chip and
/// blocker catalogues, power-up shapes, mixes), the board builder, the animation singleton, and one
/// registered level per level file. No pages, profile, sound or input. Returns every content
/// fault (file and line); the caller decides whether to go on.
std::vector<Zarvo::ContentFault> BuildGameScene(host::Scene& scene, const host::Resources& content);

/// The whole game in a fresh `scene` (its seed decides the game): the play core above, then
/// sound and music (the sound bank), the player profile, the language with its phrases, the
/// store with its catalogue, the spin wheel's sectors, the board camera that frames the
/// board, the interface canvas with every page (see PagesBuilder), the board input, and with
/// `options.level` the start of that level. The level registry is started afresh. Returns
/// the content faults; when there are any, only the play core was built and the scene must
/// not be played (the game refuses to start on broken content).
std::vector<Zarvo::ContentFault> BuildGameScene(host::Scene& scene, const host::Resources& content,
                                                const GameServices& services,
                                                const GameSceneOptions& options = {});

/// The faults as `match3 check-content` reports them: one "file:line: message" a line, the
/// file given with `contentDir` before it, then a line naming the command that lists them.
std::string DescribeFaults(const std::vector<Zarvo::ContentFault>& faults,
                           const std::filesystem::path& contentDir);

/// Name of the file, in the data folder, that holds the player's saves and settings.
inline constexpr const char* kSaveFileName = "save.kv";
/// Name of the file, in the data folder, that keeps the window's log (rotated, capped).
inline constexpr const char* kLogFileName = "match3.log";
/// Name of the file, in the data folder, that remembers the content the window last found no
/// fault in.
inline constexpr const char* kContentCheckedName = "content-checked.txt";
/// Name of the file, in the data folder, where the sandbox store keeps its transactions.
inline constexpr const char* kSandboxJournalName = "sandbox-billing.txt";

/// The game for the window and the screenshot: saves in the data folder the runner hands
/// over (in memory when it hands none), the system clock, and for a screenshot the level of
/// `options.level` started at once. Fails with DescribeFaults on broken content, and when
/// that level does not exist.
SceneBuilder GameSceneFor(const Options& options);

/// The window's game as `options` set it up: the panel, the advertising, the language; the
/// seed, the clock, the device and the screen are the runner's to fill in.
GameSetup WindowGameSetup(const Options& options);

/// Where a recorded game's scene runs.
enum class SceneUse {
    Window,  ///< played in the window: the device's own platform, sounds after the first frame
    WindowPlayback,  ///< a recording shown in the window: the recorded platform, sounds
    Playback,        ///< a recording played without a window: the recorded platform, no sound
};

/// The game of a recording's setup, for `use`. The runner hands over the setup's seed and
/// clock (SceneServices).
SceneBuilder GameSceneFor(const GameSetup& setup, SceneUse use);

}  // namespace app
