#include "board/board_invariants.hpp"

#include "board/slot.hpp"
#include "chips/chip.hpp"
#include "host/node.hpp"

#include <algorithm>
#include <map>
#include <set>

namespace Zarvo {

namespace {

std::string Describe(const Chip* chip) {
    return "chip " + chip->node().name + " (" + chip->chipType + ")";
}

std::string Describe(const Slot* cell) {
    return "cell (" + std::to_string(cell->x()) + ", " + std::to_string(cell->y()) + ")";
}

// A list that must hold each chip once, and exactly the chips whose flag says so.
void CheckList(const std::vector<Chip*>& list, const char* name, bool (Chip::*flag)() const,
               bool listedWhen, std::vector<std::string>& faults) {
    std::set<const Chip*> seen;
    for (const Chip* chip : list) {
        if (!seen.insert(chip).second)
            faults.push_back(Describe(chip) + " is in " + name + " twice");
        if ((chip->*flag)() != listedWhen)
            faults.push_back(Describe(chip) + " is in " + name + " but its flag says otherwise");
    }
}

}  // namespace

std::vector<std::string> BoardInvariants::Check() {
    std::vector<std::string> faults;
    std::map<const Chip*, const Slot*> boundTo;
    for (const Slot* cell : Slot::all) {
        const Chip* chip = cell->chip();
        if (!chip) continue;
        const auto [at, fresh] = boundTo.emplace(chip, cell);
        if (!fresh)
            faults.push_back(Describe(chip) + " is bound to " + Describe(at->second) + " and to " +
                             Describe(cell));
        if (chip->slot.get() != cell)
            faults.push_back(Describe(cell) + " holds " + Describe(chip) + ", which names " +
                             (chip->slot ? Describe(chip->slot.get()) : std::string("no cell")) +
                             " as its own");
    }
    CheckList(Chip::busyList, "busyList", &Chip::busy, true, faults);
    CheckList(Chip::gravityBlockers, "gravityBlockers", &Chip::gravity, false, faults);
    return faults;
}

std::vector<std::string> BoardInvariants::CheckAtRest() {
    std::vector<std::string> faults = Check();
    for (const Chip* chip : Chip::busyList)
        faults.push_back(Describe(chip) + " is still busy on a board at rest");
    for (const Chip* chip : Chip::gravityBlockers)
        faults.push_back(Describe(chip) + " still holds gravity on a board at rest");
    return faults;
}

}  // namespace Zarvo
