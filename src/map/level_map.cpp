/*
 * Runs the scrolling chapter map: it lays the path stones, creates chapters as the view nears them
 * and turns touches or the mouse into scrolling, zooming and taps. Show creates one starting
 * chapter and aims the camera; after that each Move shifts the camera and tells the live chapters,
 * which ask for neighbours through ShowNextLocation and ShowPreviuosLocation. Chapters are joined
 * at connector nodes, so world heights are relative to the starting chapter, whose bottom edge is
 * 0. Gestures are in screen pixels and the camera in world units, with the conversion made in
 * Move.
 */
#include "map/level_map.hpp"

#include "grid/level_profile.hpp"
#include "host/input.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"
#include "hud/field_background.hpp"
#include "map/level_button.hpp"
#include "ui/ui_assistant.hpp"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Zarvo {

// The map most recently awakened or shown; OnDestroy clears it only if it still points to the map
// being destroyed.
LevelMap* LevelMap::main = nullptr;

namespace {

constexpr float kUnit = 0.01f;  // design pixels to world units
constexpr float kMostZoom = 3.5f;
// On a landscape screen the map's width alone would fill it with a few huge buttons: the
// camera may then see at least this much (world units above and below its centre), with
// the ground carried on beyond the map's sides.
constexpr float kLeastWidestHalfHeight = 5.0f;
constexpr float kTapSeconds = 0.3f;
constexpr float kTapTravel = 0.05f;  // of the smaller screen side
constexpr float kStoneSpacing = 40.0f;
constexpr float kStoneClearance = 70.0f;  // no stone under a button
constexpr float kStarsHalfWidth = 75.0f;
constexpr float kStarsDepth = 45.0f;
// Straight pieces per pair of buttons. A step places at most one stone, so a piece longer than
// kStoneSpacing would spread the stones out.
constexpr int kCurveSteps = 32;

// Passes exactly through p1 at t = 0 and p2 at t = 1; p0 and p3 only bend the curve, so the path
// meets every button.
host::Vector2 CatmullRom(host::Vector2 p0, host::Vector2 p1, host::Vector2 p2, host::Vector2 p3,
                         float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (p1 * 2.0f + (p2 - p0) * t + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * t2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * t3) *
           0.5f;
}

// At least 1 by 1, because the callers divide by these sizes.
host::Vector2 ScreenSize() {
    const host::Input& in = host::Input::Get();
    return {static_cast<float>(std::max(1, in.screenWidth)),
            static_cast<float>(std::max(1, in.screenHeight))};
}

}  // namespace

// The chapters must be in `locations` before LayPath runs, since the curve and its stones cross
// from one chapter to the next.
LevelMap::LevelMap(const MapChapters& table)
    : mapSize(table.mapSize),
      spawnFraction(table.spawnOffset),
      friction(table.friction),
      locationLevelNumber(table.FirstLevels()) {
    for (const MapChapter& chapter : table.chapters)
        locations.push_back({chapter, {}});
    LayPath(locations);
}

host::SpriteRenderer* LevelMap::AddPicture(host::Node& node, const std::string& sprite,
                                           host::Vector2 size, int order) {
    auto* renderer = node.AddComponent<host::SpriteRenderer>();
    renderer->sprite = sprite;
    renderer->size = size;
    renderer->sorting = {kLayer, order};
    return renderer;
}

// The last chapter whose number is not above `target`, or 0; the numbers must ascend. With {0, 10,
// 20}, target 10 gives chapter 1, although LocationOfLevel puts level 10 in chapter 0. Show allows
// for that difference.
int LevelMap::StartLocation(const std::vector<std::int32_t>& locationLevelNumber,
                            std::int32_t target) {
    int start = 0;
    for (std::size_t i = 0; i < locationLevelNumber.size(); ++i) {
        if (locationLevelNumber[i] > target) break;
        start = static_cast<int>(i);
    }
    return start;
}

// Here a chapter's number is the count of levels before it, so the comparison is strict: with {0,
// 10, 20}, level 10 is the last of chapter 0 and level 11 the first of chapter 1.
int LevelMap::LocationOfLevel(const std::vector<std::int32_t>& locationLevelNumber,
                              std::int32_t level) {
    int index = 0;
    for (std::size_t i = 0; i < locationLevelNumber.size() && locationLevelNumber[i] < level; ++i)
        index = static_cast<int>(i);
    return index;
}

