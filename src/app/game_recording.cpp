/*
 * Records a run of the game as setup values plus events stamped with a frame number, and feeds
 * such a recording back in. GameRecorder notes what reaches the game from outside, such as input,
 * step length, pauses and clock corrections, and also the bot's actions; it follows the session to
 * see when a level starts and ends, and then writes a copy. GameReplayer applies the same events
 * at the same frames. On both sides BeforeStep and AfterStep must enclose each step of the game,
 * with Begin called on the recorder beforehand. Both advance a fake clock by the step length, so
 * the game reads the same time in both runs.
 */
#include "app/game_recording.hpp"

#include "app/recording_files.hpp"
#include "board/slot.hpp"
#include "grid/level_profile.hpp"
#include "host/app_events.hpp"
#include "host/log.hpp"
#include "host/scene.hpp"
#include "host/text_fields.hpp"
#include "session/game_state_hash.hpp"
#include "session/session_assistant.hpp"

#include <cstdlib>

namespace app {

namespace {

using Zarvo::SessionAssistant;

// Past this the clock the game reads is set to the wall's again (a window that was hidden,
// a stall longer than a step may take).
constexpr std::int64_t kClockDriftTicks = 2 * host::DateTime::kTicksPerSecond;
// Stored as an action with " 1" or " 0" after it. The replayer recognises it by this prefix and
// handles it itself instead of passing it to the game's actions.
constexpr const char* kPauseAction = "app-pause";

// These words go into the file, and ReadFrom accepts exactly these three.
std::string KindName(host::PlatformKind kind) {
    switch (kind) {
        case host::PlatformKind::IPhone:
            return "iphone";
        case host::PlatformKind::Android:
            return "android";
        case host::PlatformKind::Other:
            break;
    }
    return "other";
}

// A language tag as the device gives it ("en", "de-DE"), with anything else taken out: it
// goes into a header line between commas.
std::string CleanTag(const std::string& tag) {
    // The ranges are spelled out, so the result does not depend on the locale. ReadFrom uses the
    // same filter as a check: a tag that it would change is refused.
    std::string out;
    for (const char c : tag) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
            c == '-' || c == '_')
            out += c;
    }
    return out;
}

std::string Flag(bool value) {
    return value ? "1" : "0";
}

}  // namespace

// The keys and formats here are the ones ReadFrom parses, so the two have to be changed together.
void GameSetup::WriteTo(host::Replay& replay) const {
    replay.Set("mode", "game");
    replay.Set("seed", std::to_string(seed));
    replay.Set("scene-level", std::to_string(sceneLevel));
    replay.Set("language", language ? std::string(Zarvo::LanguageCode(*language)) : "-");
    replay.Set("map-offers", Flag(mapOffers));
    replay.Set("debug-panel", Flag(debugPanel));
    replay.Set("ads", ads);
    replay.Set("platform", KindName(platformKind));
    // A tag with nothing left after cleaning is dropped, so no empty item stands between two
    // commas; ReadFrom would refuse one.
    std::string tags;
    for (const std::string& tag : platformLanguages) {
        const std::string clean = CleanTag(tag);
        if (!clean.empty()) tags += (tags.empty() ? "" : ",") + clean;
    }
    // A device without usable languages is written as "-", because ReadFrom takes an empty value
    // for a missing line.
    replay.Set("languages", tags.empty() ? "-" : tags);
    // Two numbers with one space between them; ReadFrom splits the value at the first space.
    replay.Set("clock", std::to_string(clockTicks) + " " + std::to_string(clockOffset));
    replay.Set("screen", std::to_string(screenWidth) + " " + std::to_string(screenHeight));
    replay.Set("mobile", Flag(mobile));
    if (!bot.empty()) replay.Set("bot", bot);
}

