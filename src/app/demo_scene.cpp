/*
 * Fills a scene with a fixed sample board and counters, or with a labelled sheet of sprites.
 * DemoSceneFor picks one of the two and returns a function that builds it later. Building creates
 * nodes and sets component fields; motion afterwards comes from the small components, whose Update
 * works from the input, the time and their own fields. The board is dealt from a fixed seed, so
 * its layout is the same on each run. A component's camera pointer has to be set before its first
 * Update, which uses it unchecked.
 */
#include "app/demo_scene.hpp"

#include "host/input.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/render.hpp"
#include "host/scene.hpp"
#include "host/time.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <regex>
#include <system_error>
#include <vector>

namespace app {

namespace {

using host::Color;
using host::Node;
using host::Scene;
using host::SpriteRenderer;
using host::TextRenderer;
using host::Vector2;
using host::Vector3;

constexpr int kSize = 9;
constexpr float kSlot = 0.7f;  // world units between cell centres
// The board's centre sits a little below the origin, which leaves more room for the panel above it
// than for the buttons below.
constexpr float kBoardY = -0.6f;

const std::array<const char*, 6> kChipSprites = {"chip_red",    "chip_green",  "chip_blue",
                                                 "chip_yellow", "chip_purple", "chip_orange"};
// The display colours, for tinted parts (ladybird shells, texts).
const std::array<Color, 6> kChipColors = {
    Color{0.93f, 0.25f, 0.30f, 1}, Color{0.35f, 0.78f, 0.28f, 1}, Color{0.22f, 0.55f, 0.96f, 1},
    Color{1.00f, 0.80f, 0.15f, 1}, Color{0.66f, 0.38f, 0.92f, 1}, Color{1.00f, 0.55f, 0.14f, 1}};
constexpr Color kCream{1.0f, 0.97f, 0.88f, 1.0f};

// Cosmetic randomness of the demo; never the game's generator.
struct Lcg {
    unsigned state;
    explicit Lcg(unsigned seed) : state(seed) {}
    // Unsigned overflow wraps, which the generator relies on. Only the top 24 of 32 bits are used:
    // a float holds that many exactly, so the result is at least 0 and stays below 1.
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 24);
    }
    // Truncation gives 0 to n - 1: a draw of 0.5 with n = 6 becomes 3.
    int Below(int n) { return std::min(n - 1, static_cast<int>(Next() * static_cast<float>(n))); }
};

// Maps a cell to its centre in the world, with x growing to the right and y upwards. Half the span
// is 0.7 * 8 / 2 = 2.8, so Cell(0, 0) is (-2.8, -3.4) and Cell(4, 4) is (0, -0.6). Coordinates
// outside the board work too; the exit arrow uses row -1.
Vector3 Cell(int x, int y) {
    const float half = kSlot * static_cast<float>(kSize - 1) * 0.5f;
    return {kSlot * static_cast<float>(x) - half, kSlot * static_cast<float>(y) - half + kBoardY,
            0.0f};
}

// The node is named after its sprite. The renderer is returned so that a caller can go on to
// rotate or rename its node, as the walls and chips do.
SpriteRenderer* AddSprite(Scene& scene, Node* parent, const std::string& sprite, Vector3 at,
                          Vector2 size, const std::string& layer, int order,
                          Color color = Color::white()) {
    Node* node = scene.CreateNode(sprite, parent);
    node->localPosition = at;
    auto* sr = node->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->size = size;
    sr->sorting = {layer, order};
    sr->color = color;
    return sr;
}

// Texts share order 5 of the Overlay layer, above the sprites that BuildHud and the score bubble
// put there, whose orders end at 4.
TextRenderer* AddText(Scene& scene, Node* parent, const std::string& text, Vector3 at, float height,
                      bool bold = true, host::TextAlign align = host::TextAlign::Center,
                      Color color = kCream) {
    Node* node = scene.CreateNode("Text", parent);
    node->localPosition = at;
    auto* t = node->AddComponent<TextRenderer>();
    t->text = text;
    t->height = height;
    t->bold = bold;
    t->align = align;
    t->color = color;
    t->sorting = {"Overlay", 5};
    return t;
}

