/*
 * Plays one level without a window, stepping a scene frame by frame while a bot or a recording's
 * actions make the moves, and prints the outcome as one line of JSON. The scene is built, a first
 * step lets the levels register, and the chosen one is made current and started. Each later frame
 * is stepped first, then watched, checked and tested for an end, and only then acted on. The level
 * registry, the current level, the booster bag and the booster counts are static, so two plays
 * must not overlap. A play that breaks also leaves a recording.
 */
#include "app/headless_play.hpp"

#include "app/booster_bot.hpp"
#include "app/bot_player.hpp"
#include "app/content_version.hpp"
#include "app/crash_recording.hpp"
#include "app/game_scene.hpp"
#include "app/game_window.hpp"
#include "app/play_actions.hpp"
#include "app/recording_files.hpp"
#include "app/replay_command.hpp"
#include "app/window_runner.hpp"
#include "board/board_invariants.hpp"
#include "board/field_assistant.hpp"
#include "board/level.hpp"
#include "boosters/booster_stats.hpp"
#include "boosters/start_up_boosters.hpp"
#include "chips/blocker_stats.hpp"
#include "chips/powerup_stats.hpp"
#include "grid/level_profile.hpp"
#include "host/clock.hpp"
#include "host/headless_loop.hpp"
#include "host/key_value_store.hpp"
#include "host/replay.hpp"
#include "host/resources.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/profile_settings.hpp"
#include "session/game_state_hash.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>

