#pragma once

#include "app/bot_player.hpp"
#include "app/play_actions.hpp"
#include "host/clock.hpp"
#include "host/input.hpp"
#include "host/platform.hpp"
#include "host/replay.hpp"
#include "localization/language.hpp"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host {
class Scene;
}

namespace app {

/// How a window's game was set up: what its recording's header keeps, so that the same scene
/// can be built again, with or without a window.
struct GameSetup {
    std::uint64_t seed = 0;
    /// 0: the game's own start (the map, or level 1 on a first run); N: level N at once.
    int sceneLevel = 0;
    std::optional<Zarvo::Language> language;  ///< shown whatever the player chose
    bool mapOffers = true;
    bool debugPanel = false;
    std::string ads = "none";  ///< "none" or "house"
    host::PlatformKind platformKind = host::PlatformKind::Other;
    std::vector<std::string> platformLanguages{"en"};
    /// The wall clock as the game started: UTC ticks, and the zone's offset (kept for the run).
    std::int64_t clockTicks = 0;
    std::int32_t clockOffset = 0;
    int screenWidth = 720;
    int screenHeight = 1280;
    bool mobile = false;
    /// "greedy" or "random": that bot plays instead of a person; empty: a person plays.
    std::string bot;

    void WriteTo(host::Replay& replay) const;
    /// The setup in `replay`'s header; nothing, with `error` as "FILE:LINE: what", when a
    /// value is missing or wrong.
    static std::optional<GameSetup> ReadFrom(const host::Replay& replay, const std::string& file,
                                             std::string& error);
};

/// What a recording says about the game it ends with, and where it was written.
struct RecordedEnd {
    std::filesystem::path file;
    int level = 0;
    std::string result;  ///< "won", "lost", "quit" (left for the map) or "closed" (mid-level)
    std::uint64_t frame = 0;
    int score = 0;
    int movesMade = 0;
    std::string state;  ///< GameStateHashText
};

/// Records the window's game as it is played: before each step the input (when it changed),
/// whether the app is in the background, and the step's length; after it the wall clock the
/// game reads (which moves with game time, and follows the wall when they drift apart), and
/// a bot's actions when a bot plays. Each game of a level that ends (won, lost, or left) is
/// kept as a recording of the whole run up to that end, the last few per level.
class GameRecorder {
  public:
    /// `recordFile`: the file each ended game is written to (empty: none). `clock` is the
    /// clock the game reads: it is set to the setup's moment and moved on by the recorder.
    GameRecorder(const GameSetup& setup, const std::string& contentVersion,
                 std::filesystem::path recordFile, host::FakeClock& clock);

    /// Called once the screen is known, before the scene is built: the screen and the input
    /// as they stand go into the header, and with `takeFiles` the saves in `dataDir` as the
    /// game will find them. Each ended game is kept in `dataDir`'s recordings (empty: none).
    void Begin(const std::filesystem::path& dataDir, bool takeFiles, const host::Input& input);

    void BeforeStep(const host::Input& input, float delta);
    void AfterStep(host::Scene& scene);

    /// Writes the run so far, as a game that ended with `result`: next to the log when the
    /// game hit a fault, into the recordings when the window closed mid-level. Returns where;
    /// empty, with `error`, when it could not.
    std::filesystem::path SaveNow(const std::string& result, std::string& error);

    /// The run so far, as a recording of a game that ended now with `result`.
    host::Replay Ended(const std::string& result) const;
    /// Where a game that ended with the fault `what` is written: next to the log.
    std::filesystem::path FaultFile(const std::string& what) const;

    /// The last game kept; empty before the first ended.
    const std::optional<RecordedEnd>& lastKept() const { return lastKept_; }
    /// Steps recorded so far.
    std::uint64_t frame() const { return frame_; }
    /// A level is in play.
    bool inLevel() const { return playing_ > 0; }

  private:
    void Event(host::ReplayEvent event);
    RecordedEnd Describe(const std::string& result) const;
    void Keep(const std::string& result);

    host::Replay replay_;
    std::filesystem::path dataDir_;
    std::filesystem::path recordFile_;
    host::FakeClock& clock_;
    host::SystemClock wall_;
    std::uint64_t frame_ = 0;
    std::optional<float> delta_;
    host::Input last_;
    bool lastPaused_ = false;
    std::optional<BotPlayer> bot_;
    PlayActions actions_;
    int playing_ = 0;  ///< the level in play; 0: none
    std::uint64_t levelStart_ = 0;
    std::optional<RecordedEnd> lastKept_;
};

/// Plays a game recording back: before each step it puts in place what the recording says
/// happened then (input, background, wall clock, a bot's actions) and gives the step's
/// length; after it, moves the clock on by that length.
class GameReplayer {
  public:
    explicit GameReplayer(const host::Replay& replay, const GameSetup& setup);

    host::FakeClock& clock() { return clock_; }

    /// The events of the next step, applied; returns the step's length. False, with
    /// `error`, when an action cannot be done.
    bool BeforeStep(host::Input& input, host::Scene& scene, float& delta, std::string& error);
    void AfterStep();

    /// Every step of the recording has been played.
    bool done() const { return frame_ >= replay_.end; }
    std::uint64_t frame() const { return frame_; }

  private:
    const host::Replay& replay_;
    host::FakeClock clock_;
    std::size_t next_ = 0;
    std::uint64_t frame_ = 0;
    float delta_ = 1.0f / 60.0f;
    PlayActions actions_;
};

}  // namespace app