void LevelMap::LayPath(std::vector<MapLocationTemplate>& locations) {
    // Every button of the map in one list, in map coordinates (y from the bottom chapter's
    // bottom edge), so the curve runs on across the joins.
    std::vector<host::Vector2> points;
    std::vector<float> bottoms;
    float bottom = 0.0f;
    for (MapLocationTemplate& location : locations) {
        location.pathStones.clear();
        bottoms.push_back(bottom);
        for (host::Vector2 p : location.chapter.buttons)
            points.push_back({p.x, p.y + bottom});
        bottom += location.chapter.height;
    }
    // A curve needs two buttons. The old stones are already cleared, so a shorter map does not
    // keep stale ones.
    if (points.size() < 2) return;
    // Indices beyond the ends repeat the end button, which gives the first and last pieces the
    // four points the curve asks for.
    const auto at = [&points](std::ptrdiff_t i) {
        return points[static_cast<std::size_t>(
            std::clamp<std::ptrdiff_t>(i, 0, static_cast<std::ptrdiff_t>(points.size()) - 1))];
    };
    // Nothing under a button or the row of stars beneath it.
    const auto nearButton = [&points](host::Vector2 p) {
        return std::any_of(points.begin(), points.end(), [p](host::Vector2 b) {
            const host::Vector2 d = p - b;
            // A box 75 to each side and 115 down from the button. A point 60 aside and 100 below
            // is about 117 away, outside the circle of 70, but still refused because the stars are
            // there.
            const bool underStars = std::abs(d.x) < kStarsHalfWidth && d.y < 0.0f &&
                                    d.y > -kStoneClearance - kStarsDepth;
            return d.sqrMagnitude() < kStoneClearance * kStoneClearance || underStars;
        });
    };
    float untilStone = kStoneSpacing * 0.5f;
    host::Vector2 previous = points.front();
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const auto s = static_cast<std::ptrdiff_t>(i);
        for (int step = 1; step <= kCurveSteps; ++step) {
            const host::Vector2 p = CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2),
                                               static_cast<float>(step) / kCurveSteps);
            untilStone -= (p - previous).magnitude();
            previous = p;
            if (untilStone > 0.0f) continue;
            // Adding the spacing keeps the overshoot, so errors do not build up: 1 left and a step
            // of 3 gives -2, and the next stone is due after 38. A stone refused near a button
            // uses up its turn too, so the rhythm is the same on the far side.
            untilStone += kStoneSpacing;
            if (nearButton(p)) continue;
            // The stone belongs to the chapter it lies on.
            for (std::size_t c = locations.size(); c-- > 0;) {
                if (p.y >= bottoms[c]) {
                    locations[c].pathStones.push_back({p.x, p.y - bottoms[c]});
                    break;
                }
            }
        }
    }
}

// Creates the content node and the camera only when none were assigned. The listeners hold a weak
// reference, so a call arriving after the map is gone does nothing.
void LevelMap::Awake() {
    main = this;
    if (!content) {
        host::Node* node = scene().CreateNode("Map");
        content = node;
    }
    if (!mapCamera) {
        host::Node* node = scene().CreateNode("MapCamera");
        node->localPosition = {0.0f, 0.0f, -10.0f};
        auto* camera = node->AddComponent<host::Camera>();
        camera->background = {0.0f, 0.0f, 0.0f, 1.0f};
        camera->cullingMask = host::SortingLayerBit(kLayer);
        // Over the board's camera, which has nothing to show while the map does.
        camera->depth = 1;
        mapCamera = camera;
    }
    host::Weak<LevelMap> self(this);
    resizeListener_ = UIAssistant::onScreenResize.AddListener([self] {
        if (LevelMap* map = self.get()) map->UpdateMapParameters();
    });
    UpdateMapParameters();
    pageListener_ = UIAssistant::onShowPage.AddListener([self](const std::string& page) {
        if (LevelMap* map = self.get(); map && page == "LevelList") map->UpdateMap();
    });
}

void LevelMap::OnDestroy() {
    UIAssistant::onScreenResize.RemoveListener(resizeListener_);
    UIAssistant::onShowPage.RemoveListener(pageListener_);
    if (host::Node* node = content.get()) node->Destroy();
    if (host::Camera* camera = mapCamera.get()) camera->node().Destroy();
    if (main == this) main = nullptr;
}

void LevelMap::OnEnable() {
    // The first showing waits for Start: the map is made with the scene, before the profile
    // that says where it opens has been read.
    if (started_) Show();
}