// Checks each value as it is read and stops at the first bad one, with its place in error and no
// setup returned. A caller therefore never sees a half-read setup.
std::optional<GameSetup> GameSetup::ReadFrom(const host::Replay& replay, const std::string& file,
                                             std::string& error) {
    GameSetup s;
    auto fail = [&](std::string_view key, const std::string& what) -> std::optional<GameSetup> {
        const int line = replay.LineOf(key);
        error = file + ":" + std::to_string(line ? line : 1) + ": " + what;
        return std::nullopt;
    };
    // Strict on purpose: anything but "0" or "1", an empty value included, fails and leaves out as
    // it was.
    auto flag = [&](std::string_view key, bool& out) {
        const std::string v = replay.Get(key);
        if (v != "0" && v != "1") return false;
        out = v == "1";
        return true;
    };
    if (!host::ParseNumber(replay.Get("seed"), s.seed))
        return fail("seed", "'seed' needs a whole number");
    if (!host::ParseNumber(replay.Get("scene-level"), s.sceneLevel) || s.sceneLevel < 0)
        return fail("scene-level", "'scene-level' needs a level number (0: the map)");
    const std::string language = replay.Get("language");
    if (language != "-") {
        // An unknown code is an error rather than a silent fallback, since the replay would
        // otherwise run in another language than the recorded game.
        const Zarvo::Language l = Zarvo::LanguageByCode(language);
        if (l == Zarvo::Language::Unknown)
            return fail("language", "'language' is a language code (en, de ...) or -");
        s.language = l;
    }
    if (!flag("map-offers", s.mapOffers)) return fail("map-offers", "'map-offers' is 0 or 1");
    if (!flag("debug-panel", s.debugPanel)) return fail("debug-panel", "'debug-panel' is 0 or 1");
    if (!flag("mobile", s.mobile)) return fail("mobile", "'mobile' is 0 or 1");
    s.ads = replay.Get("ads");
    if (s.ads != "none" && s.ads != "house") return fail("ads", "'ads' is none or house");
    const std::string platform = replay.Get("platform");
    if (platform == "iphone") {
        s.platformKind = host::PlatformKind::IPhone;
    } else if (platform == "android") {
        s.platformKind = host::PlatformKind::Android;
    } else if (platform == "other") {
        s.platformKind = host::PlatformKind::Other;
    } else {
        return fail("platform", "'platform' is iphone, android or other");
    }
    // Emptied first, so that the list holds just the tags of the file.
    s.platformLanguages.clear();
    const std::string tags = replay.Get("languages");
    if (tags.empty()) return fail("languages", "'languages' lists the device's languages or -");
    if (tags != "-") {
        std::size_t start = 0;
        // The <= lets a trailing comma be noticed. "en,de" has size 5: start goes 0, 3, 6 and the
        // loop ends after two tags. "en," has size 3: start reaches 3, the tag there is empty and
        // the line is refused.
        while (start <= tags.size()) {
            // Without a further comma find gives npos; the min turns that into the end of the
            // text, so start + 1 cannot wrap round.
            const std::size_t comma = std::min(tags.find(',', start), tags.size());
            const std::string tag = tags.substr(start, comma - start);
            if (tag.empty() || CleanTag(tag) != tag)
                return fail("languages", "'languages' holds a tag that is not a language tag");
            s.platformLanguages.push_back(tag);
            start = comma + 1;
        }
    }
    const std::string clock = replay.Get("clock");
    const std::size_t space = clock.find(' ');
    // The missing space is tested first, as both substr calls rely on its position. The ranges
    // keep the ticks within what DateTime allows and the zone within 18 hours, 64800 seconds,
    // either way.
    if (space == std::string::npos ||
        !host::ParseNumber(std::string_view(clock).substr(0, space), s.clockTicks) ||
        !host::ParseNumber(std::string_view(clock).substr(space + 1), s.clockOffset) ||
        s.clockTicks < 0 || s.clockTicks > host::DateTime::kMaxTicks ||
        std::abs(s.clockOffset) > 18 * 3600)
        return fail("clock", "'clock' needs the UTC ticks and the zone's offset in seconds");
    const std::string screen = replay.Get("screen");
    const std::size_t gap = screen.find(' ');
    // The same form as the clock: "1080 1920" is a width of 1080 and a height of 1920. Either side
    // outside 16 to 16384 refuses the whole line.
    if (gap == std::string::npos ||
        !host::ParseNumber(std::string_view(screen).substr(0, gap), s.screenWidth) ||
        !host::ParseNumber(std::string_view(screen).substr(gap + 1), s.screenHeight) ||
        s.screenWidth < 16 || s.screenHeight < 16 || s.screenWidth > 16384 ||
        s.screenHeight > 16384)
        return fail("screen", "'screen' needs the width and height in pixels, 16 to 16384");
    // WriteTo leaves the line out when no bot plays, so an empty value is valid here.
    s.bot = replay.Get("bot");
    if (!s.bot.empty() && s.bot != "greedy" && s.bot != "random")
        return fail("bot", "'bot' is greedy or random");
    return s;
}

