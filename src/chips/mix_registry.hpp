#pragma once

#include <string_view>
#include <utility>

namespace Zarvo {

class Chip;

/// A fixed table from combination operation name to the member function of a logic component
/// that runs it. Owners declare theirs as a static constexpr array; a name the table lacks
/// runs nothing.
template <class Owner>
struct MixRegistry {
    using Operation = void (Owner::*)(Chip* secondary);
    struct Entry {
        std::string_view name;
        Operation operation;
    };

    /// Runs the operation `name` on `owner` with `secondary`; false when the table has none.
    template <class Table>
    static bool Invoke(const Table& table, Owner& owner, std::string_view name, Chip* secondary) {
        for (const Entry& entry : table) {
            if (entry.name != name) continue;
            (owner.*entry.operation)(secondary);
            return true;
        }
        return false;
    }
};

}  // namespace Zarvo
