#pragma once

#include "host/render.hpp"

#include <cstdint>
#include <string>

namespace host {
class Node;
}

namespace Zarvo {
class LevelProfile;

/// What the pages show about a level, in the player's language.
class LevelTexts {
  public:
    /// "4 250": digits grouped by threes with a space; a minus sign kept.
    static std::string Number(std::int64_t value);
    /// 0 to 3: one star per threshold `score` reaches.
    static int Stars(const LevelProfile& level, std::int32_t score);
    /// Two centred lines on `card`, their top `y` below the card's top: what the selected
    /// level asks for (one phrase per kind of target, the others hidden) and the moves or
    /// time it gives.
    static void AddGoal(host::Node& card, float y, host::Color color);
};

}  // namespace Zarvo
