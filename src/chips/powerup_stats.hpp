#pragma once

#include "host/node.hpp"
#include "host/weak.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace Zarvo {

/// What the power-ups did during a play: how many of each kind appeared while the session
/// was playing (the level's own authored power-ups are not counted) and how many
/// combinations ran. Counts belong to one board: they start afresh when a new board folder
/// (`Slot::folder`) appears, and outlive the board's removal so a finished play can still
/// be reported.
class PowerupStats {
  public:
    PowerupStats() = delete;

    /// One power-up of chip type `kind` was created.
    static void Created(std::string_view kind);
    /// One combination operation ran.
    static void Mixed();
    /// Forgets every count.
    static void Reset();

    static std::int32_t CreatedCount(std::string_view kind);

    /// One JSON object, kinds in name order, then the combinations:
    /// {"CrossBomb": 1, "SimpleBomb": 2, "mixes": 1}.
    static std::string ToJson();

  private:
    static void Sync();

    static inline std::map<std::string, std::int32_t, std::less<>> created_;
    static inline std::int32_t mixes_ = 0;
    static inline host::Weak<host::Node> board_;
};

}  // namespace Zarvo