// Keeps the whole demo in view at any window shape, and the backdrop covering the view.
class FitCamera : public host::Component {
  public:
    // The defaults fit the demo: its top row reaches about 6.2 and the panel 3.45 to either side.
    // The sprite sheet sets its own values from its number of rows and columns.
    float neededHalfHeight = 6.6f;
    float neededHalfWidth = 3.6f;
    host::Camera* camera = nullptr;
    SpriteRenderer* backdrop = nullptr;

    void Update() override {
        const auto& in = host::Input::Get();
        // The lower limit of 1 keeps a window without a size from causing a division by zero here
        // or below.
        const float aspect = static_cast<float>(std::max(1, in.screenWidth)) /
                             static_cast<float>(std::max(1, in.screenHeight));
        // The camera size is half the visible height, so a needed half width is divided by the
        // aspect to compare the two. At 720 x 1280 the aspect is 0.5625 and the width asks for
        // 6.4, so 6.6 wins; at 720 x 1560 it asks for 7.8 and the view grows.
        camera->orthographicSize = std::max(neededHalfHeight, neededHalfWidth / aspect);
        if (backdrop) {
            // Resized each frame to follow the window, with 0.1 to spare on every side so that no
            // edge shows. The sheet has no backdrop and leaves the pointer null.
            const float h = camera->orthographicSize * 2.0f;
            backdrop->size = {h * aspect + 0.2f, h + 0.2f};
        }
    }
};

// A hint-like breathing scale, on game time.
class Pulse : public host::Component {
  public:
    float amplitude = 0.08f;
    float speed = 6.0f;
    void Update() override {
        // The scale runs between 0.92 and 1.08, about once a second. It depends on the global time
        // and not on a start time, so chips pulsing with the same settings stay in step.
        const float s = 1.0f + amplitude * std::sin(static_cast<float>(host::Time::time()) * speed);
        node().localScale = {s, s, 1.0f};
    }
    // Without this, a chip whose pulse is removed halfway would keep the size it had at that
    // moment.
    void OnDestroy() override { node().localScale = Vector3::one(); }
};

// A lightning bolt that re-forks a few times a second between two points.
class Bolt : public host::Component {
  public:
    Vector3 from;
    Vector3 to;
    void Update() override {
        timer_ -= host::Time::deltaTime();
        // Between forks the last shape stays. The timer starts at zero, so the first Update
        // already draws the bolt.
        if (timer_ > 0.0f && !line_->points.empty()) return;
        timer_ = 0.07f;
        line_->points.clear();
        const int segments = 9;
        const Vector3 d = to - from;
        const float len = d.magnitude();
        // A unit vector at right angles to the bolt, along which the points are shifted. When both
        // ends coincide it is zero, which avoids dividing by a zero length.
        const Vector3 normal = len > 0.0f ? Vector3{-d.y / len, d.x / len, 0.0f} : Vector3{};
        for (int i = 0; i <= segments; ++i) {
            const float t = static_cast<float>(i) / segments;
            // Both end points stay exactly on `from` and `to`; the eight between them move by up
            // to 0.16 to either side.
            const float sway = (i == 0 || i == segments) ? 0.0f : (rng_.Next() - 0.5f) * 0.32f;
            line_->points.push_back(from + d * t + normal * sway);
        }
    }
    // Looks up the line once, so the node must already have its LineRenderer; BuildBoard adds that
    // first.
    void Awake() override { line_ = node().GetComponent<host::LineRenderer>(); }

  private:
    host::LineRenderer* line_ = nullptr;
    float timer_ = 0.0f;
    // Each bolt has its own generator with the same seed, so the bolts go through the same series
    // of shapes.
    Lcg rng_{77u};
};

