// How useful destroying a chip would be for the level's target: read by the match engine
// to prefer one match over another and by the ladybird to pick where it lands.
#include "board/slot.hpp"
#include "board/slot_gravity.hpp"
#include "chips/chip.hpp"
#include "chips/i_block.hpp"
#include "chips/jelly.hpp"
#include "grid/level_profile.hpp"
#include "grid/utils.hpp"
#include "session/session_assistant.hpp"

namespace Zarvo {

namespace {

using Utils::Side;

std::int32_t BlockedNeighbours(const Slot& cell) {
    std::int32_t n = 0;
    for (Side side : Utils::Utils::straightSides) {
        if (const Slot* near = Slot::GetSlot(cell.coord + side); near && near->block) ++n;
    }
    return n;
}

// The sugar drops stacked upstream of `cell`, counted until the first empty cell.
std::int32_t SugarAbove(const Slot& cell) {
    std::int32_t count = 0;
    const Slot* c = &cell;
    // Gravity loops are not forbidden in level data; a walk never needs more steps than cells.
    for (std::size_t step = 0; step <= Slot::all.size() && c->slotGravity; ++step) {
        const Slot* next = (*c)[c->slotGravity->fallingDirection];
        if (!next || !next->chip()) break;
        if (next->chip()->chipType == "Sugar") ++count;
        c = next;
    }
    return count;
}

bool LeadsToExit(const Slot& cell) {
    const Slot* c = &cell;
    for (std::size_t step = 0; step <= Slot::all.size() && c; ++step) {
        if (c->sugarDropSlot) return true;
        c = c->slotGravity ? (*c)[c->slotGravity->gravityDirection] : nullptr;
    }
    return false;
}

}  // namespace

std::int32_t Chip::GetPotencial() {
    const FieldTarget target = LevelProfile::main ? LevelProfile::main->target : FieldTarget::None;
    const auto value = static_cast<std::int32_t>(target);
    if (target == FieldTarget::Jam || value < 0 || value > 4) return 1;

    std::vector<Chip*> dangered;
    GetDangeredChips(dangered);
    std::int32_t result = 1;
    const SessionAssistant* session = SessionAssistant::main;
    for (const Chip* d : dangered) {
        const Slot* cell = d->slot.get();
        switch (target) {
            case FieldTarget::None:
                result += GetPotencial(0);
                if (cell) result += 10 * BlockedNeighbours(*cell);
                break;
            case FieldTarget::Jelly:
                if (cell && cell->jelly) result += 100;
                if (cell) result += 5 * BlockedNeighbours(*cell);
                break;
            case FieldTarget::Block:
                if (cell) result += 10 * BlockedNeighbours(*cell);
                break;
            case FieldTarget::Color:
                if (d->IsColored() && session &&
                    session->countOfEachTargetCount[static_cast<std::size_t>(d->id)] > 0)
                    result += 10;
                break;
            case FieldTarget::SugarDrop: {
                if (d->chipType == "Sugar" || !cell) break;
                const std::int32_t drops = SugarAbove(*cell);
                if (drops > 0) {
                    result += 10 * drops;
                    if (LeadsToExit(*cell)) result += 100;
                }
                break;
            }
            default:
                break;
        }
    }
    return result;
}

}  // namespace Zarvo
