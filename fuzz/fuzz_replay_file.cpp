// A recorded play, as `play --replay FILE` reads it.
#if __has_include("host/replay.hpp")
#include "host/replay.hpp"
#else
#include "host/input_event.hpp"
#endif

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    // What reads must also write.
    if (const auto replay = host::Replay::Parse(text, error)) replay->ToText();
    return 0;
}
