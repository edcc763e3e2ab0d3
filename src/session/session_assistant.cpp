/*
 * Holds the state of one play of a level and starts the Routines that run it. Awake publishes the
 * instance as `main`, on which the static Reset works. Reset comes first, since StartSession
 * relies on its cleared flags and loaded limit, and StartSession needs the board already built
 * because it counts what lies on it. The Routines then share the fields here: CanIWait tells them
 * whether chips are at rest, and the ids from GetMovementID let BoardSettled tell a pause from the
 * end of a cascade.
 */
#include "session/session_assistant.hpp"

#include "chips/block.hpp"
#include "chips/chip.hpp"
#include "chips/jelly.hpp"
#include "grid/portable_sort.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "services/ad_mob_ui_manager.hpp"
#include "services/debug_panel.hpp"
#include "ui/game_camera.hpp"
#include "ui/ui_assistant.hpp"

#include <algorithm>

namespace Zarvo {

SessionAssistant* SessionAssistant::main = nullptr;

void SessionAssistant::Awake() {
    main = this;
    if (host::Node* admob = scene().Find("Admob")) Admob = admob->GetComponent<AdMobUIManager>();
    // Unstable on purpose: rows of equal priority have no defined order.
    Utils::PortableSort(
        combinations.begin(), combinations.end(),
        [](const Combinations& a, const Combinations& b) { return a.priority < b.priority; });
}

void SessionAssistant::OnDestroy() {
    // The test matters when a newer instance has already taken over `main`: destroying the older
    // one must not unregister it.
    if (main == this) main = nullptr;
}

void SessionAssistant::Update() {
    DebugPanel::Log("Busy", "Session", static_cast<std::int32_t>(Chip::busyList.size()));
    DebugPanel::Log("Can I Wait", "Session", CanIWait());
}

void SessionAssistant::Reset() {
    SessionAssistant* s = main;
    if (!s) return;
    // The level has one limit, loaded as both moves and seconds: 30 gives 30 moves and 30.0 s.
    // StartSession starts the Routine for just one of them.
    const std::int32_t limit = LevelProfile::main ? LevelProfile::main->limit : 0;
    s->stars = 0;
    s->eventCount = 0;
    s->matchCount = 0;
    s->lastMovementId = 0;
    s->analysedMovementId = 0;
    s->swapEvent = 0;
    s->score = 0;
    s->firstChipGeneration = true;
    s->isPlaying = false;
    s->movesCount = limit;
    s->timeLeft = static_cast<float>(limit);
    s->countOfEachTargetCount.fill(0);
    s->creatingSugarTask = 0;
    s->reachedTheTarget = false;
    s->outOfLimit = false;
    s->targetRoutineIsOver = false;
    s->limitationRoutineIsOver = false;
    s->iteraction = true;
    s->swaping = false;
}

void SessionAssistant::StartSession(FieldTarget sessionType, Limitation limitationType) {
    // Comes first so that no loop of an earlier play runs beside the ones started below on the
    // same counters.
    StopAllRoutines();
    // --- session ---
    if (GameCamera::main) GameCamera::main->Park();
    isPlaying = true;
    bonusBombs = 0;
    blockCountTotal = static_cast<std::int32_t>(scene().FindAll<Block>().size());
    if (limitationType == Limitation::Time) {
        StartRoutine(TimeLimitation());
    } else {
        StartRoutine(MovesLimitation());
    }
    // --- end session ---
    const LevelProfile* level = LevelProfile::main.get();
    switch (sessionType) {
        case FieldTarget::Jelly:
            jellyCountTotal = static_cast<std::int32_t>(scene().FindAll<Jelly>().size());
            break;
        case FieldTarget::Color:
            if (level) {
                for (std::size_t i = 0; i < colorMask.size(); ++i) {
                    // With colorMask[0] = 3, the level's count for colour 0 lands in counter 3. A
                    // negative mask value turns into a huge index here, so the range test skips it
                    // too.
                    const auto real = static_cast<std::size_t>(colorMask[i]);
                    if (real < countOfEachTargetCount.size())
                        countOfEachTargetCount[real] = level->countOfEachTargetCount[i];
                }
            }
            break;
        case FieldTarget::SugarDrop:
            targetSugarDropsCount = 0;
            creatingSugarDropsCount = level ? level->targetSugarDropsCount : 0;
            break;
        default:
            break;
    }
    // --- session ---
    if (std::function<bool()> success = SuccessTest(sessionType))
        StartRoutine(TargetSession(std::move(success), {}));
    StartRoutine(BaseSession());
    StartRoutine(ShowingHintRoutine());
    StartRoutine(ShuffleRoutine());
    StartRoutine(FindingSolutionsRoutine());
    // --- end session ---
    // --- blockers ---
    StartRoutine(IllnessRoutine());
    // --- end blockers ---
    // --- session ---
    if (GameCamera::main) GameCamera::main->ShowField();
    // --- end session ---
    if (UIAssistant::main) UIAssistant::main->ShowPage("Field");
}

bool SessionAssistant::CanIWait() const {
    return isPlaying && Chip::busyList.empty();
}

// If a chip has drawn id 7 while the last analysis noted 6, the board is not settled even with no
// chip busy, because that landing may still make a match.
bool SessionAssistant::BoardSettled() const {
    return CanIWait() && analysedMovementId == lastMovementId;
}

void SessionAssistant::EventCounter() {
    eventCount += 1;
}

std::int32_t SessionAssistant::GetMovementID() {
    lastMovementId += 1;
    return lastMovementId;
}

float SessionAssistant::GetResource() const {
    const LevelProfile* level = LevelProfile::main.get();
    // Also keeps the divisions below from dividing by zero. With a limit of 30 and 12 moves left
    // the result is 0.4.
    if (!level || level->limit <= 0) return 0.0f;
    switch (level->limitation) {
        case Limitation::Time:
            return timeLeft / static_cast<float>(level->limit);
        case Limitation::Moves:
            return static_cast<float>(movesCount) / static_cast<float>(level->limit);
    }
    return 1.0f;
}

}  // namespace Zarvo