// A score bubble that rises and fades, then starts again.
class Rise : public host::Component {
  public:
    Vector3 start;
    void Update() override {
        t_ += host::Time::deltaTime();
        if (t_ > 1.6f) t_ = 0.0f;
        // One cycle lasts 1.6 s: the climb of 0.55 units is over after 1.2 s, and the rest is a
        // pause at the top.
        const float k = std::min(1.0f, t_ / 1.2f);
        node().localPosition = start + Vector3{0.0f, 0.55f * k, 0.0f};
        // Grows from 0.6 to full size in the first 0.15 s of a cycle.
        const float pop = t_ < 0.15f ? 0.6f + 0.4f * t_ / 0.15f : 1.0f;
        node().localScale = {pop, pop, 1.0f};
        // Opaque until k reaches 0.65, at 0.78 s, then fades to nothing at 1.2 s, so the bubble is
        // invisible during the pause.
        node().tint.a = k < 0.65f ? 1.0f : std::max(0.0f, 1.0f - (k - 0.65f) / 0.35f);
    }

  private:
    // Starts partway through a cycle, when the bubble is full size and opaque, so an early picture
    // shows it clearly.
    float t_ = 0.5f;
};

// Sparks again and again.
class Repeat : public host::Component {
  public:
    float every = 1.3f;
    void Update() override {
        t_ += host::Time::deltaTime();
        if (t_ < every) return;
        t_ = 0.0f;
        if (auto* ps = node().GetComponent<host::ParticleSystem>()) ps->Play();
    }

  private:
    float t_ = 0.0f;
};

// A press on a chip sets it pulsing, another press stills it: shows the pointer arriving
// through the camera and the point query.
class Tap : public host::Component {
  public:
    host::Camera* camera = nullptr;
    void Update() override {
        const auto& in = host::Input::Get();
        // A press that lands on a widget belongs to that widget and must not also reach the chip
        // behind it.
        if (!in.mouseDown || in.pointerOverWidget) return;
        const Vector3 world = camera->ScreenToWorldPoint(in.mousePosition);
        host::BoxCollider2D* hit = host::Physics2D::OverlapPoint(world.xy());
        if (!hit) return;
        Node& chip = hit->node();
        // The Pulse component itself is the on/off state: there is no separate flag, and a chip
        // gets a new one only when it has none.
        if (auto* pulse = chip.GetComponent<Pulse>()) {
            pulse->Destroy();
        } else {
            chip.AddComponent<Pulse>();
        }
    }
};

bool IsHole(int x, int y) {
    return (x == 0 || x == kSize - 1) && (y == 0 || y == kSize - 1);
}

// The range is tested as well, so callers may ask about neighbours beyond the edge; those count as
// no cell, just like the four cut corners.
bool HasCell(int x, int y) {
    return x >= 0 && y >= 0 && x < kSize && y < kSize && !IsHole(x, y);
}

// Colours with no ready-made line of three, like a fresh board.
std::array<std::array<int, kSize>, kSize> DealColors() {
    std::array<std::array<int, kSize>, kSize> c{};
    Lcg rng(20240611u);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            int color = rng.Below(6);
            // Only the two cells to the left and the two below matter, as later cells are not
            // dealt yet. They rule out at most two of the six colours, so the loop ends after two
            // steps at most. With 1, 1 on the left, a draw of 1 becomes 2, or 3 if 2, 2 lies
            // below.
            while ((x >= 2 && c[y][x - 1] == color && c[y][x - 2] == color) ||
                   (y >= 2 && c[y - 1][x] == color && c[y - 2][x] == color)) {
                color = (color + 1) % 6;
            }
            c[y][x] = color;
        }
    }
    return c;
}