void LevelMap::Start() {
    started_ = true;
    Show();
}

void LevelMap::OnDisable() {
    Hide();
}

float LevelMap::HalfHeight() const {
    const host::Camera* camera = mapCamera.get();
    return camera ? camera->orthographicSize : camSizeMax;
}

void LevelMap::SetHalfHeight(float h) {
    if (host::Camera* camera = mapCamera.get())
        camera->orthographicSize = std::clamp(h, camSizeMin, camSizeMax);
}

// `s` is the half height at which the map's width exactly fills the screen. For a mapSize of 1080,
// a 1080 by 1920 screen gives 9.6 and a range of 3.5 to 9.6; 1920 by 1080 gives 3.0375 and a range
// of 3.0375 to 5. The maximum is at least 5 and the minimum at most 3.5, so the clamp in
// SetHalfHeight has a proper range. The zoom returns to the widest each time.
void LevelMap::UpdateMapParameters() {
    const host::Vector2 screen = ScreenSize();
    const float s = mapSize * screen.y * 0.5f / (screen.x * 100.0f);
    camSizeMax = std::max(s, kLeastWidestHalfHeight);
    camSizeMin = std::min(s, kMostZoom);
    spawnOffset = spawnFraction * std::max(screen.x, screen.y);
    if (host::Camera* camera = mapCamera.get()) camera->orthographicSize = camSizeMax;
}

void LevelMap::Show() {
    main = this;
    if (host::Node* node = content.get()) node->SetActive(true);
    if (host::Camera* camera = mapCamera.get()) camera->node().SetActive(true);
    UpdateMapParameters();
    host::Node* root = content.get();
    host::Camera* camera = mapCamera.get();
    if (!root || !camera || locations.empty()) return;
    // Destroyed children may still be listed, so only living ones count; otherwise the Show that
    // follows Hide in Refresh could take the map for full. A map that is already filled keeps its
    // camera position.
    const bool populated = std::any_of(root->children().begin(), root->children().end(),
                                       [](const auto& child) { return !child->destroyed(); });
    if (populated) return;

    const std::int32_t target =
        LevelProfile::main ? LevelProfile::main->level : LevelButton::CurrentLevel();
    const int start = StartLocation(locationLevelNumber, target);
    CreateLocation(start, {0.0f, 0.0f, 0.0f});

    // The camera goes to the target level's button (or the chapter's middle when it has
    // none), kept within the map's ends.
    const auto height = [this](int i) {
        return locations[static_cast<std::size_t>(i)].chapter.height * kUnit;
    };
    float focus = height(start) * 0.5f;
    const int holder = LocationOfLevel(locationLevelNumber, target);
    // The button's place within its chapter, from 0: level 11 in a chapter numbered 10 is 11 - 1 -
    // 10 = 0.
    const std::int32_t index = target - 1 - locationLevelNumber[static_cast<std::size_t>(holder)];
    const auto& anchors = locations[static_cast<std::size_t>(holder)].chapter.buttons;
    if (target >= 1 && index >= 0 && index < static_cast<std::int32_t>(anchors.size())) {
        float origin = 0.0f;
        for (int i = start; i < holder; ++i)
            origin += height(i);
        // Needed when the target is the last level of its chapter: level 10 with {0, 10, 20}
        // starts at chapter 1 while its button is in chapter 0, one chapter height below the
        // origin.
        for (int i = holder; i < start; ++i)
            origin -= height(i);
        focus = origin + anchors[static_cast<std::size_t>(index)].y * kUnit;
    }
    float below = 0.0f;
    for (int i = 0; i < start; ++i)
        below += height(i);
    float above = 0.0f;
    for (int i = start; i < static_cast<int>(locations.size()); ++i)
        above += height(i);
    const float h = HalfHeight();
    const float lowest = -below + h;
    const float highest = above - h;
    host::Vector3 at = camera->node().localPosition;
    // If the whole map is shorter than the view, the bounds cross over and their average, the
    // middle of the map, is used.
    at.y = lowest <= highest ? std::clamp(focus, lowest, highest) : (highest + lowest) * 0.5f;
    at.x = 0.0f;
    camera->node().localPosition = at;
}

