#include "chips/jam.hpp"

#include "board/slot.hpp"
#include "chips/blocker_stats.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "services/audio_assistant.hpp"
#include "services/content_assistant.hpp"

#include <string>

namespace Zarvo {

std::string Jam::GetType(const Slot* slot) {
    if (!slot) return "";
    const Jam* jam = slot->jam.get();
    return jam ? jam->type : "";
}

void Jam::JamIt(Slot* slot, const std::string& type) {
    if (!slot || type.empty()) return;
    if (Jam* current = slot->jam.get()) {
        if (current->type == type) return;
        current->node().Destroy();
        slot->jam = nullptr;
    }
    AddNew(slot, type);
}

void Jam::AddNew(Slot* slot, const std::string& type) {
    if (!slot || !ContentAssistant::main) return;
    Jam* jam = ContentAssistant::main->GetItem<Jam>("Jam");
    if (!jam) return;
    jam->type = type;
    jam->node().SetParent(&slot->node(), false);
    jam->node().localPosition = host::Vector3::zero();
    jam->node().name = "Jam_" + std::to_string(slot->x()) + "x" + std::to_string(slot->y());
    slot->jam = jam;
    // Jam laid while the board is built is where the level starts; later jam has spread.
    if (!BlockerStats::Placed("Jam")) BlockerStats::Cleared("Jam");
}

void Jam::Start() {
    // The kind is known only once AddNew has set it, after the object woke.
    if (type == "Jam A" && !jamAsprite.empty()) {
        if (auto* sr = node().GetComponentInChildren<host::SpriteRenderer>())
            sr->sprite = jamAsprite;
    }
    AudioAssistant::Shot("WeedCreate");
}

}  // namespace Zarvo
