#pragma once

#include <cstdint>
#include <string>

namespace Zarvo {
class LevelProfile;
}

namespace app {

/// The words the plain screens show about a level, until the phrase files take over.
class LevelTexts {
  public:
    /// "4 250": digits grouped by threes with a space; a minus sign kept.
    static std::string Number(std::int64_t value);
    /// What the level asks for, e.g. "Clear all the jelly" or "Score 1 500 points".
    static std::string Target(const Zarvo::LevelProfile& level);
    /// The limit, e.g. "in 25 moves" or "in 1:30".
    static std::string Limit(const Zarvo::LevelProfile& level);
    /// The caption over the limit counter: "Moves" or "Time".
    static std::string LimitCaption(const Zarvo::LevelProfile& level);
    /// 0 to 3: one star per threshold `score` reaches.
    static int Stars(const Zarvo::LevelProfile& level, std::int32_t score);
};

}  // namespace app
