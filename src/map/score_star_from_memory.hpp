#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

#include <cstdint>
#include <string>

namespace host {
class SpriteRenderer;
class UIImage;
}  // namespace host

namespace Zarvo {

/// The stars a level's best score has earned, as one picture of one, two or three stars,
/// on an interface image or a sprite (either may be missing); nothing at no star.
class ScoreStarFromMemory : public host::Component {
  public:
    host::Weak<host::UIImage> image;
    host::Weak<host::SpriteRenderer> srenderer;
    std::string oneStar;
    std::string twoStar;
    std::string threeStar;
    std::int32_t level = 0;

    /// 0 to 3: one star for each threshold of the level the best score reaches. A score on
    /// a threshold earns its star, as it did at the level's end. 0 for a level that does
    /// not exist.
    static int HowManyStars(std::int32_t level);
    int HowManyStars() const { return HowManyStars(level); }
    /// Shows the picture of the stars earned now.
    void Resresh();

    void OnEnable() override { Resresh(); }
};

}  // namespace Zarvo
