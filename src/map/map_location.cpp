/*
 * Turns a chapter template into a tree of nodes and then lets that piece of map manage its own
 * life as the map scrolls. Build lays out the tree, adds the component last and hands back the
 * still inactive root. Once active, the component registers with the map in Awake, and Start
 * checks its position before filling the anchors with buttons. From then on OnPositionChanged
 * compares the two connectors with the screen and either removes the chapter or asks the map for a
 * missing neighbour. The map and the neighbours are held weakly, so each use checks that they
 * still exist.
 */
#include "map/map_location.hpp"

#include "board/level.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "hud/field_background.hpp"
#include "localization/localization_assistant.hpp"
#include "map/level_button.hpp"
#include "map/level_map.hpp"
#include "services/content_assistant.hpp"
#include "ui/ui_assistant.hpp"

#include <cmath>
#include <string>

namespace Zarvo {

namespace {

// Design pixels to world units.
constexpr float kUnit = 0.01f;
// Side of a path stone in world units, 40 design pixels.
constexpr float kStone = 0.4f;
// Neighbouring tiles overlap by a hair, so rounding never leaves a line of gap between.
constexpr float kTileOverlap = 0.03f;

// Drawing order within the map's layer: ground, scenery (the joins' bands first, as listed),
// the path over the bands where it crosses a join, then the buttons on top (their own
// orders are above these).
constexpr int kGroundOrder = 0;
constexpr int kSceneryOrder = 3;
// Above the sign's board at 3, yet below the path at 5.
constexpr int kSignTextOrder = 4;
constexpr int kPathOrder = 5;

constexpr host::Color kSignText{1.0f, 0.95f, 0.82f, 1.0f};

// Takes `at` and `size` in world units, so callers multiply design pixels by kUnit first. Depth
// stays 0 and `order` alone decides what covers what.
host::SpriteRenderer* AddSprite(host::Node& parent, const std::string& name,
                                const std::string& sprite, host::Vector2 at, host::Vector2 size,
                                int order) {
    host::Node* node = parent.CreateChild(name);
    node->localPosition = {at.x, at.y, 0.0f};
    return LevelMap::AddPicture(*node, sprite, size, order);
}

// Without a localization assistant the sign shows the raw key.
std::string Title(const std::string& key) {
    return LocalizationAssistant::main ? (*LocalizationAssistant::main)[key] : key;
}

}  // namespace

// The origin of the tree is the middle of the chapter's bottom edge: x runs to both sides of 0 and
// y upwards from 0. Awake reads `map`, which is filled in only at the end, so the root has to stay
// inactive until Build has returned.
host::Node* MapLocation::Build(host::Scene& scene, const MapLocationTemplate& source, int number,
                               LevelMap* map) {
    const MapChapter& chapter = source.chapter;
    const float mapSize = map ? map->mapSize : 1024.0f;
    host::Node* root = scene.CreateNode("Location_" + chapter.name);
    root->SetActive(false);

    host::Node* ground = root->CreateChild("Ground");
    const float tile = mapSize * kUnit;
    // The small subtraction keeps a rounding error in the division from adding a whole row. With a
    // map size of 1024, a height of 2048 gives 2 rows and 2100 gives 3; a height of 0 still gives
    // 1.
    const int tiles = std::max(1, static_cast<int>(std::ceil(chapter.height / mapSize - 1e-3f)));
    // A wide screen sees past the map's sides: the ground goes on there, mirrored, so its
    // edges meet themselves.
    for (int k = 0; k < tiles; ++k) {
        // Sprites are placed by their centres, hence the half tile: at a map size of 1024 a tile
        // is 10.24 units and the first row sits at 5.12.
        const float y = (static_cast<float>(k) + 0.5f) * tile;
        for (int side = -1; side <= 1; ++side) {
            host::SpriteRenderer* sprite =
                AddSprite(*ground, "Tile" + std::to_string(k) + "_" + std::to_string(side + 1),
                          chapter.ground, {static_cast<float>(side) * tile, y},
                          {tile + kTileOverlap, tile + kTileOverlap}, kGroundOrder);
            sprite->flipX = side != 0;
        }
    }

    host::Node* path = root->CreateChild("Path");
    for (std::size_t i = 0; i < source.pathStones.size(); ++i) {
        AddSprite(*path, "Stone" + std::to_string(i), chapter.path, source.pathStones[i] * kUnit,
                  {kStone, kStone}, kPathOrder);
    }

    host::Node* scenery = root->CreateChild("Scenery");
    for (std::size_t i = 0; i < chapter.scenery.size(); ++i) {
        const MapScenery& item = chapter.scenery[i];
        host::SpriteRenderer* sprite =
            AddSprite(*scenery, item.sign ? "Sign" : "Item" + std::to_string(i), item.sprite,
                      item.position * kUnit, item.size * kUnit, kSceneryOrder);
        sprite->flipX = item.flip;
        if (item.size.x >= mapSize) {
            // A band across the whole map (a join between chapters) goes on past its sides.
            for (int side = -1; side <= 1; side += 2) {
                host::SpriteRenderer* more = AddSprite(
                    *scenery, "Band" + std::to_string(i) + "_" + std::to_string(side + 1),
                    item.sprite, (item.position + host::Vector2{side * item.size.x, 0.0f}) * kUnit,
                    item.size * kUnit, kSceneryOrder);
                // Opposite to the band's own flip, so the copies mirror it at the seams even when
                // the band itself is flipped.
                more->flipX = !item.flip;
            }
        }
        if (!item.sign) continue;
        // The name goes on the board across the top of the sign.
        host::Node* label = sprite->node().CreateChild("Title");
        label->localPosition = {0.0f, item.size.y * kUnit * 0.12f, 0.0f};
        auto* text = label->AddComponent<host::TextRenderer>();
        text->text = Title(chapter.title);
        // The text takes 30% of the sign's height but stops growing at 0.4 units. A sign 100
        // pixels high gets 0.3, one 200 pixels high gets 0.4 rather than 0.6.
        text->height = std::min(0.4f, item.size.y * kUnit * 0.3f);
        text->color = kSignText;
        text->sorting = {LevelMap::kLayer, kSignTextOrder};
    }

    host::Node* buttons = root->CreateChild("Buttons");
    for (std::size_t i = 0; i < chapter.buttons.size(); ++i) {
        // The order of the anchors carries meaning: CreateButtons gives the anchor at index i the
        // chapter's level number i, counted from 0.
        host::Node* anchor = buttons->CreateChild("Anchor" + std::to_string(i));
        anchor->localPosition = {chapter.buttons[i].x * kUnit, chapter.buttons[i].y * kUnit, 0.0f};
    }

    host::Node* previous = root->CreateChild("PreviousConnector");
    host::Node* next = root->CreateChild("NextConnector");
    // The previous connector stays at the origin, so the two mark the chapter's bottom and top
    // edges for OnPositionChanged.
    next->localPosition = {0.0f, chapter.height * kUnit, 0.0f};

    auto* location = root->AddComponent<MapLocation>();
    location->previousLocationConnector = previous;
    location->nextLocationConnector = next;
    location->number = number;
    location->map = map;
    location->mapRect = {tile, chapter.height * kUnit};
    location->background = chapter.board;
    return root;
}

// Counts anchors, not buttons. Buttons hang below the anchors, so CreateButtons does not change
// the result.
int MapLocation::GetLevelCount() const {
    const host::Node* buttons = node().FindChild("Buttons");
    return buttons ? static_cast<int>(buttons->childCount()) : 0;
}

void MapLocation::ApplyBackground() const {
    // Set before the event goes out, so that a listener reading it gets the new picture.
    FieldBackground::background = background;
    UIAssistant::onScreenResize.Invoke();
}

// Nothing here looks for buttons already present, so a second call would put another one on every
// anchor it reaches.
void MapLocation::CreateButtons() {
    host::Node* buttons = node().FindChild("Buttons");
    if (!buttons) {
        host::Log::Error("I can't find Buttons folder");
        return;
    }
    const LevelMap* owner = map.get();
    ContentAssistant* pool = ContentAssistant::main;
    if (!owner || !pool || number < 0 ||
        static_cast<std::size_t>(number) >= owner->locationLevelNumber.size())
        return;
    // The map's entry holds the number of the last level before this chapter: with an entry of 20,
    // anchor 0 gets level 21 and anchor 3 level 24.
    const std::int32_t first = owner->locationLevelNumber[static_cast<std::size_t>(number)] + 1;
    for (std::size_t i = 0; i < buttons->childCount(); ++i) {
        const auto level = first + static_cast<std::int32_t>(i);
        // Levels are taken as numbered without gaps, so the first missing one ends the loop and
        // the remaining anchors stay empty.
        if (!Level::all.count(level)) break;
        host::Node* item = pool->GetItem(LevelButton::kTemplate);
        if (!item) return;
        item->SetParent(buttons->child(i), false);
        // A pooled item may still carry the placement of its last use, so it is put back to the
        // anchor's centre at full scale.
        item->localPosition = {};
        item->localScale = host::Vector3::one();
        if (auto* button = item->GetComponent<LevelButton>()) {
            // The level has to be set first, since Initialize takes no argument to tell it which
            // one to show.
            button->level = level;
            button->Initialize();
        }
    }
}

void MapLocation::OnPositionChanged() {
    LevelMap* owner = map.get();
    const host::Node* previousConnector = previousLocationConnector.get();
    const host::Node* nextConnector = nextLocationConnector.get();
    if (!owner || !previousConnector || !nextConnector || destroyed()) return;
    const int p = owner->IsVisible(*previousConnector);
    const int n = owner->IsVisible(*nextConnector);
    // IsVisible gives 0 for a connector in view and otherwise tells the side it is off. Equal
    // nonzero values mean the whole chapter has passed; different ones mean it spans the screen
    // and must stay.
    if (p == n && p != 0) {
        // OnDestroy asks for the same removal again, so RemoveLocation has to accept a chapter
        // that is no longer listed.
        owner->RemoveLocation(*this);
        node().Destroy();
        return;
    }
    // Both ways on their own: the top chapter, whose next one never comes, must still bring
    // the one below it while both its joints are on the screen.
    if (n == 0 && !nextLocation) nextLocation = owner->ShowNextLocation(*this);
    if (p == 0 && !previousLocation) previousLocation = owner->ShowPreviuosLocation(*this);
}

void MapLocation::Awake() {
    if (LevelMap* owner = map.get()) owner->AddLocation(*this);
}

void MapLocation::Start() {
    OnPositionChanged();
    // The position check may just have destroyed this chapter, and then no buttons should be taken
    // from the pool.
    if (!destroyed()) CreateButtons();
}

void MapLocation::OnDestroy() {
    if (LevelMap* owner = map.get()) owner->RemoveLocation(*this);
}

}  // namespace Zarvo
