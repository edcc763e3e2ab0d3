#pragma once

#include "host/component.hpp"

#include <string>

namespace Zarvo {

class Slot;

/// A sticky cover on a cell that destroyed chips carry into the cells cleared with them.
/// Lives in the cell's `jam` place, as a child of the cell.
class Jam : public host::Component {
  public:
    /// The jam kind; "" means no jam.
    std::string type;
    /// Sprite shown instead of the template's for kind "Jam A".
    std::string jamAsprite;
    std::string crush_effect;

    /// The kind of the cell's jam; "" when the cell is missing or has none.
    static std::string GetType(const Slot* slot);
    /// Puts jam of kind `type` on the cell, replacing jam of another kind. Nothing for a
    /// missing cell, an empty kind, or jam of that kind already there.
    static void JamIt(Slot* slot, const std::string& type);
    /// A new jam object from the content pool item "Jam" on the cell; nothing when the pool
    /// has no such item.
    static void AddNew(Slot* slot, const std::string& type);

    void Start() override;
};

}  // namespace Zarvo
