#pragma once

#include "app/command_line.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace host {
class Random;
class Resources;
struct Replay;
}  // namespace host

namespace Zarvo {
class SessionAssistant;
class LevelProfile;
}  // namespace Zarvo

namespace app {

/// How a headless play is set up.
struct HeadlessPlayOptions {
    int level = 1;
    std::uint64_t seed = 1;
    /// "greedy": the move of highest potential; "random": any listed move, uniformly.
    std::string bot = "greedy";
    /// Frames of 1/60 s after which a play that has not ended is given up as stalled.
    int maxFrames = 60 * 60 * 30;
    /// Folder of the player's saves; empty: no profile, nothing is stored.
    std::string dataDir;
    /// Check the board's bookkeeping every frame, and more once the board rests; the first
    /// fault found ends the play.
    bool checkInvariants = false;
    /// Start-up boosters equipped before the level ("bombs", "rainbow", "ladybird").
    std::vector<std::string> startupBoosters;
    /// The bot uses each in-level booster once (spoon, finger, hand, shaker).
    bool useBoosters = false;
    /// Plays the actions of this recording at their frames instead of letting the bots
    /// choose; null: the bots play.
    const host::Replay* replay = nullptr;
    /// Takes down the play as it goes: the setting up in its header (and, with `dataDir`, the
    /// save file as the play found it), each action at its frame, the frame it ended at.
    /// Null: nothing is taken down.
    host::Replay* record = nullptr;
};

/// What a headless play came to.
struct HeadlessPlayResult {
    int level = 0;
    std::uint64_t seed = 0;
    std::string bot;
    bool won = false;
    int stars = 0;
    int score = 0;
    int movesLeft = 0;
    /// Seconds of game time left on a time-limited level; 0 on a move-limited one.
    float timeLeft = 0.0f;
    int movesMade = 0;
    /// Moves (seconds, on a time-limited level) left when the target was reached, before the
    /// bonus phase spent them; 0 when it never was.
    int leftAtTarget = 0;
    /// Bombs the bonus phase of a won level made of the moves or seconds left.
    int bonusBombs = 0;
    std::uint64_t frames = 0;
    /// Processor seconds the play took.
    double cpuSeconds = 0.0;
    /// Why it ended: "won" (the win page), "lost" (the lose page), "stuck" (a board the
    /// shuffle could not make playable), "stalled" (the frame limit ran out) or "broken" (a
    /// board invariant failed, with checkInvariants).
    std::string end;
    /// Per blocker kind on the board, how many the level started with and how many were
    /// cleared (for jam, the cells it spread to), as a JSON object.
    std::string blockers = "{}";
    /// How many of each power-up kind the play created and how many mixes ran, as a JSON
    /// object.
    std::string powerups = "{}";
    /// Boosters spent, by item id, as JSON.
    std::string boosters = "{}";
    /// The first broken board invariant and its frame, with checkInvariants; empty otherwise.
    std::string invariantFault;
    /// GameStateHash of the board and session as the play ended, 16 hex digits.
    std::string state;
    /// Playing a recording: its actions that came after the game had ended.
    std::size_t unplayed = 0;
    /// Why the profile of `dataDir` could not be saved at the end; "" when it was (or there
    /// is none).
    std::string saveFault;

    /// One line of JSON with every field.
    std::string ToJson() const;
};

/// Fills `result` from the game as it stands, its `end` already said: won, stars, score,
/// what is left of the limit, moves made, bonus bombs, the power-up, blocker and booster
/// counts, and the state hash.
void TakeResult(HeadlessPlayResult& result, const Zarvo::SessionAssistant& session,
                const Zarvo::LevelProfile& level, const host::Random& random);

/// Plays `options.level` of the content in `content` with no window: the level starts as the
/// game starts it, and whenever the board has been at rest for half a second the bot swaps
/// one of the moves that move search lists; it declines every offer of more moves or time.
/// The whole session runs, the bonus phase included, and ends on the win or lose page (or at
/// `maxFrames`). With `dataDir`, a won level is written to the player's profile there. Empty
/// `error` on success; otherwise the content faults or the missing level, one per line.
HeadlessPlayResult PlayHeadless(const HeadlessPlayOptions& options, const host::Resources& content,
                                std::string& error);

/// `match3 play`: with --headless, plays the level (or the --replay recording) and prints the
/// result's JSON line on standard output; without, shows the bot's game (or the recording) in
/// the window. Exit status 0 when the play came to an end, 1 when it stalled, broke, or the
/// content, the recording or the file to record into is faulty (each fault on standard
/// error).
int RunPlayCommand(const Options& options);

}  // namespace app