GameRecorder::GameRecorder(const GameSetup& setup, const std::string& contentVersion,
                           std::filesystem::path recordFile, host::FakeClock& clock)
    : recordFile_(std::move(recordFile)),
      clock_(clock),
      lastPaused_(host::AppEvents::Get().paused()) {
    // The clock starts at the very values that WriteTo puts into the header, which are also where
    // GameReplayer starts its own.
    clock_.SetUtcNow({setup.clockTicks, host::DateTimeKind::Utc});
    clock_.SetUtcOffsetSeconds(setup.clockOffset);
    replay_.Set("content", contentVersion);
    setup.WriteTo(replay_);
    // Seeded from the setup, so the same setup gives the bot the same seed.
    if (!setup.bot.empty()) bot_.emplace(setup.bot, setup.seed);
    // Each action reported as done becomes an event of the current frame. A replay takes the bot's
    // moves from these events and runs no bot. The callback holds this, so the recorder must not
    // change its address.
    actions_.done = [this](const std::string& action) {
        host::ReplayEvent e;
        e.frame = frame_;
        e.action = action;
        Event(std::move(e));
    };
}

void GameRecorder::Begin(const std::filesystem::path& dataDir, bool takeFiles,
                         const host::Input& input) {
    dataDir_ = dataDir;
    // What holds at this moment is the baseline: BeforeStep records an input state or a pause only
    // once it differs from it.
    last_ = input;
    lastPaused_ = host::AppEvents::Get().paused();
    // The real window may differ from the one in the setup, so the screen and the device kind are
    // set again from the live input.
    replay_.Set("screen",
                std::to_string(input.screenWidth) + " " + std::to_string(input.screenHeight));
    replay_.Set("mobile", Flag(input.mobilePlatform));
    if (takeFiles && !dataDir.empty()) TakeDownFiles(dataDir, replay_);
}

void GameRecorder::Event(host::ReplayEvent event) {
    // Events are only appended and frame_ only grows, so the list is in frame order. GameReplayer
    // depends on that, as it walks the list forward once.
    replay_.events.push_back(std::move(event));
}

// Records changes only, under the number of the step about to run. A steady stretch of frames
// therefore adds nothing to the file.
void GameRecorder::BeforeStep(const host::Input& input, float delta) {
    const bool paused = host::AppEvents::Get().paused();
    if (paused != lastPaused_) {
        host::ReplayEvent e;
        e.frame = frame_;
        e.action = std::string(kPauseAction) + (paused ? " 1" : " 0");
        Event(std::move(e));
        lastPaused_ = paused;
    }
    // Empty before the first step, so the first length is always recorded. The comparison is exact
    // because a replay has to advance by the very same amounts.
    if (!delta_ || *delta_ != delta) {
        host::ReplayEvent e;
        e.frame = frame_;
        e.kind = host::ReplayEvent::Kind::Delta;
        e.delta = delta;
        Event(std::move(e));
        delta_ = delta;
    }
    // last_ was taken after the previous step, so this finds what came in between steps. What the
    // game itself changed in the input during a step is not recorded; a replay makes that change
    // again.
    if (!host::SameInputState(input, last_)) {
        host::ReplayEvent e;
        e.frame = frame_;
        e.kind = host::ReplayEvent::Kind::InputState;
        e.input = input;
        Event(std::move(e));
    }
}