void BuildBoard(Scene& scene, Node* board) {
    const auto colors = DealColors();
    const Vector2 cellSize{kSlot, kSlot};
    const Vector2 chipSize{0.62f, 0.62f};
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!HasCell(x, y)) continue;
            // The order alternates between 0 and 1, so cells that share a side never have the same
            // one. Jam at 3, jelly at 4 and the outline at 10 and 11 go above them.
            AddSprite(scene, board, "cell", Cell(x, y), cellSize, "Slots", (x + y) % 2);
        }
    }
    // The outline: one piece along every cell side that faces no cell; all the rims go under
    // all the pieces, so the frame reads as one clean line with round corners.
    auto wall = [&](Vector3 at, bool vertical, const std::string& layer) {
        // Longer than a cell side by the wall's thickness, so pieces that meet at a corner overlap
        // and leave no gap.
        const Vector2 size{kSlot + 0.12f, 0.12f};
        // The fifth character tells the two names apart: '_' in "wall_rim", the terminating zero
        // in "wall". Another part name must keep this test valid.
        for (const char* part : {"wall_rim", "wall"}) {
            auto* sr = AddSprite(scene, board, part, at, size, layer, part[4] == '_' ? 10 : 11);
            sr->node().localRotation = vertical ? 90.0f : 0.0f;
        }
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!HasCell(x, y)) continue;
            const Vector3 c = Cell(x, y);
            const float h = kSlot * 0.5f;
            // A side is drawn when the neighbour is missing, so the cut corners get their inner
            // edges by the same test as the outer border. A side between two cells gets no piece.
            if (!HasCell(x, y + 1)) wall(c + Vector3{0, h, 0}, false, "Slots");
            if (!HasCell(x, y - 1)) wall(c + Vector3{0, -h, 0}, false, "Slots");
            if (!HasCell(x - 1, y)) wall(c + Vector3{-h, 0, 0}, true, "Slots");
            if (!HasCell(x + 1, y)) wall(c + Vector3{h, 0, 0}, true, "Slots");
        }
    }
    // A wall inside the board, between rows 5 and 6 of the first two columns.
    for (int x = 0; x < 2; ++x)
        wall(Cell(x, 5) + Vector3{0, kSlot * 0.5f, 0}, false, "Blocks");
    // Jelly and jam lie on the cell, under the chip.
    for (auto [x, y] : {std::pair{5, 7}, {5, 8}, {6, 8}, {7, 8}})
        AddSprite(scene, board, "jelly_1", Cell(x, y), cellSize, "Slots", 4);
    for (auto [x, y] : {std::pair{6, 7}, {7, 7}})
        AddSprite(scene, board, "jelly_2", Cell(x, y), cellSize, "Slots", 4);
    for (auto [x, y] : {std::pair{5, 0}, {6, 0}, {6, 1}, {7, 1}})
        AddSprite(scene, board, "jam", Cell(x, y), cellSize, "Slots", 3);

    // Cells whose chip is something other than a plain chip.
    auto special = [](int x, int y) {
        // These cells get no plain chip, because something drawn further down takes its place. The
        // list must match those sprites: a cell missing here would show a chip as well, and one
        // too many would stay empty. Power-ups and the branch are not listed, as they lie over an
        // ordinary chip.
        const std::pair<int, int> cells[] = {{4, 4}, {7, 4}, {4, 7}, {1, 4}, {0, 3}, {4, 1},
                                             {1, 1}, {2, 1}, {3, 1}, {8, 5}, {8, 4}};
        return std::find(std::begin(cells), std::end(cells), std::pair{x, y}) != std::end(cells);
    };
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            if (!HasCell(x, y) || special(x, y)) continue;
            auto* chip = AddSprite(scene, board, kChipSprites[colors[y][x]], Cell(x, y), chipSize,
                                   "Chips", 0);
            // The name carries the cell, so that a chip can be found again with Find, as happens
            // below for column 0, row 6.
            chip->node().name = "Chip_" + std::to_string(x) + "x" + std::to_string(y);
            // The collider fills the whole slot and not just the 0.62 chip, so presses between two
            // chips still hit one. Sprites without a collider, such as the stone, do not react to
            // Tap.
            chip->node().AddComponent<host::BoxCollider2D>()->size = {kSlot, kSlot};
        }
    }
    // Coloured power-ups: the chip keeps its colour and shape, the symbol and a halo go over
    // and under it.
    const std::pair<std::pair<int, int>, const char*> powerups[] = {
        {{2, 6}, "line_h"}, {{6, 6}, "line_v"}, {{2, 2}, "cross"}, {{6, 2}, "bomb"}};
    for (const auto& [cell, symbol] : powerups) {
        const Vector3 at = Cell(cell.first, cell.second);
        // The chip lies at order 0, so -1 puts the halo under it and 2 puts the symbol over it.
        AddSprite(scene, board, "powerup_glow", at, {0.78f, 0.78f}, "Chips", -1);
        AddSprite(scene, board, symbol, at, chipSize, "Chips", 2);
    }
    AddSprite(scene, board, "color_bomb", Cell(4, 4), {0.66f, 0.66f}, "Chips", 0);
    AddSprite(scene, board, "ultra_color_bomb", Cell(7, 4), {0.72f, 0.72f}, "Chips", 0);
    AddSprite(scene, board, "rainbow_heart", Cell(4, 7), {0.66f, 0.66f}, "Chips", 0);
    // The shell is a separate sprite drawn over the body, so the tint, purple here, colours the
    // shell alone.
    AddSprite(scene, board, "ladybird_shell", Cell(1, 4), chipSize, "Chips", 1, kChipColors[4]);
    AddSprite(scene, board, "ladybird", Cell(1, 4), chipSize, "Chips", 0);
    AddSprite(scene, board, "stone", Cell(0, 3), chipSize, "Chips", 0);
    AddSprite(scene, board, "sugar_drop", Cell(4, 1), chipSize, "Chips", 0);
    // Marks the column of the sugar drop, one row below the board. Order 12 keeps the arrow above
    // the outline pieces.
    AddSprite(scene, board, "exit_arrow", Cell(4, -1) + Vector3{0, 0.12f, 0}, {0.5f, 0.5f}, "Slots",
              12);
    AddSprite(scene, board, "block_3", Cell(1, 1), cellSize, "Blocks", 0);
    AddSprite(scene, board, "block_2", Cell(2, 1), cellSize, "Blocks", 0);
    AddSprite(scene, board, "block_1", Cell(3, 1), cellSize, "Blocks", 0);
    AddSprite(scene, board, "weed", Cell(8, 5), cellSize, "Blocks", 0);
    AddSprite(scene, board, "weed", Cell(8, 4), cellSize, "Blocks", 0);
    AddSprite(scene, board, "branch", Cell(5, 5), cellSize, "Blocks", 0);

    // The result is used without a check, so this cell must remain one that gets a plain chip.
    scene.Find("Chip_0x6")->AddComponent<Pulse>();

    // The colour bomb strikes every chip of one colour.
    int strikes = 0;
    // Searches from the top row down, left to right, and stops after three bolts; both loops test
    // the count so that the inner one cannot run past it.
    for (int y = kSize - 1; y >= 0 && strikes < 3; --y) {
        for (int x = 0; x < kSize && strikes < 3; ++x) {
            // Colour 2 is blue. Special cells are skipped because their dealt colour is not shown,
            // and (6, 6) because it carries a power-up.
            if (!HasCell(x, y) || special(x, y) || colors[y][x] != 2 || (x == 6 && y == 6))
                continue;
            // Leaves out the centre and its four direct neighbours, where a bolt would be too
            // short to see well.
            if (std::abs(x - 4) + std::abs(y - 4) < 2) continue;
            Node* node = scene.CreateNode("Lightning", board);
            auto* line = node->AddComponent<host::LineRenderer>();
            line->width = 0.07f;
            line->color = {0.55f, 0.80f, 1.0f, 1.0f};
            line->sorting = {"Effects", 0};
            auto* bolt = node->AddComponent<Bolt>();
            bolt->from = Cell(4, 4);
            bolt->to = Cell(x, y);
            ++strikes;
        }
    }

    Node* sparks = scene.CreateNode("Sparks", board);
    sparks->localPosition = Cell(6, 2);
    sparks->SetActive(false);  // bursts when it wakes: configure it first
    auto* ps = sparks->AddComponent<host::ParticleSystem>();
    ps->sprite = "spark";
    ps->burst = 14;
    ps->startSize = 0.2f;
    ps->startSpeed = 1.6f;
    ps->gravity = 2.0f;
    ps->color = {1.0f, 0.86f, 0.45f, 1.0f};
    ps->sorting = {"Effects", 2};
    sparks->AddComponent<Repeat>();
    sparks->SetActive(true);

    Node* bubble = scene.CreateNode("ScoreBubble", board);
    auto* rise = bubble->AddComponent<Rise>();
    // Rise writes the node's position on each Update, so the place has to be given as `start`; a
    // position set on the node itself would be overwritten.
    rise->start = Cell(3, 5) + Vector3{0.0f, 0.2f, 0.0f};
    auto* backing = bubble->AddComponent<SpriteRenderer>();
    backing->sprite = "score_bubble";
    backing->size = {0.95f, 0.5f};
    backing->sorting = {"Overlay", 0};
    AddText(scene, bubble, "+120", {0.0f, 0.0f, 0.0f}, 0.3f);
}

