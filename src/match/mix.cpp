/*
 * Combines two chips through the session's mix table. The lookup accepts the kinds in either
 * order, but the row's first kind decides which chip is the target and runs the operation. The
 * target moves into the slot of `b`, the other chip is hidden, and the target's components are
 * offered the function until one accepts it.
 */
#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "match/mix_operations.hpp"
#include "session/session_assistant.hpp"

namespace Zarvo {

bool SessionAssistant::Mix::Compare(std::string_view x, std::string_view y) const {
    return (pair.a == x && pair.b == y) || (pair.a == y && pair.b == x);
}

const SessionAssistant::Mix* SessionAssistant::Mix::FindMix(std::string_view x,
                                                            std::string_view y) {
    if (!SessionAssistant::main) return nullptr;
    for (const Mix& row : SessionAssistant::main->mixes) {
        if (row.Compare(x, y)) return &row;
    }
    return nullptr;
}

bool SessionAssistant::Mix::ContainsThisMix(std::string_view x, std::string_view y) {
    return FindMix(x, y) != nullptr;
}

void SessionAssistant::MixChips(Chip* a, Chip* b) {
    if (!a || !b || a == b) return;
    const Mix* mix = Mix::FindMix(a->chipType, b->chipType);
    if (!mix) return;
    // Copied: the operation may change the table's owner.
    const std::string function = mix->function;
    Chip* target = nullptr;
    // `b` is tested first, so it becomes the target when both chips are of the same kind.
    if (b->chipType == mix->pair.a) {
        target = b;
    } else if (a->chipType == mix->pair.a) {
        target = a;
    } else {
        host::Log::Error("It can't be mixed, because there is no target chip");
        return;
    }
    Chip* secondary = target == a ? b : a;

    if (Slot* cell = b->slot.get()) cell->SetChip(target);
    if (!secondary->destroying) secondary->HideChip(false);
    // A jam type the target already has wins over the secondary's.
    if (target->jamType.empty()) target->jamType = secondary->jamType;

    for (const auto& component : target->node().components()) {
        auto* operations = dynamic_cast<IMixOperations*>(component.get());
        if (operations && operations->InvokeMix(function, secondary)) return;
    }
}

}  // namespace Zarvo
