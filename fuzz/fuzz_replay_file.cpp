// A recorded game, as `play --replay FILE` reads it.
#include "host/replay.hpp"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto replay = host::Replay::Parse(text, error);
    if (!replay) return 0;
    // What reads must write, and read back the same: a kept recording plays what was kept.
    const auto again = host::Replay::Parse(replay->ToText(), error);
    if (!again || again->header != replay->header || again->files != replay->files ||
        !(again->events == replay->events) || again->end != replay->end)
        __builtin_trap();
    return 0;
}
