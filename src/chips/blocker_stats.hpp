#pragma once

#include "host/node.hpp"
#include "host/weak.hpp"

#include <map>
#include <string>
#include <string_view>

namespace Zarvo {

/// How many blockers of each kind a board started with and how many were cleared, fed by
/// the blockers themselves. Counts belong to one board: they start afresh when a new board
/// folder (`Slot::folder`) appears, and outlive the board's removal so a finished play can
/// still be reported.
class BlockerStats {
  public:
    struct Count {
        int start = 0;
        /// Broken blockers; for "Jam", the cells the jam spread to.
        int cleared = 0;

        friend bool operator==(const Count&, const Count&) = default;
    };

    /// A blocker of `kind` put on the board. While the board is being built (the session
    /// is not playing) it counts towards `start`, and the call answers true; later
    /// placements (grown weed, spread jam) count nothing here and answer false.
    static bool Placed(std::string_view kind);
    /// One blocker of `kind` broken (or, for jam, one cell newly covered during play).
    static void Cleared(std::string_view kind);

    /// The counts by kind, only kinds that were placed or cleared.
    static std::map<std::string, Count, std::less<>> Counts();
    /// The counts as one JSON object: {"Block": {"start": 6, "cleared": 4}, ...}; "{}" when
    /// the board had no blockers.
    static std::string ToJson();
    /// Forgets every count.
    static void Reset();

  private:
    static void Sync();

    static std::map<std::string, Count, std::less<>> counts_;
    static host::Weak<host::Node> board_;
};

}  // namespace Zarvo
