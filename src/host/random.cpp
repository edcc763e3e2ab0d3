/*
 * Steps a 64-bit state by multiply and add in NextUInt and scrambles the state from before the
 * step into 32 bits. Range and Value draw from that single stream, so an added or dropped draw
 * shifts the later ones.
 */
#include "host/random.hpp"

namespace host {

void Random::Seed(std::uint64_t seed) {
    state_ = 0;
    inc_ = (seed << 1u) | 1u;
    NextUInt();
    state_ += 0x853c49e6748fea9bULL ^ seed;
    NextUInt();
}

std::uint32_t Random::NextUInt() {
    const std::uint64_t old = state_;
    state_ = old * 6364136223846793005ULL + inc_;
    const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<std::uint32_t>(old >> 59u);
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

std::int32_t Random::Range(std::int32_t lo, std::int32_t hi) {
    if (hi <= lo) return lo;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(hi) - lo);
    // Rejection keeps every value equally likely whatever the span.
    const std::uint32_t threshold = (0u - span) % span;
    // For a span of 6 the threshold is 4: draws 0 to 3 are redrawn, leaving 4294967292 values, an
    // exact multiple of 6.
    std::uint32_t r = NextUInt();
    while (r < threshold)
        r = NextUInt();
    return static_cast<std::int32_t>(static_cast<std::int64_t>(lo) + r % span);
}

float Random::Value() {
    constexpr float kMax = static_cast<float>((1u << 24) - 1u);
    return static_cast<float>(NextUInt() >> 8) / kMax;
}

}  // namespace host
