#pragma once

#include "host/input.hpp"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace host {

/// One thing that happened between two steps of a recorded game. `frame` is the number of
/// the step it comes before (the first step is 0); events of one frame keep their order.
struct ReplayEvent {
    enum class Kind {
        /// Every step from here on advances the game by `delta` seconds.
        Delta,
        /// The pointer, touch and key state the step sees (its edges included).
        InputState,
        /// The wall clock reads `ticks` from here on (it had drifted from game time).
        Clock,
        /// A move of a player that is not a person (a bot's swap, a booster it uses): the
        /// words of `action`, which the game reads.
        Action,
    };

    std::uint64_t frame = 0;
    Kind kind = Kind::Action;
    float delta = 0.0f;
    Input input;  ///< its pointerOverWidget is never recorded: the interface works it out
    std::int64_t ticks = 0;
    std::string action;
    /// The 1-based line of the text it was read from (0 when not read from text); not part of
    /// what the event is.
    int line = 0;

    bool operator==(const ReplayEvent& other) const;
};

/// A game recorded as its inputs: how it was set up (the header's named values and the files
/// it started from), what happened before each step, and the step it ended at. Text form:
///
///     match3-replay 2
///     seed 12345
///     level 5
///     file save.kv
///     data match3-key-value 1
///     end-file
///     events
///     0 delta 0.0166666675
///     0 input MX MY HELD DOWN UP WHEEL BACK W H MOBILE TOUCHES [ID PHASE X Y DX DY]...
///     30 action swap 3 4 4 4
///     612 clock 638712345678900000
///     end 900
///
/// A data line holds one line of its file with backslash, control and non-ASCII bytes
/// escaped (\\, \xNN); lines starting with # are comments.
struct Replay {
    /// The newest form this build reads and writes; an older or newer one is refused.
    static constexpr int kVersion = 2;
    /// No recording of a real game comes near this; a bigger text is not read at all.
    static constexpr std::size_t kMaxTextBytes = 64u << 20;

    std::vector<std::pair<std::string, std::string>> header;
    std::map<std::string, std::string, std::less<>> files;
    std::vector<ReplayEvent> events;
    /// The step the game ended before: playing back runs steps 0 to end - 1.
    std::uint64_t end = 0;

    /// The header's value for `key`; empty when it has none.
    std::string Get(std::string_view key) const;
    /// The 1-based line of the text that `key` stood on (0 when not read from text).
    int LineOf(std::string_view key) const;
    /// Sets `key` (replacing its value when it has one).
    void Set(std::string key, std::string value);

    std::string ToText() const;
    /// Reads the text form; on a fault returns nothing and sets `error` to "line N: what".
    static std::optional<Replay> Parse(std::string_view text, std::string& error);

  private:
    std::vector<std::pair<std::string, int>> lines_;
};

/// The line of `input` as the text form writes it after "FRAME input ".
std::string InputStateText(const Input& input);
/// Whether two states differ in anything a recording holds (pointerOverWidget aside).
bool SameInputState(const Input& a, const Input& b);
/// Copies what a recording holds of `from` into `to`, leaving its pointerOverWidget.
void ApplyInputState(Input& to, const Input& from);

}  // namespace host