namespace app {

namespace {

using Zarvo::LevelProfile;
using Zarvo::SessionAssistant;

constexpr int kFramesAfterTheEnd = 60;
constexpr int kStartUpBoostersFrom = Zarvo::SUBoosterLocker::kDefaultUnlockFrom;
// Longer than any shuffle takes (its repair passes and animations), so a pause this long
// is a board given up as unplayable.
constexpr int kPausedFramesWhenStuck = 60 * 5;

// Puts a backslash before quotes and backslashes, so that a"b becomes a\"b; other characters pass
// unchanged.
std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

// The short fields are formatted into a fixed buffer. The parts whose length varies more are added
// to the string afterwards, so the buffer's size does not limit them.
std::string HeadlessPlayResult::ToJson() const {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer,
                  "{\"level\": %d, \"seed\": %llu, \"bot\": \"%s\", \"won\": %s, \"stars\": %d, "
                  "\"score\": %d, \"moves_left\": %d, \"time_left\": %.2f, \"moves_made\": %d, "
                  "\"frames\": %llu, \"cpu_s\": %.3f, \"end\": \"%s\"}",
                  level, static_cast<unsigned long long>(seed), Escape(bot).c_str(),
                  won ? "true" : "false", stars, score, movesLeft, static_cast<double>(timeLeft),
                  movesMade, static_cast<unsigned long long>(frames), cpuSeconds,
                  Escape(end).c_str());
    std::string line = buffer;
    // The position size() - 1 is that of the closing brace, so the new field lands inside the
    // object: {"a": 1} becomes {"a": 1, "b": 2}. The key appears only when there is a fault.
    if (!invariantFault.empty())
        line.insert(line.size() - 1, ", \"invariant_fault\": \"" + Escape(invariantFault) + "\"");
    // The power-up, blocker and booster counts go in without quotes because they are JSON values
    // already.
    line.insert(line.size() - 1, ", \"left_at_target\": " + std::to_string(leftAtTarget) +
                                     ", \"bonus_bombs\": " + std::to_string(bonusBombs) +
                                     ", \"powerups\": " + powerups + ", \"blockers\": " + blockers +
                                     ", \"boosters\": " + boosters + ", \"state\": \"" + state +
                                     "\"");
    return line;
}

// Reads `result.end`, so the caller must settle that first. It also needs the session and the
// scene's random generator alive, since the state hash is made from both.
void TakeResult(HeadlessPlayResult& result, const SessionAssistant& session,
                const LevelProfile& level, const host::Random& random) {
    result.won = result.end == "won";
    result.stars = result.won ? SessionAssistant::StarsFor(level, session.score) : 0;
    result.bonusBombs = session.bonusBombs;
    result.score = session.score;
    // Only the limit the level plays under is reported, and the other stays 0. Time that has run
    // below zero is reported as 0.
    result.movesLeft = level.limitation == Zarvo::Limitation::Moves ? session.movesCount : 0;
    result.timeLeft =
        level.limitation == Zarvo::Limitation::Time ? std::max(0.0f, session.timeLeft) : 0.0f;
    result.movesMade = session.swapEvent;
    result.blockers = Zarvo::BlockerStats::ToJson();
    result.powerups = Zarvo::PowerupStats::ToJson();
    result.boosters = Zarvo::BoosterStats::ToJson();
    result.state = Zarvo::GameStateHashText(Zarvo::GameStateHash(&session, random));
}

// A non-empty `error` on return means the play could not be set up or carried through. The result
// is then only partly filled, so the caller must look at `error` first.
HeadlessPlayResult PlayHeadless(const HeadlessPlayOptions& options, const host::Resources& content,
                                std::string& error) {
    HeadlessPlayResult result;
    result.level = options.level;
    result.seed = options.seed;
    result.bot = options.bot;
    const std::clock_t cpuStart = std::clock();
    error.clear();
    // The registry is static, and the early returns below do not reach the reset at the end, so
    // each play starts by emptying it.
    Zarvo::Level::ResetRegistry();
    // A recording's play keeps its saves in a folder of its own, never the player's.
    std::optional<ScratchFolder> scratch;
    // A replay ignores the folder in the options. If its recording brings no files, the path stays
    // empty and the play has no profile at all.
    std::string dataDir = options.dataDir;
    if (options.replay) {
        dataDir.clear();
        if (!PrepareRecordedFiles(*options.replay, scratch, error)) return result;
        if (scratch) dataDir = scratch->path().string();
    }
    // The settings are written before the scene is built, so a fault during building still leaves
    // them in the record. The save files are taken down before the store opens them, which keeps
    // them as they were at the start.
    if (host::Replay* record = options.record) {
        record->Set("mode", "play");
        record->Set("seed", std::to_string(options.seed));
        record->Set("level", std::to_string(options.level));
        record->Set("bot", options.bot);
        std::string startup;
        for (const std::string& item : options.startupBoosters)
            startup += (startup.empty() ? "" : ",") + item;
        if (!startup.empty()) record->Set("startup-boosters", startup);
        record->Set("check-invariants", options.checkInvariants ? "1" : "0");
        if (!dataDir.empty()) TakeDownFiles(dataDir, *record);
    }
    {
        // Declared before the scene: the profile writes to them until the scene ends.
        std::unique_ptr<host::FileKeyValueStore> store;
        host::SystemClock clock;
        host::Scene scene(options.seed);
        // This form builds the play core alone, without a profile, which is why one is added by
        // hand below when there is a data folder.
        const std::vector<Zarvo::ContentFault> faults = BuildGameScene(scene, content);
        for (const Zarvo::ContentFault& f : faults)
            error += f.ToString() + "\n";
        if (!faults.empty()) return result;
        if (!dataDir.empty()) {
            // The player's own profile: a won level is stored as the game stores it.
            store = std::make_unique<host::FileKeyValueStore>(std::filesystem::path(dataDir) /
                                                              kSaveFileName);
            auto* profiles = scene.CreateNode("ProfileAssistant")
                                 ->AddComponent<Zarvo::ProfileAssistant>(*store, clock);
            profiles->firstStartMenuSkiping = false;
            // A first run starts with what a player's first run starts with.
            profiles->firstStartInventory =
                Zarvo::ProfileSettings::Load(content).firstStartInventory;
        }
        host::HeadlessLoop loop(scene);
        // The level objects register themselves as they wake.
        loop.Step();
        // A registered number can still map to a null level, so both cases count as missing.
        const auto found = Zarvo::Level::all.find(options.level);
        if (found == Zarvo::Level::all.end() || !found->second) {
            error = "there is no level " + std::to_string(options.level) + " (" +
                    std::to_string(Zarvo::Level::all.size()) + " levels are registered)\n";
            return result;
        }
        LevelProfile::main = found->second;
        const LevelProfile& level = *LevelProfile::main;
        Zarvo::BoosterStats::Reset();
        // The extra step below is taken only with start-up boosters. A replay must therefore be
        // given the same ones, or its frame numbers would be one off.
        if (!options.startupBoosters.empty()) {
            if (level.level < kStartUpBoostersFrom) {
                error = "start-up boosters unlock from level " +
                        std::to_string(kStartUpBoostersFrom) + "; level " +
                        std::to_string(level.level) + " cannot take them\n";
                return result;
            }
            // A first run is given its starting items a frame after the profile is read.
            loop.Step();
            const Zarvo::ProfileAssistant* profiles = Zarvo::ProfileAssistant::main;
            for (const std::string& item : options.startupBoosters) {
                // A play without a profile skips this check and takes the boosters without owning
                // them.
                if (profiles && profiles->local_profile &&
                    profiles->local_profile->Get(item) <= 0) {
                    error = "the profile in " + dataDir + " holds no \"" + item + "\"\n";
                    return result;
                }
            }
        }
        // Assigned even when the list is empty, so that nothing from an earlier play stays in the
        // bag.
        Zarvo::SUBoosterButton::bag = options.startupBoosters;
        Zarvo::FieldAssistant::main->StartLevel();
        BoosterBot boosters;
        PlayActions actions;
        if (host::Replay* record = options.record) {
            // Actions happen between steps and are stamped with the frame about to run. One done
            // when nextFrame() is 100 is stored with 100, and a playback applies it after the same
            // step, before frame 100 runs.
            actions.done = [record, &loop](const std::string& action) {
                host::ReplayEvent event;
                event.frame = loop.nextFrame();
                event.action = action;
                record->events.push_back(std::move(event));
            };
        }
        static const std::vector<host::ReplayEvent> kNone;
        const std::vector<host::ReplayEvent>& recorded =
            options.replay ? options.replay->events : kNone;
        std::size_t next = 0;

        BotPlayer bot(options.bot, options.seed);
        SessionAssistant* session = SessionAssistant::main;
        bool started = false;
        bool reached = false;
        int paused = 0;
        // This end stands unless the loop breaks off earlier, so it means the frames ran out. The
        // steps taken before the loop count towards that limit too.
        result.end = "stalled";
        while (loop.nextFrame() < static_cast<std::uint64_t>(options.maxFrames)) {
            loop.Step();
            // Kept up to date, so that a play cut short by a fault still has its end.
            if (options.record) options.record->end = loop.nextFrame();
            // Until the session first plays, nothing is watched, checked or acted on. Afterwards
            // the flag stays set, so a later pause is counted and not mistaken for the start.
            if (!started) {
                if (!session->isPlaying) continue;
                started = true;
            }
            // Needed in a replay too, where the bot makes no moves: its count of rest frames picks
            // the invariant check below.
            bot.Watch(*session);
            // Counts paused frames in a row; one playing frame sets it back to 0.
            paused = session->isPlaying ? 0 : paused + 1;
            if (options.checkInvariants) {
                const std::vector<std::string> broken =
                    bot.restFrames() >= BotPlayer::kRestFramesBeforeAMove
                        ? Zarvo::BoardInvariants::CheckAtRest()
                        : Zarvo::BoardInvariants::Check();
                if (!broken.empty()) {
                    result.invariantFault =
                        "frame " + std::to_string(loop.nextFrame()) + ": " + broken.front();
                    result.end = "broken";
                    break;
                }
            }
            // Taken once, on the first frame the target is seen reached, so later changes to the
            // moves or the time do not alter it. Time loses its fraction: 12.7 seconds are kept as
            // 12.
            if (session->reachedTheTarget && !reached) {
                reached = true;
                result.leftAtTarget = level.limitation == Zarvo::Limitation::Time
                                          ? static_cast<int>(std::max(0.0f, session->timeLeft))
                                          : session->movesCount;
            }

            // Either routine may finish the game, but the target alone decides the result: a level
            // whose limit ran out with the target reached is still won.
            if ((session->targetRoutineIsOver || session->limitationRoutineIsOver) &&
                !session->isPlaying) {
                result.end = session->reachedTheTarget ? "won" : "lost";
                // The end page comes up, and the profile is written, a few frames later.
                for (int i = 0; i < kFramesAfterTheEnd; ++i)
                    loop.Step();
                break;
            }
            // Tested after the normal end, so a finished game is never called stuck. With a limit
            // of 300 it takes the 301st paused frame in a row.
            if (paused > kPausedFramesWhenStuck) {
                result.end = "stuck";
                break;
            }
            if (options.replay) {
                // What the bots did then, where they did it; the bots themselves stay out.
                for (; next < recorded.size() && recorded[next].frame <= loop.nextFrame(); ++next) {
                    if (recorded[next].kind != host::ReplayEvent::Kind::Action) continue;
                    if (!actions.Apply(recorded[next].action, *session, scene, error)) {
                        error =
                            "frame " + std::to_string(recorded[next].frame) + ": " + error + "\n";
                        return result;
                    }
                }
                continue;
            }
            // A booster used in this frame takes the turn, and the bot makes its move in a later
            // one.
            if (options.useBoosters && boosters.Act(*session, scene, actions)) continue;
            bot.Act(*session, actions, scene);
        }
        // Counts the recorded actions the game ended too early to use. In a replay, anything above
        // 0 means it finished before its recording did.
        for (; next < recorded.size(); ++next) {
            if (recorded[next].kind == host::ReplayEvent::Kind::Action) ++result.unplayed;
        }
        // Set once more because the frames stepped after a win or loss are not counted inside the
        // loop.
        if (options.record) options.record->end = loop.nextFrame();
        result.frames = loop.nextFrame();
        // Must stay inside this block: the session and the random generator go with the scene when
        // it closes.
        TakeResult(result, *session, level, scene.random());
        // The game saves as it goes and says so in the log when it cannot; one more save of
        // the same values at the end tells whether the player's progress is on the disk.
        if (store && !store->Commit())
            result.saveFault = "the profile could not be saved in " + store->file().string();
        Zarvo::SUBoosterButton::bag.clear();
    }
    // The scene is gone by now, so the registry must not go on holding its levels.
    Zarvo::Level::ResetRegistry();
    result.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return result;
}

namespace {

// Where a play that broke leaves the recording that reproduces it: the data folder, or the
// system's temporary folder.
std::filesystem::path BrokenPlayFile(const Options& options, const std::string& what) {
    // With the error code this call does not throw. If it fails it gives an empty path, and the
    // file lands in the working directory. A broken play of level 12 with seed 7 is named
    // match3-broken-level-12-seed-7.replay, so a repeat of it uses the same name.
    std::error_code ec;
    const std::filesystem::path folder = options.dataDir.empty()
                                             ? std::filesystem::temp_directory_path(ec)
                                             : std::filesystem::path(options.dataDir);
    return folder / ("match3-" + what + "-level-" + std::to_string(options.level) + "-seed-" +
                     std::to_string(options.seed) + ".replay");
}

// " (the recording that reproduces it: FILE)", or why there is none.
std::string KeepBrokenPlay(const Options& options, const std::string& what,
                           const host::Replay& record) {
    const std::filesystem::path file = BrokenPlayFile(options, what);
    std::string error;
    // A failed write only changes the returned text, so the fault that led here is still reported.
    if (!WriteRecording(file, record, error)) return " (" + error + ")";
    return "; the recording that reproduces it: " + file.string() + " ('match3 play --replay " +
           file.string() + " --headless')";
}

}  // namespace

// A replay is handed on first, whether or not a window is wanted. Of the rest, only headless plays
// go on below.
int RunPlayCommand(const Options& options) {
    if (!options.replay.empty()) return RunReplayCommand(options);
    if (!options.headless) return RunBotWindow(options);
    const std::filesystem::path folder = FindContentFolder(options);
    if (!std::filesystem::is_directory(folder)) {
        std::fprintf(stderr, "match3: content folder %s does not exist\n", folder.string().c_str());
        return 1;
    }
    HeadlessPlayOptions play;
    play.level = options.level;
    play.seed = options.seed;
    play.bot = options.bot;
    play.dataDir = options.dataDir;
    play.checkInvariants = options.checkInvariants;
    play.startupBoosters = options.startupBoosters;
    play.useBoosters = options.useBoosters;
    // Every play is taken down: a play that breaks leaves what reproduces it.
    host::Replay record;
    record.Set("content", ContentVersion(folder));
    play.record = &record;
    std::string error;
    HeadlessPlayResult result;
    // The record is declared outside the try block, so after an exception it still holds the
    // actions up to the fault. The crash guard reads it by reference and lasts only as long as the
    // play.
    try {
        const CrashRecording crash(BrokenPlayFile(options, "crash"),
                                   [&record] { return record.ToText(); });
        result = PlayHeadless(play, host::FolderResources(folder), error);
    } catch (const std::exception& fault) {
        std::fprintf(stderr, "match3: internal fault: %s%s\n", fault.what(),
                     KeepBrokenPlay(options, "fault", record).c_str());
        return 1;
    }
    // A play that was refused prints no JSON and keeps no recording.
    if (!error.empty()) {
        std::fputs(error.c_str(), stderr);
        return 1;
    }
    // Added only after the play has finished, so the files written below carry the final state,
    // while those of a crash or an exception do not.
    record.Set("state", result.state);
    std::printf("%s\n", result.ToJson().c_str());
    // Losing or getting stuck is a valid outcome and exits with 0. Running out of frames or
    // breaking the board gives 1.
    int status = result.end == "stalled" || result.end == "broken" ? 1 : 0;
    // The result is already printed, so a recording that cannot be written changes only the exit
    // status.
    if (!options.record.empty() && !WriteRecording(options.record, record, error)) {
        std::fprintf(stderr, "match3: %s\n", error.c_str());
        status = 1;
    }
    // The status is already 1 here, because a broken invariant also sets the end to "broken".
    if (!result.invariantFault.empty())
        std::fprintf(stderr, "match3: the board broke: %s%s\n", result.invariantFault.c_str(),
                     KeepBrokenPlay(options, "broken", record).c_str());
    if (!result.saveFault.empty()) {
        std::fprintf(stderr, "match3: %s\n", result.saveFault.c_str());
        status = 1;
    }
    return status;
}

}  // namespace app