void BuildHud(Scene& scene, Node* hud) {
    AddSprite(scene, hud, "panel", {0.0f, 4.05f, 0.0f}, {6.9f, 2.3f}, "Overlay", 0);
    AddText(scene, hud, "Moves", {-2.45f, 4.75f, 0.0f}, 0.3f, false);
    AddText(scene, hud, "23", {-2.45f, 3.95f, 0.0f}, 0.85f);
    AddText(scene, hud, "Level 7", {0.3f, 4.78f, 0.0f}, 0.36f);
    AddText(scene, hud, "4 250", {0.3f, 4.2f, 0.0f}, 0.46f);
    const float barLeft = -1.2f, barWidth = 3.0f, barY = 3.55f;
    AddSprite(scene, hud, "bar", {barLeft + barWidth * 0.5f, barY, 0.0f}, {barWidth, 0.3f},
              "Overlay", 1);
    const float filled = 0.68f;
    // Sprites are placed by their centre, so half the filled width is added to keep the left end
    // on that of the bar. With 0.68 filled, the piece is 2.04 wide and centred at -0.18.
    AddSprite(scene, hud, "bar_fill", {barLeft + barWidth * filled * 0.5f, barY, 0.0f},
              {barWidth * filled, 0.3f}, "Overlay", 2);
    const float notches[] = {0.35f, 0.62f, 0.95f};
    for (int i = 0; i < 3; ++i) {
        // A star counts as reached when its notch lies within the filled part: 0.35 and 0.62 do at
        // 0.68, while 0.95 does not.
        AddSprite(scene, hud, notches[i] <= filled ? "star" : "star_empty",
                  {barLeft + barWidth * notches[i], barY + 0.02f, 0.0f}, {0.46f, 0.46f}, "Overlay",
                  3);
    }
    // The target: twelve red chips to collect.
    AddSprite(scene, hud, "chip_red", {2.45f, 4.3f, 0.0f}, {0.7f, 0.7f}, "Overlay", 3);
    AddText(scene, hud, "12", {2.45f, 3.6f, 0.0f}, 0.42f);

    AddSprite(scene, hud, "heart", {-2.95f, 5.95f, 0.0f}, {0.55f, 0.55f}, "Overlay", 3);
    AddText(scene, hud, "5", {-2.55f, 5.95f, 0.0f}, 0.36f, true, host::TextAlign::Left);
    AddSprite(scene, hud, "coin", {1.75f, 5.95f, 0.0f}, {0.5f, 0.5f}, "Overlay", 3);
    AddText(scene, hud, "1 250", {2.1f, 5.95f, 0.0f}, 0.36f, true, host::TextAlign::Left);

    const char* boosters[] = {"bomb", "color_bomb", "ladybird_shell", "rainbow_heart"};
    const char* counts[] = {"3", "1", "2", "+"};
    for (int i = 0; i < 4; ++i) {
        const Vector3 at{-2.4f + 1.6f * static_cast<float>(i), -5.05f, 0.0f};
        AddSprite(scene, hud, "button", at, {1.3f, 1.3f}, "Overlay", 0);
        AddSprite(scene, hud, boosters[i], at + Vector3{0, 0.05f, 0}, {0.78f, 0.78f}, "Overlay", 1,
                  i == 2 ? kChipColors[0] : Color::white());
        // The shell alone is not a whole ladybird; the body goes in at order 0, under the red
        // shell at order 1.
        if (i == 2)
            AddSprite(scene, hud, "ladybird", at + Vector3{0, 0.05f, 0}, {0.78f, 0.78f}, "Overlay",
                      0);
        AddSprite(scene, hud, "badge", at + Vector3{0.45f, -0.42f, 0}, {0.42f, 0.42f}, "Overlay",
                  4);
        AddText(scene, hud, counts[i], at + Vector3{0.45f, -0.42f, 0}, 0.24f);
    }
}