void GameRecorder::AfterStep(host::Scene& scene) {
    // Counted up first, so what is recorded below belongs to the next step. After the step of
    // frame 7, a bot's action is stamped 8, and the replayer applies it just before running frame
    // 8.
    ++frame_;
    last_ = host::Input::Get();
    // Advanced by the step length and not by real time, just as GameReplayer::AfterStep does it.
    clock_.Advance(delta_.value_or(0.0f));
    const host::DateTime wall = wall_.UtcNow();
    // Small differences are left alone, since a replay reproduces them from the step lengths. A
    // larger jump cannot be derived from those, so it is recorded as an event of its own.
    if (std::abs(wall.ticks - clock_.UtcNow().ticks) > kClockDriftTicks) {
        clock_.SetUtcNow(wall);
        host::ReplayEvent e;
        e.frame = frame_;
        e.kind = host::ReplayEvent::Kind::Clock;
        e.ticks = wall.ticks;
        Event(std::move(e));
    }
    // Without a session there is no game for the bot to play and no level to follow.
    SessionAssistant* session = SessionAssistant::main;
    if (!session) return;
    if (bot_) {
        bot_->Watch(*session);
        bot_->Act(*session, actions_, scene);
    }
    // A playing_ of 0 means that no level is being followed; here the recorder waits for one to
    // start.
    if (!playing_) {
        if (session->isPlaying && Zarvo::LevelProfile::main) {
            playing_ = Zarvo::LevelProfile::main->level;
            // frame_ is already past the step that has just run, and that step is where the level
            // was seen to start.
            levelStart_ = frame_ - 1;
        }
        return;
    }
    // From here on the level is no longer played. If neither routine is over and slots still
    // exist, nothing is kept yet and the next step looks again.
    if (session->isPlaying) return;
    if (session->targetRoutineIsOver || session->limitationRoutineIsOver) {
        Keep(session->reachedTheTarget ? "won" : "lost");
    } else if (Zarvo::Slot::all.size() == 0) {
        // Left for the map, or started again: the board is gone without an end.
        Keep("quit");
    }
}

// Reads the session as it is now, so it has to run before the game goes on. Without a session, the
// score, moves and state keep their defaults.
RecordedEnd GameRecorder::Describe(const std::string& result) const {
    RecordedEnd end;
    end.level = playing_;
    end.result = result;
    end.frame = frame_;
    if (const SessionAssistant* session = SessionAssistant::main) {
        end.score = session->score;
        end.movesMade = session->swapEvent;
        end.state =
            Zarvo::GameStateHashText(Zarvo::GameStateHash(session, session->scene().random()));
    }
    return end;
}

// Writes up to two copies, one in the data folder and one in the file asked for. A failed write is
// only logged, so the game goes on; lastKept_ then has an empty file, by which SaveNow notices.
void GameRecorder::Keep(const std::string& result) {
    RecordedEnd end = Describe(result);
    // A game that came to its end also says how, so that playing it back can tell whether it
    // ended the same.
    host::Replay copy = Ended(result);
    copy.Set("score", std::to_string(end.score));
    copy.Set("moves-made", std::to_string(end.movesMade));
    copy.Set("state", end.state);
    std::string error;
    if (!dataDir_.empty()) {
        end.file = KeepRecording(dataDir_, end.level, copy, error);
        if (end.file.empty()) host::Log::Warning(error);
    }
    if (!recordFile_.empty()) {
        if (WriteRecording(recordFile_, copy, error)) {
            // When both copies are written, the file asked for is the one reported.
            end.file = recordFile_;
        } else {
            host::Log::Warning(error);
        }
    }
    if (!end.file.empty()) host::Log::Info("game recorded in " + end.file.string());
    lastKept_ = end;
    // Cleared last, as Describe and Ended still need the level. After this, AfterStep looks for
    // the next level to start.
    playing_ = 0;
}