// Destroys the registered chapters, then whatever else hangs under the content node. Clearing the
// drag, the glide and the finger positions keeps an unfinished gesture from moving the map at its
// next showing.
void LevelMap::Hide() {
    for (auto& [index, location] : locationsList) {
        if (MapLocation* l = location.get()) l->node().Destroy();
    }
    locationsList.clear();
    if (host::Node* node = content.get()) {
        for (const auto& child : node->children())
            child->Destroy();
        node->SetActive(false);
    }
    if (host::Camera* camera = mapCamera.get()) camera->node().SetActive(false);
    drag = false;
    inertion = {};
    touches.clear();
}

// A full rebuild that also aims the camera anew, unlike UpdateMap. A disabled map is skipped
// because Show would switch its content and camera on.
void LevelMap::Refresh() {
    if (!isActiveAndEnabled()) return;
    Hide();
    Show();
}

// Refreshes the existing buttons in place and leaves the scroll position alone. Buttons elsewhere
// in the scene are not touched.
void LevelMap::UpdateMap() {
    for (LevelButton* button : scene().FindAll<LevelButton>()) {
        if (const host::Node* root = content.get(); root && button->node().IsChildOf(root))
            button->Initialize();
    }
}

MapLocation* LevelMap::CreateLocation(int index, host::Vector3 origin) {
    host::Node* root = content.get();
    if (!root || index < 0 || index >= static_cast<int>(locations.size())) return nullptr;
    host::Node* node =
        MapLocation::Build(scene(), locations[static_cast<std::size_t>(index)], index, this);
    // Position and scale are set before the node is switched on, so whatever runs on activation
    // finds the chapter in its final place. `keep world position` is off, making `origin` relative
    // to the content node.
    node->SetParent(root, false);
    node->localPosition = origin;
    node->localScale = host::Vector3::one();
    node->SetActive(true);
    return node->GetComponent<MapLocation>();
}

MapLocation* LevelMap::Existing(int index) const {
    const auto it = locationsList.find(index);
    return it != locationsList.end() ? it->second.get() : nullptr;
}

// Returns the chapter if it is already there, otherwise builds it with its origin at `joint`.
// Gives null beyond either end of the map or when the joint is missing.
MapLocation* LevelMap::Neighbour(int index, const host::Node* joint) {
    if (index < 0 || index >= static_cast<int>(locations.size())) return nullptr;
    if (MapLocation* there = Existing(index)) return there;
    const host::Node* root = content.get();
    if (!joint || !root) return nullptr;
    return CreateLocation(index, root->InverseTransformPoint(joint->position()));
}

MapLocation* LevelMap::ShowNextLocation(MapLocation& location) {
    // Looked up before Neighbour, which would create the chapter and hide the difference; only a
    // new chapter gets its link back set here.
    const bool exists = Existing(location.number + 1) != nullptr;
    MapLocation* next = Neighbour(location.number + 1, location.nextLocationConnector.get());
    if (next && !exists) next->previousLocation = &location;
    return next;
}

MapLocation* LevelMap::ShowPreviuosLocation(MapLocation& location) {
    const bool exists = Existing(location.number - 1) != nullptr;
    MapLocation* previous =
        Neighbour(location.number - 1, location.previousLocationConnector.get());
    // A chapter that already existed is in place, and shifting it again would tear the map apart.
    if (!previous || exists) return previous;
    // Its top joint lands on this one's bottom joint.
    if (const host::Node* next = previous->nextLocationConnector.get())
        previous->node().localPosition -= next->localPosition;
    previous->nextLocation = &location;
    return previous;
}

void LevelMap::AddLocation(MapLocation& location) {
    locationsList[location.number] = &location;
}

// Erases the entry only if it is this chapter or has expired. After a rebuild a new chapter can
// hold the same number, and the old one leaving late must not remove it.
void LevelMap::RemoveLocation(const MapLocation& location) {
    const auto it = locationsList.find(location.number);
    if (it != locationsList.end() && (!it->second || it->second.get() == &location))
        locationsList.erase(it);
}

host::Vector2 LevelMap::ScreenPoint(const host::Node& node) const {
    const host::Camera* camera = mapCamera.get();
    return camera ? camera->WorldToScreenPoint(node.position()) : host::Vector2{};
}

// 1 for a node below the screen, -1 for one above it, and 0 within it or within spawnOffset pixels
// of it. On a screen 1920 high with an offset of 480, the 0 band runs from -480 up to but not
// including 2400.
int LevelMap::IsVisible(const host::Node& node) const {
    const float y = ScreenPoint(node).y;
    if (y < -spawnOffset) return 1;
    if (y >= ScreenSize().y + spawnOffset) return -1;
    return 0;
}

