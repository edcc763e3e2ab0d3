#pragma once

#include "grid/level_profile.hpp"
#include "host/component.hpp"

#include <cstdint>
#include <map>
#include <memory>

namespace Zarvo {

/// One authored level in the scene. When it wakes it registers its profile under its
/// position among its siblings (first = level 1) and removes its own object; the profile
/// lives on in `all` for the whole run.
class Level : public host::Component {
  public:
    /// Registered profiles by level number; the first registration of a number wins.
    static std::map<std::int32_t, std::shared_ptr<LevelProfile>> all;
    /// Inside the authoring tool level objects stay in the scene.
    static bool authoring;

    /// Without a profile (a level file that could not be read) the level keeps its place in
    /// the list but registers nothing.
    explicit Level(std::shared_ptr<LevelProfile> p = nullptr) : profile(std::move(p)) {}

    std::shared_ptr<LevelProfile> profile;

    /// The player picked level `key` on the map: nothing while a panel animates or when no
    /// such level is registered; otherwise it becomes LevelProfile::main and the page
    /// "LevelSelectedPopup" shows, or "NotEnoughLifes" when the player has no life left.
    static void LoadLevel(std::int32_t key);
    /// Forgets every registered level and the level being played (a new run).
    static void ResetRegistry();

    void Awake() override;
};

}  // namespace Zarvo