// A file that cannot be opened gives an empty text and no error, which SvgAspect then treats as a
// square picture.
std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The picture's shape from its viewBox (or width and height); square when neither parses.
Vector2 SvgAspect(const std::filesystem::path& file) {
    // Static, so the expression is compiled once and not for each file. It skips the first two
    // numbers of the viewBox and captures the width and height.
    static const std::regex viewBox(
        R"re(viewBox\s*=\s*"\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+))re");
    std::smatch m;
    const std::string text = ReadText(file);
    if (std::regex_search(text, m, viewBox)) {
        const float w = std::stof(m[1]), h = std::stof(m[2]);
        // The longer side becomes 1, so the picture fits a square cell: a viewBox of 100 by 50
        // gives {1, 0.5}, and 50 by 100 gives {0.5, 1}. Zero sizes fall through to the square.
        if (w > 0 && h > 0) return w >= h ? Vector2{1.0f, h / w} : Vector2{w / h, 1.0f};
    }
    return {1.0f, 1.0f};
}

}  // namespace

void BuildDemoScene(Scene& scene) {
    Node* cameraNode = scene.CreateNode("BoardCamera");
    cameraNode->localPosition = {0.0f, 0.0f, -10.0f};
    auto* camera = cameraNode->AddComponent<host::Camera>();
    camera->background = {0.09f, 0.12f, 0.22f, 1.0f};
    auto* fit = cameraNode->AddComponent<FitCamera>();
    fit->camera = camera;
    // The size given here is only a start; FitCamera replaces it on its first Update.
    fit->backdrop = AddSprite(scene, nullptr, "background", {0, 0, 0}, {8, 14}, "Background", 0);
    cameraNode->AddComponent<Tap>()->camera = camera;

    BuildBoard(scene, scene.CreateNode("Slots"));
    BuildHud(scene, scene.CreateNode("HUD"));
}