// `delta` is how far the picture should move in screen pixels, so the camera goes the opposite
// way. A zero delta is useful too: it pulls the map's ends back to the screen edge after a zoom.
void LevelMap::Move(host::Vector2 delta) {
    host::Camera* camera = mapCamera.get();
    if (!camera) return;
    const float screenHeight = ScreenSize().y;
    if (auto first = locationsList.find(0); first != locationsList.end() && first->second) {
        if (const host::Node* bottom = first->second->previousLocationConnector.get()) {
            const float c = ScreenPoint(*bottom).y;
            // The bottom edge may not rise above the bottom of the screen. With the edge at -30
            // and a delta of 50, only 30 is applied and the glide stops. This can be tested only
            // while chapter 0 exists; the top end works the same way with the last chapter.
            if (c + delta.y >= 0.0f) {
                inertion = {};
                delta.y = -c;
            }
        }
    }
    const int last = static_cast<int>(locations.size()) - 1;
    if (auto top = locationsList.find(last); top != locationsList.end() && top->second) {
        if (const host::Node* edge = top->second->nextLocationConnector.get()) {
            const float d = ScreenPoint(*edge).y;
            if (d + delta.y <= screenHeight) {
                inertion = {};
                delta.y = screenHeight - d;
            }
        }
    }
    const float h = camera->orthographicSize;
    host::Vector3 at = camera->node().localPosition;
    // Sideways as far as the view stays on the map; not at all while it shows the whole width.
    const float reach = std::max(0.0f, mapSize * kUnit * 0.5f - h * ScreenSize().x / screenHeight);
    at.x = std::clamp(at.x - 2.0f * delta.x * h / screenHeight, -reach, reach);
    // The view is 2 * h units high, so one pixel is 2 * h / screenHeight units: 0.01 for a half
    // height of 9.6 on 1920 pixels.
    at.y -= 2.0f * delta.y * h / screenHeight;
    camera->node().localPosition = at;

    // Iterates over a weak copy, so locationsList can gain or lose chapters during the calls, and
    // one that has gone in the meantime is skipped.
    std::vector<host::Weak<MapLocation>> existing;
    for (const auto& [index, location] : locationsList)
        existing.push_back(location);
    for (const host::Weak<MapLocation>& location : existing) {
        if (MapLocation* l = location.get(); l && !l->destroyed()) l->OnPositionChanged();
    }
}

void LevelMap::Zoom(float z) {
    SetHalfHeight(HalfHeight() + z * host::Time::unscaledDeltaTime());
}

// Leaves `drag` false when the pointer is over the interface. Otherwise it stops any glide and
// stores the start point with its time, which OnEndDrag uses to tell a tap from a drag.
void LevelMap::OnBeginDrag() {
    const host::Input& in = host::Input::Get();
    if (in.IsPointerOverGameObject()) return;
    const host::Vector2 pointer =
        in.touches.empty() ? in.mousePosition : in.touches.front().position;
    drag = true;
    inertion = {};
    clickInfo = {pointer.x, pointer.y, static_cast<float>(host::Time::realtimeSinceStartup())};
    touches.clear();
    for (const host::Touch& t : in.touches)
        touches[t.fingerId] = t.position;
}

void LevelMap::OnEndDrag() {
    // Cleared before the early returns, so the gesture ends whether or not it was a tap.
    // `inertion` is kept, which lets the map glide on.
    drag = false;
    const host::Input& in = host::Input::Get();
    if (in.IsPointerOverGameObject()) return;
    if (host::Time::realtimeSinceStartup() - static_cast<double>(clickInfo.z) > kTapSeconds) return;
    // After a touch the finger is no longer in the input, so its last recorded position serves as
    // the release point.
    const host::Vector2 release = touchDrag_ ? lastPosition[0] : in.mousePosition;
    const host::Vector2 screen = ScreenSize();
    const host::Vector2 begin{clickInfo.x, clickInfo.y};
    // Relative to the smaller side: on a screen 1080 wide, up to 54 pixels of travel still count
    // as a tap.
    if ((release - begin).magnitude() / std::min(screen.x, screen.y) > kTapTravel) return;
    const host::Camera* camera = mapCamera.get();
    if (!camera) return;
    const host::Vector2 world = camera->ScreenToWorldPoint(release).xy();
    // The last made wins, as the one drawn on top.
    LevelButton* hit = nullptr;
    for (LevelButton* button : scene().FindAll<LevelButton>()) {
        const auto* collider = button->node().GetComponent<host::BoxCollider2D>();
        if (collider && collider->enabled() && collider->Contains(world)) hit = button;
    }
    if (hit) hit->OnClick();
}

