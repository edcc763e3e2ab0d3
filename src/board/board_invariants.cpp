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
    // Checked every frame of every report play: a sorted copy in a buffer kept between calls
    // finds no repeat without a tree of the chips; only a list with one walks it again to
    // name each repeat in its order.
    static thread_local std::vector<const Chip*> sorted;
    sorted.assign(list.begin(), list.end());
    std::sort(sorted.begin(), sorted.end());
    const bool repeats = std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
    std::set<const Chip*> seen;
    for (const Chip* chip : list) {
        if (repeats && !seen.insert(chip).second)
            faults.push_back(Describe(chip) + " is in " + name + " twice");
        if ((chip->*flag)() != listedWhen)
            faults.push_back(Describe(chip) + " is in " + name + " but its flag says otherwise");
    }
}

// Every chip bound to two cells, and every cell whose chip names another, in the board's
// order.
void CheckBindings(std::vector<std::string>& faults) {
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
}

}  // namespace

std::vector<std::string> BoardInvariants::Check() {
    std::vector<std::string> faults;
    // A chip names one cell as its own, so while every cell's chip names that cell no chip
    // can be in two: the map of bindings is built only to describe a fault found.
    const bool consistent = std::all_of(Slot::all.begin(), Slot::all.end(), [](const Slot* cell) {
        const Chip* chip = cell->chip();
        return !chip || chip->slot.get() == cell;
    });
    if (!consistent) CheckBindings(faults);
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