// An empty path with error untouched means there was nothing to save; a failed write also fills
// error. Any result other than "closed" is treated as a fault, is written even outside a level,
// and leaves the level in play.
std::filesystem::path GameRecorder::SaveNow(const std::string& result, std::string& error) {
    // Only a level in play is a game worth keeping when the window closes.
    if (result == "closed" && !playing_) return {};
    if (result == "closed") {
        Keep(result);
        if (!lastKept_ || lastKept_->file.empty()) {
            error = "the recording could not be written";
            return {};
        }
        return lastKept_->file;
    }
    // A fault: next to the log, named by when it happened.
    const std::filesystem::path file = FaultFile(result);
    if (!WriteRecording(file, Ended(result), error)) return {};
    return file;
}

host::Replay GameRecorder::Ended(const std::string& result) const {
    // A copy, because recording goes on afterwards. A later game of the same run thus carries the
    // events from the run's beginning, and level-start tells where its own level begins.
    host::Replay copy = replay_;
    copy.Set("level", std::to_string(playing_));
    copy.Set("level-start", std::to_string(levelStart_));
    copy.Set("result", result);
    // The number of steps run so far, which tells a replay where to stop.
    copy.end = frame_;
    return copy;
}

std::filesystem::path GameRecorder::FaultFile(const std::string& what) const {
    std::error_code ec;
    const std::filesystem::path folder =
        dataDir_.empty() ? std::filesystem::temp_directory_path(ec) : dataDir_;
    return folder / ("match3-" + what + "-" + std::to_string(clock_.UtcNow().ticks) + ".replay");
}

GameReplayer::GameReplayer(const host::Replay& replay, const GameSetup& setup)
    : replay_(replay),
      clock_(host::DateTime{setup.clockTicks, host::DateTimeKind::Utc}, setup.clockOffset) {}

bool GameReplayer::BeforeStep(host::Input& input, host::Scene& scene, float& delta,
                              std::string& error) {
    const std::vector<host::ReplayEvent>& events = replay_.events;
    // next_ is kept between calls, so an event is passed once, in the order it was recorded. The
    // <= takes in all events due by this frame, including several with the same number.
    for (; next_ < events.size() && events[next_].frame <= frame_; ++next_) {
        const host::ReplayEvent& e = events[next_];
        switch (e.kind) {
            case host::ReplayEvent::Kind::Delta:
                delta_ = e.delta;
                break;
            case host::ReplayEvent::Kind::InputState:
                host::ApplyInputState(input, e.input);
                break;
            case host::ReplayEvent::Kind::Clock:
                clock_.SetUtcNow({e.ticks, host::DateTimeKind::Utc});
                break;
            case host::ReplayEvent::Kind::Action: {
                // Handled before the session is looked up, because a pause can come before there
                // is a game.
                if (e.action.starts_with(kPauseAction)) {
                    host::AppEvents::Get().NotifyPause(e.action.ends_with(" 1"));
                    break;
                }
                SessionAssistant* session = SessionAssistant::main;
                if (!session) {
                    error = "frame " + std::to_string(e.frame) + ": '" + e.action +
                            "' comes before there is a game to act on";
                    return false;
                }
                if (!actions_.Apply(e.action, *session, scene, error)) {
                    // The action's own message gets the frame in front, so that the place in the
                    // recording can be found.
                    error = "frame " + std::to_string(e.frame) + ": " + error;
                    return false;
                }
                break;
            }
        }
    }
    // The recorder writes a length only when it changes, so the last one stays in force until the
    // next Delta event. On a failure above, delta is left as the caller passed it.
    delta = delta_;
    return true;
}

void GameReplayer::AfterStep() {
    // In step with the recorder: it advances its clock first and stamps a correction with the next
    // frame, so here the correction is applied by the next BeforeStep, on top of this advance.
    clock_.Advance(delta_);
    ++frame_;
}

}  // namespace app