void LevelMap::ReadTouches() {
    const host::Input& in = host::Input::Get();
    if (!drag) {
        // Tried again each frame while a finger is down, so a touch that began over the interface
        // can start a drag once it is no longer over it.
        OnBeginDrag();
        if (!drag) return;
        touchDrag_ = true;
    }
    host::Vector2 sum;
    for (const host::Touch& t : in.touches) {
        // A finger first seen in this frame has no earlier position and adds nothing, so putting
        // down a second one does not make the map jump.
        if (auto it = touches.find(t.fingerId); it != touches.end()) sum += t.position - it->second;
    }
    touches.clear();
    for (const host::Touch& t : in.touches)
        touches[t.fingerId] = t.position;
    const host::Touch& first = in.touches.front();
    // In the frame where the first finger lifts, `inertion` keeps the value of the frame before,
    // which becomes the speed of the glide.
    if (first.phase != host::TouchPhase::Ended && first.phase != host::TouchPhase::Canceled) {
        // The average over the fingers: one moving 10 pixels while another rests scrolls by 5.
        inertion = sum / static_cast<float>(in.touches.size());
        lastPosition[0] = first.position;
        Move(inertion);
    }
    if (in.touches.size() >= 2) {
        const host::Touch& second = in.touches[1];
        const float a =
            ((first.position - first.deltaPosition) - (second.position - second.deltaPosition))
                .magnitude();
        const float b = (first.position - second.position).magnitude();
        // `a` is the finger distance one frame ago and `b` the present one. From 200 to 220 the
        // ratio is -0.1, so at 1/60 s a half height of 9.6 drops by 3.2 to 6.4, which zooms in.
        // The test on `a` prevents a division by zero.
        if (a > 0.0f && a != b) {
            const float h = HalfHeight();
            SetHalfHeight(h + h * 200.0f * ((a - b) / a) * host::Time::unscaledDeltaTime());
        }
    }
}

void LevelMap::ReadMouse() {
    const host::Input& in = host::Input::Get();
    if (in.mouseDown) {
        // Set at the press, so the first movement is measured from here and not from the end of an
        // earlier drag.
        lastPosition[0] = in.mousePosition;
        touchDrag_ = false;
        OnBeginDrag();
    }
    if (drag && !touchDrag_) {
        if (in.mouseHeld) {
            inertion = in.mousePosition - lastPosition[0];
            Move(inertion);
            lastPosition[0] = in.mousePosition;
        }
        // A button that is no longer held ends the drag even if its release event was not seen.
        if (in.mouseUp || !in.mouseHeld) OnEndDrag();
    }
    if (in.mouseWheel != 0.0f)
        SetHalfHeight(HalfHeight() + in.mouseWheel * 200.0f * host::Time::unscaledDeltaTime());
}

// Touches come before the mouse. A touch drag is ended in the first frame without fingers, and
// ReadMouse runs only when neither case applies. Once no drag is on, the glide moves the map and
// slows down.
void LevelMap::Update() {
    const host::Input& in = host::Input::Get();
    if (!in.touches.empty()) {
        ReadTouches();
    } else if (drag && touchDrag_) {
        OnEndDrag();
    } else {
        ReadMouse();
    }
    if (drag) return;
    Move(inertion);
    const float length = inertion.magnitude();
    const float left = length - friction * host::Time::unscaledDeltaTime();
    // Shortens the glide but keeps its direction: a length of 12 losing 1 is scaled by 11/12. At
    // zero length the first branch is not taken, so there is no division by zero.
    inertion = left > 0.0f ? inertion * (left / length) : host::Vector2{};
}

// One title key per chapter, in map order, with repeated titles kept.
std::vector<std::string> LevelMap::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    for (const MapLocationTemplate& location : locations)
        keys.push_back(location.chapter.title);
    return keys;
}

void LevelMap::ApplyBackgroundOf(std::int32_t level) const {
    if (locations.empty()) return;
    const int index = LocationOfLevel(locationLevelNumber, level);
    FieldBackground::background = locations[static_cast<std::size_t>(index)].chapter.board;
    // The map's own listener from Awake hears this event as well, so the zoom also goes back to
    // its widest.
    UIAssistant::onScreenResize.Invoke();
}

}  // namespace Zarvo