void BuildSpriteSheetScene(Scene& scene, const std::filesystem::path& spritesFolder) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened yields no entries, and the sheet then
    // holds just the tinted ladybirds.
    for (const auto& entry : std::filesystem::directory_iterator(spritesFolder, ec)) {
        if (entry.path().extension() == ".svg") files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting keeps each sprite's place the same as long as the
    // set of files does not change.
    std::sort(files.begin(), files.end());
    constexpr int kColumns = 6;
    constexpr float kPitch = 1.25f;
    // Each extra uses the chip colour of the same index, so this must not exceed the six entries
    // of kChipColors.
    const int extras = 6;  // tinted shells at the end
    const int count = static_cast<int>(files.size()) + extras;
    // Rounds up, so a partly filled last row counts: 20 files and 6 extras make 26 cells, and (26
    // + 5) / 6 gives 5 rows.
    const int rows = std::max(1, (count + kColumns - 1) / kColumns);

    Node* cameraNode = scene.CreateNode("SheetCamera");
    auto* camera = cameraNode->AddComponent<host::Camera>();
    camera->background = {0.16f, 0.19f, 0.30f, 1.0f};
    auto* fit = cameraNode->AddComponent<FitCamera>();
    fit->camera = camera;
    fit->neededHalfHeight = static_cast<float>(rows) * kPitch * 0.5f + 0.2f;
    fit->neededHalfWidth = kColumns * kPitch * 0.5f + 0.1f;

    auto place = [&](int index) {
        // Fills rows from the left and from the top down, centred on the origin but raised by 0.1.
        // With 5 rows, index 0 lands at (-3.125, 2.6) and index 7, in the second column and row,
        // at (-1.875, 1.35).
        const int col = index % kColumns, row = index / kColumns;
        return Vector3{(static_cast<float>(col) - (kColumns - 1) * 0.5f) * kPitch,
                       ((rows - 1) * 0.5f - static_cast<float>(row)) * kPitch + 0.1f, 0.0f};
    };
    for (int i = 0; i < static_cast<int>(files.size()); ++i) {
        // The file name without its extension serves both as the sprite's name and as its label.
        const std::string name = files[static_cast<std::size_t>(i)].stem().string();
        const Vector3 at = place(i);
        AddSprite(scene, nullptr, "cell", at, {1.1f, 1.1f}, "Background", 0,
                  {1.0f, 1.0f, 1.0f, 0.35f});
        const Vector2 aspect = SvgAspect(files[static_cast<std::size_t>(i)]);
        AddSprite(scene, nullptr, name, at + Vector3{0, 0.06f, 0}, aspect * 0.9f, "Default", 0);
        AddText(scene, nullptr, name, at + Vector3{0, -0.5f, 0}, 0.13f, false);
    }
    for (int k = 0; k < extras; ++k) {
        const Vector3 at = place(static_cast<int>(files.size()) + k);
        AddSprite(scene, nullptr, "cell", at, {1.1f, 1.1f}, "Background", 0,
                  {1.0f, 1.0f, 1.0f, 0.35f});
        AddSprite(scene, nullptr, "ladybird", at + Vector3{0, 0.06f, 0}, {0.9f, 0.9f}, "Default",
                  0);
        AddSprite(scene, nullptr, "ladybird_shell", at + Vector3{0, 0.06f, 0}, {0.9f, 0.9f},
                  "Default", 1, kChipColors[static_cast<std::size_t>(k)]);
        AddText(scene, nullptr, "ladybird tinted", at + Vector3{0, -0.5f, 0}, 0.13f, false);
    }
}

// The choice is made now but the scene is built when the returned function runs. Neither function
// captures anything, so `options` need not outlive this call.
SceneBuilder DemoSceneFor(const Options& options) {
    if (options.spriteSheet) {
        return [](Scene& scene, const SceneServices& services, std::string& error) {
            const std::filesystem::path folder = services.content / "sprites";
            std::error_code ec;
            // Checked first, because BuildSpriteSheetScene would accept a missing folder silently
            // and show a nearly empty sheet. On failure the scene is left untouched and `error`
            // holds the reason.
            if (!std::filesystem::is_directory(folder, ec)) {
                error = "sprite folder " + folder.string() + " does not exist";
                return false;
            }
            BuildSpriteSheetScene(scene, folder);
            return true;
        };
    }
    return [](Scene& scene, const SceneServices&, std::string&) {
        BuildDemoScene(scene);
        return true;
    };
}

}  // namespace app
