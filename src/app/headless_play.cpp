#include "app/headless_play.hpp"

#include "app/booster_bot.hpp"
#include "app/bot_player.hpp"
#include "app/game_scene.hpp"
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
#include "host/resources.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "profile/profile_assistant.hpp"
#include "profile/profile_settings.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>

namespace app {

namespace {

using Zarvo::LevelProfile;
using Zarvo::SessionAssistant;

constexpr int kFramesAfterTheEnd = 60;
constexpr int kStartUpBoostersFrom = Zarvo::SUBoosterLocker::kDefaultUnlockFrom;
// Longer than any shuffle takes (its repair passes and animations), so a pause this long
// is a board given up as unplayable.
constexpr int kPausedFramesWhenStuck = 60 * 5;

std::string Escape(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

}  // namespace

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
    if (!invariantFault.empty())
        line.insert(line.size() - 1, ", \"invariant_fault\": \"" + Escape(invariantFault) + "\"");
    line.insert(line.size() - 1, ", \"left_at_target\": " + std::to_string(leftAtTarget) +
                                     ", \"bonus_bombs\": " + std::to_string(bonusBombs) +
                                     ", \"powerups\": " + powerups + ", \"blockers\": " + blockers +
                                     ", \"boosters\": " + boosters);
    return line;
}

HeadlessPlayResult PlayHeadless(const HeadlessPlayOptions& options, const host::Resources& content,
                                std::string& error) {
    HeadlessPlayResult result;
    result.level = options.level;
    result.seed = options.seed;
    result.bot = options.bot;
    const std::clock_t cpuStart = std::clock();
    error.clear();
    Zarvo::Level::ResetRegistry();
    {
        // Declared before the scene: the profile writes to them until the scene ends.
        std::unique_ptr<host::FileKeyValueStore> store;
        host::SystemClock clock;
        host::Scene scene(options.seed);
        const std::vector<Zarvo::ContentFault> faults = BuildGameScene(scene, content);
        for (const Zarvo::ContentFault& f : faults)
            error += f.ToString() + "\n";
        if (!faults.empty()) return result;
        if (!options.dataDir.empty()) {
            // The player's own profile: a won level is stored as the game stores it.
            store = std::make_unique<host::FileKeyValueStore>(
                std::filesystem::path(options.dataDir) / kSaveFileName);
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
        const auto found = Zarvo::Level::all.find(options.level);
        if (found == Zarvo::Level::all.end() || !found->second) {
            error = "there is no level " + std::to_string(options.level) + " (" +
                    std::to_string(Zarvo::Level::all.size()) + " levels are registered)\n";
            return result;
        }
        LevelProfile::main = found->second;
        const LevelProfile& level = *LevelProfile::main;
        Zarvo::BoosterStats::Reset();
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
                if (profiles && profiles->local_profile &&
                    profiles->local_profile->Get(item) <= 0) {
                    error = "the profile in " + options.dataDir + " holds no \"" + item + "\"\n";
                    return result;
                }
            }
        }
        Zarvo::SUBoosterButton::bag = options.startupBoosters;
        Zarvo::FieldAssistant::main->StartLevel();
        BoosterBot boosters;

        BotPlayer bot(options.bot, options.seed);
        SessionAssistant* session = SessionAssistant::main;
        bool started = false;
        bool reached = false;
        int paused = 0;
        result.end = "stalled";
        while (loop.nextFrame() < static_cast<std::uint64_t>(options.maxFrames)) {
            loop.Step();
            if (!started) {
                if (!session->isPlaying) continue;
                started = true;
            }
            bot.Watch(*session);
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
            if (session->reachedTheTarget && !reached) {
                reached = true;
                result.leftAtTarget = level.limitation == Zarvo::Limitation::Time
                                          ? static_cast<int>(std::max(0.0f, session->timeLeft))
                                          : session->movesCount;
            }

            if ((session->targetRoutineIsOver || session->limitationRoutineIsOver) &&
                !session->isPlaying) {
                result.end = session->reachedTheTarget ? "won" : "lost";
                // The end page comes up, and the profile is written, a few frames later.
                for (int i = 0; i < kFramesAfterTheEnd; ++i)
                    loop.Step();
                break;
            }
            if (paused > kPausedFramesWhenStuck) {
                result.end = "stuck";
                break;
            }
            if (options.useBoosters && boosters.Act(*session, scene)) continue;
            bot.Act(*session);
        }
        // The game saves as it goes and says so in the log when it cannot; one more save of
        // the same values at the end tells whether the player's progress is on the disk.
        if (store && !store->Commit())
            result.saveFault = "the profile could not be saved in " + store->file().string();
        result.won = result.end == "won";
        result.stars = result.won ? SessionAssistant::StarsFor(level, session->score) : 0;
        result.bonusBombs = session->bonusBombs;
        result.score = session->score;
        result.movesLeft = level.limitation == Zarvo::Limitation::Moves ? session->movesCount : 0;
        if (level.limitation == Zarvo::Limitation::Time)
            result.timeLeft = std::max(0.0f, session->timeLeft);
        result.movesMade = session->swapEvent;
        result.frames = loop.nextFrame();
        result.blockers = Zarvo::BlockerStats::ToJson();
        result.powerups = Zarvo::PowerupStats::ToJson();
        result.boosters = Zarvo::BoosterStats::ToJson();
        Zarvo::SUBoosterButton::bag.clear();
    }
    Zarvo::Level::ResetRegistry();
    result.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    return result;
}

int RunPlayCommand(const Options& options) {
    if (!options.headless || !options.replay.empty()) {
        std::fputs(
            "match3 play: only --headless play with a bot is part of this build; see "
            "--help.\n",
            stderr);
        return 3;
    }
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
    std::string error;
    const HeadlessPlayResult result = PlayHeadless(play, host::FolderResources(folder), error);
    if (!error.empty()) {
        std::fputs(error.c_str(), stderr);
        return 1;
    }
    std::printf("%s\n", result.ToJson().c_str());
    if (!result.invariantFault.empty())
        std::fprintf(stderr, "match3: the board broke: %s\n", result.invariantFault.c_str());
    if (!result.saveFault.empty()) {
        std::fprintf(stderr, "match3: %s\n", result.saveFault.c_str());
        return 1;
    }
    return result.end == "stalled" || result.end == "broken" ? 1 : 0;
}

}  // namespace app
