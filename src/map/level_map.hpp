#pragma once

#include "host/component.hpp"
#include "host/math.hpp"
#include "host/weak.hpp"
#include "localization/i_need_localization.hpp"
#include "map/map_chapters.hpp"
#include "map/map_location.hpp"

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host {
class Camera;
class Node;
class SpriteRenderer;
}  // namespace host

namespace Zarvo {

/// The level map: chapters stacked bottom to top, seen through a camera of its own that the
/// player drags (with inertia) and zooms (pinch or mouse wheel); a tap on a level button
/// opens that level. Only the chapters near the screen exist. It shows while its panel is
/// shown and is taken down when the panel hides. Reached through `main`.
///
/// World units are design pixels / 100; the map is `mapSize` design pixels wide, centred on
/// x = 0, and its chapters stack upwards from y = 0 of the one it opened on.
class LevelMap : public host::Component, public INeedLocalization {
  public:
    /// The sorting layer the map draws on; only its camera shows it.
    static constexpr const char* kLayer = "Map";

    static LevelMap* main;

    /// A picture drawn by the map's camera, on `node`, `order` within the map's layer.
    static host::SpriteRenderer* AddPicture(host::Node& node, const std::string& sprite,
                                            host::Vector2 size, int order);

    float mapSize = 1024.0f;
    host::Weak<host::Camera> mapCamera;
    /// Pixels beyond the screen's top and bottom inside which a connector counts as seen.
    float spawnOffset = 0.0f;
    /// The same as a fraction of the screen's larger side (the designer's value).
    float spawnFraction = 0.1f;
    host::Weak<host::Node> content;
    /// Inertia lost, in pixels per frame, per second of real time.
    float friction = 10.0f;
    /// The chapters, bottom to top.
    std::vector<MapLocationTemplate> locations;
    /// The chapters that exist now, by index.
    std::map<int, host::Weak<MapLocation>> locationsList;
    /// Levels before each chapter.
    std::vector<std::int32_t> locationLevelNumber;
    /// Scroll velocity, screen pixels per frame.
    host::Vector2 inertion;
    bool drag = false;
    std::array<host::Vector2, 2> lastPosition{};
    /// Where (x, y) and when (z, real seconds) the drag began.
    host::Vector3 clickInfo;
    /// The last position of each finger on the screen, by finger id.
    std::map<int, host::Vector2> touches;
    /// The camera's half-height range: the most zoomed in, and the whole map width.
    float camSizeMin = 3.5f;
    float camSizeMax = 5.0f;

    explicit LevelMap(const MapChapters& table);

    /// The chapter the map opens on for `target`: the last whose first level number is at
    /// most `target` (so the last level of a chapter opens the next one).
    static int StartLocation(const std::vector<std::int32_t>& locationLevelNumber,
                             std::int32_t target);
    /// The chapter holding `level` (0 when none does).
    static int LocationOfLevel(const std::vector<std::int32_t>& locationLevelNumber,
                               std::int32_t level);
    /// The stones of the path through every chapter's buttons and across the joins.
    static void LayPath(std::vector<MapLocationTemplate>& locations);

    /// Zoom limits from the screen; the camera shows the whole width again.
    void UpdateMapParameters();
    /// Every button shows the profile as it is now.
    void UpdateMap();
    /// Built again from nothing, when shown.
    void Refresh();
    /// Moves the map by `delta` screen pixels, as a finger drags it, within its ends.
    void Move(host::Vector2 delta);
    /// Changes the camera's half-height by `z` per second of this frame, within the limits.
    void Zoom(float z);
    void OnBeginDrag();
    void OnEndDrag();
    /// 1 when the node is below the screen band, -1 when above, 0 within.
    int IsVisible(const host::Node& node) const;
    MapLocation* ShowNextLocation(MapLocation& location);
    MapLocation* ShowPreviuosLocation(MapLocation& location);
    void AddLocation(MapLocation& location);
    void RemoveLocation(const MapLocation& location);

    /// The chapters' names.
    std::vector<std::string> RequriedLocalizationKeys() const override;

    /// The board background of the chapter holding `level` becomes the board's.
    void ApplyBackgroundOf(std::int32_t level) const;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;
    void OnDestroy() override;

  private:
    void Show();
    void Hide();
    /// Chapter `index` when it exists now; nullptr when not.
    MapLocation* Existing(int index) const;
    /// Chapter `index` as it exists, else a new instance with its origin on `joint`; nullptr
    /// past either end of the map.
    MapLocation* Neighbour(int index, const host::Node* joint);
    /// A new instance of chapter `index` under `content`, at `origin` (world).
    MapLocation* CreateLocation(int index, host::Vector3 origin);
    host::Vector2 ScreenPoint(const host::Node& node) const;
    void ReadTouches();
    void ReadMouse();
    float HalfHeight() const;
    void SetHalfHeight(float h);

    int resizeListener_ = 0;
    int pageListener_ = 0;
    /// The drag was begun by a finger (else by the mouse).
    bool touchDrag_ = false;
    bool started_ = false;
};

}  // namespace Zarvo
