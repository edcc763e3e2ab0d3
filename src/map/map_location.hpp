#pragma once

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/weak.hpp"
#include "map/map_chapters.hpp"

#include <string>
#include <vector>

namespace host {
class Node;
class Scene;
}  // namespace host

namespace Zarvo {

class LevelMap;

/// What a chapter of the map is made from: its authored data and the stepping stones of the
/// path over it, worked out once for the whole map so the path runs on across the joins.
struct MapLocationTemplate {
    MapChapter chapter;
    /// Centres of the path's stones, design pixels in the chapter's own coordinates.
    std::vector<host::Vector2> pathStones;

    int GetLevelCount() const { return static_cast<int>(chapter.buttons.size()); }
};

/// One chapter of the map while it is near the screen: its ground, scenery, path and the
/// anchors of its level buttons, between the connectors at its bottom and top edges. It
/// makes its neighbours as their connectors come into view and goes once both of its own
/// are off the same side of the screen.
class MapLocation : public host::Component {
  public:
    host::Weak<host::Node> nextLocationConnector;
    host::Weak<host::Node> previousLocationConnector;
    /// Index of the chapter, from 0 at the bottom.
    int number = 0;
    host::Weak<MapLocation> nextLocation;
    host::Weak<MapLocation> previousLocation;
    host::Weak<LevelMap> map;
    /// The chapter's extent in world units, from its own origin.
    host::Vector2 mapRect;
    /// The picture behind the board for levels of this chapter.
    std::string background;

    /// Builds an instance of `source` (inactive) in `scene`: `number` and `map` set, its
    /// sign written in the player's language.
    static host::Node* Build(host::Scene& scene, const MapLocationTemplate& source, int number,
                             LevelMap* map);

    /// The anchors under its "Buttons" node.
    int GetLevelCount() const;
    /// Makes `background` the board's, and tells every screen-resize listener.
    void ApplyBackground() const;
    /// A level button from the content pool on each anchor, for as many levels as exist.
    void CreateButtons();
    /// After the map moved: goes when wholly off screen, else makes the neighbour whose
    /// connector came into view.
    void OnPositionChanged();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
};

}  // namespace Zarvo
