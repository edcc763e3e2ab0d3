#pragma once

#include <cstdint>

namespace host {

/// The game's one source of chance: a seeded PCG32 generator with draws defined here, not by
/// the standard library, so the same seed gives the same game on every compiler.
class Random {
  public:
    explicit Random(std::uint64_t seed = 0) { Seed(seed); }

    void Seed(std::uint64_t seed);

    /// Uniform integer in [lo, hi); a range that is empty or reversed gives `lo`.
    std::int32_t Range(std::int32_t lo, std::int32_t hi);

    /// Uniform float in [lo, hi], both ends included.
    float Range(float lo, float hi) { return lo + (hi - lo) * Value(); }

    /// Uniform float in [0, 1], both ends included.
    float Value();

    std::uint32_t NextUInt();

    /// Where the generator stands: two generators that will draw the same numbers from here
    /// on have the same fingerprint (recordings compare games by it).
    std::uint64_t Fingerprint() const { return state_ ^ (inc_ * 0x9e3779b97f4a7c15u); }

  private:
    std::uint64_t state_ = 0;
    std::uint64_t inc_ = 0;
};

}  // namespace host
