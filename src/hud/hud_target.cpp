/*
 * Turns the level's target into one number of what remains. The kind of target picks the source:
 * components found in the scene, the shared slot list, or session counters set against the level's
 * figures. Nothing is cached, so each call counts afresh.
 */
#include "hud/hud_target.hpp"

#include "board/slot.hpp"
#include "chips/block.hpp"
#include "chips/jelly.hpp"
#include "chips/sugar_chip.hpp"
#include "grid/level_profile.hpp"
#include "host/scene.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>

namespace Zarvo {

int HudTarget::Left(const host::Scene& scene, const LevelProfile& level,
                    const SessionAssistant& session) {
    switch (level.target) {
        case FieldTarget::Jelly:
            return static_cast<int>(scene.FindAll<Jelly>().size());
        case FieldTarget::Block:
            return static_cast<int>(scene.FindAll<Block>().size());
        case FieldTarget::SugarDrop: {
            // Done only when the level is: enough brought down and none left on the board.
            const int toBring = level.targetSugarDropsCount - session.targetSugarDropsCount;
            const int onBoard = static_cast<int>(scene.FindAll<SugarChip>().size());
            // With 5 to bring and 3 brought, 1 on the board gives 2; with 5 brought and that 1
            // still there, it gives 1.
            return std::max({0, toBring, onBoard});
        }
        case FieldTarget::Jam:
            return static_cast<int>(std::count_if(Slot::all.begin(), Slot::all.end(),
                                                  [](const Slot* s) { return !s->jam; }));
        case FieldTarget::Color:
            return 0;
        case FieldTarget::None:
            break;
    }
    return session.score >= level.firstStarScore ? 0 : level.firstStarScore;
}

}  // namespace Zarvo
