#include "hud/hud_builder.hpp"

#include "board/slot.hpp"
#include "boosters/booster_button.hpp"
#include "boosters/booster_list.hpp"
#include "boosters/booster_shake.hpp"
#include "chips/block.hpp"
#include "chips/chip.hpp"
#include "chips/jelly.hpp"
#include "grid/level_profile.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "pages/level_texts.hpp"
#include "session/session_assistant.hpp"
#include "ui/android_back_button.hpp"
#include "ui/item_counter.hpp"
#include "ui/ui_assistant.hpp"
#include "ui/ui_kit.hpp"
#include "ui/view_binding.hpp"
#include "ui/visibility_masks.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace Zarvo {

namespace {

using Zarvo::FieldTarget;
using Zarvo::LevelProfile;
using Zarvo::SessionAssistant;

constexpr float kTopRow = 100.0f;
// The booster bar under the board.
constexpr float kBoosterButton = 116.0f;
constexpr float kBarBottom = 26.0f;
constexpr float kPanelTop = 118.0f;
constexpr float kPanelHeight = 256.0f;
constexpr float kPanelWidth = 688.0f;
constexpr float kCaption = 30.0f;
constexpr float kBarWidth = 236.0f;
// Column widths; they add up to the panel's.
constexpr float kLimitWidth = 200.0f;
constexpr float kScoreWidth = 288.0f;
constexpr float kTargetWidth = 200.0f;
// Advance of a bold digit, in line heights, for fitting a number to its column.
constexpr float kDigitAdvance = 0.72f;

constexpr std::array<const char*, 6> kChipSprites = {"chip_red",    "chip_green",  "chip_blue",
                                                     "chip_yellow", "chip_purple", "chip_orange"};

const LevelProfile* Level() {
    return LevelProfile::main.get();
}

// A column of the panel.
host::Node& Column(host::Node& panel, const std::string& name, float left, float width) {
    host::UIRect* rect = ui::AddRect(panel, name);
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {0.0f, 1.0f};
    rect->offsetMin = {left, 0.0f};
    rect->offsetMax = {left + width, 0.0f};
    return rect->node();
}

// The column's caption on top, the rest is for the value.
void AddCaption(host::Node& column, const char* key, float width) {
    ui::FitOneLine(*ui::AddPhrase(column, "Caption", key, {0.5f, 1.0f}, {width - 16.0f, 40.0f},
                                  {0.0f, -40.0f}, kCaption, false, ui::kSoft)
                        ->label);
}

void BuildTopRow(host::Node& hud) {
    host::UIRect* row = ui::AddRect(hud, "TopRow");
    row->anchorMin = {0.0f, 1.0f};
    row->anchorMax = {1.0f, 1.0f};
    row->offsetMin = {24.0f, -12.0f - kTopRow};
    row->offsetMax = {-24.0f, -12.0f};
    ui::AddPhrase(*row->node().CreateChild("Level"), "level_title", 44.0f, true, ui::kCream,
                  host::TextAlign::Left, {{"level", "CurrentLevel"}});
    host::UIButton* pause = ui::AddButton(row->node(), "PauseButton", "", {1.0f, 0.5f},
                                          {kTopRow, kTopRow}, {-kTopRow * 0.5f, 0.0f}, [] {
                                              if (Zarvo::UIAssistant::main)
                                                  Zarvo::UIAssistant::main->ShowPage("Pause");
                                          });
    ui::AddImage(pause->node(), "Icon", "pause", {0.5f, 0.5f}, {kTopRow * 0.5f, kTopRow * 0.5f},
                 {0.0f, kTopRow * 0.06f});
    pause->node().AddComponent<Zarvo::AndroidBackButton>();
}

void BuildLimit(host::Node& panel) {
    host::Node& column = Column(panel, "Limit", 0.0f, kLimitWidth);
    // "Moves" or "Time", by the level's kind of limit.
    for (const Zarvo::Limitation limitation : {Zarvo::Limitation::Moves, Zarvo::Limitation::Time}) {
        host::UIRect* holder = ui::AddRect(column, std::string(Zarvo::LimitationName(limitation)));
        holder->node().AddComponent<Zarvo::LimitationMask>(
            std::vector<Zarvo::Limitation>{limitation});
        AddCaption(holder->node(), limitation == Zarvo::Limitation::Time ? "hud_time" : "hud_moves",
                   kLimitWidth);
    }
    host::UILabel* value = ui::AddLabel(column, "Value", "", {0.5f, 0.5f}, {kLimitWidth, 100.0f},
                                        {0.0f, -18.0f}, ui::kHudNumber, true);
    value->node().AddComponent<ViewBinding>([value] {
        const LevelProfile* level = Level();
        const SessionAssistant* session = SessionAssistant::main;
        if (!level || !session) return;
        value->text = level->limitation == Zarvo::Limitation::Time
                          ? Zarvo::Utils::ToTimerFormat(std::max(0.0f, session->timeLeft))
                          : std::to_string(std::max(0, session->movesCount));
    });
}

void BuildScore(host::Node& panel) {
    host::Node& column = Column(panel, "Score", kLimitWidth, kScoreWidth);
    AddCaption(column, "hud_score", kScoreWidth);
    host::UILabel* value = ui::AddLabel(column, "Value", "0", {0.5f, 0.5f}, {kScoreWidth, 100.0f},
                                        {0.0f, 8.0f}, ui::kHudNumber, true);
    host::UIImage* bar =
        ui::AddImage(column, "Bar", "bar", {0.5f, 0.0f}, {kBarWidth, 30.0f}, {0.0f, 46.0f});
    bar->preserveAspect = false;
    host::UIRect* fill = ui::AddRect(bar->node(), "Fill");
    fill->anchorMax = {0.0f, 1.0f};
    auto* fillImage = fill->node().AddComponent<host::UIImage>();
    fillImage->sprite = "bar_fill";
    fillImage->raycastTarget = false;
    std::array<host::UIImage*, 3> stars{};
    for (int i = 0; i < 3; ++i) {
        stars[static_cast<std::size_t>(i)] =
            ui::AddImage(bar->node(), "Star" + std::to_string(i + 1), "star_empty", {0.0f, 0.5f},
                         {46.0f, 46.0f});
    }
    value->node().AddComponent<ViewBinding>([value, fill, stars] {
        const LevelProfile* level = Level();
        const SessionAssistant* session = SessionAssistant::main;
        if (!level || !session) return;
        value->text = LevelTexts::Number(session->score);
        const float top = static_cast<float>(std::max(1, level->thirdStarScore));
        fill->anchorMax.x = std::clamp(static_cast<float>(session->score) / top, 0.0f, 1.0f);
        const std::array<std::int32_t, 3> thresholds = {
            level->firstStarScore, level->secondStarScore, level->thirdStarScore};
        for (std::size_t i = 0; i < stars.size(); ++i) {
            const float at = std::clamp(static_cast<float>(thresholds[i]) / top, 0.0f, 1.0f);
            // The last star sits on the bar's end, inside it.
            auto* rect = stars[i]->node().GetComponent<host::UIRect>();
            rect->Place({at, 0.5f}, {46.0f, 46.0f}, {i == 2 ? -20.0f : 0.0f, 2.0f});
            stars[i]->sprite = session->score >= thresholds[i] ? "star" : "star_empty";
        }
    });
}

// What is left of the target, counted on the board or in the session.
int TargetLeft(const host::Scene& scene, const LevelProfile& level,
               const SessionAssistant& session) {
    switch (level.target) {
        case FieldTarget::Jelly:
            return static_cast<int>(scene.FindAll<Zarvo::Jelly>().size());
        case FieldTarget::Block:
            return static_cast<int>(scene.FindAll<Zarvo::Block>().size());
        case FieldTarget::SugarDrop:
            return std::max(0, level.targetSugarDropsCount - session.targetSugarDropsCount);
        case FieldTarget::Jam:
            return static_cast<int>(std::count_if(Zarvo::Slot::all.begin(), Zarvo::Slot::all.end(),
                                                  [](const Zarvo::Slot* s) { return !s->jam; }));
        case FieldTarget::Color:
        case FieldTarget::None:
            break;
    }
    return std::max(0, level.firstStarScore - session.score);
}

const char* TargetSprite(FieldTarget target) {
    switch (target) {
        case FieldTarget::Jelly:
            return "jelly_1";
        case FieldTarget::Block:
            return "block_1";
        case FieldTarget::SugarDrop:
            return "sugar_drop";
        case FieldTarget::Jam:
            return "jam";
        case FieldTarget::Color:
        case FieldTarget::None:
            break;
    }
    return "star";
}

// Up to six chips with the count still to collect, three to a row.
void BuildColorTargets(host::Node& column) {
    host::UIRect* box = ui::AddRect(column, "Colors");
    box->Stretch(6.0f, 20.0f, 6.0f, 48.0f);
    std::array<host::Node*, 6> items{};
    std::array<host::UILabel*, 6> counts{};
    for (std::size_t i = 0; i < items.size(); ++i) {
        host::UIRect* item = ui::AddPlaced(box->node(), "Color" + std::to_string(i), {0.0f, 1.0f},
                                           {64.0f, 90.0f}, {}, {0.0f, 1.0f});
        ui::AddImage(item->node(), "Chip", kChipSprites[i], {0.5f, 1.0f}, {52.0f, 52.0f},
                     {0.0f, -26.0f});
        counts[i] = ui::AddLabel(item->node(), "Count", "", {0.5f, 0.0f}, {64.0f, 40.0f},
                                 {0.0f, 20.0f}, 36.0f, true);
        items[i] = &item->node();
    }
    box->node().AddComponent<ViewBinding>([box, items, counts] {
        const SessionAssistant* session = SessionAssistant::main;
        const LevelProfile* level = Level();
        const bool shown = level && session && level->target == FieldTarget::Color;
        int slot = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int left = shown ? session->countOfEachTargetCount[i] : 0;
            items[i]->SetActive(left > 0);
            if (left <= 0) continue;
            counts[i]->text = std::to_string(left);
            items[i]->GetComponent<host::UIRect>()->Place(
                {0.0f, 1.0f}, {64.0f, 90.0f},
                {4.0f + 68.0f * static_cast<float>(slot % 3),
                 -94.0f * static_cast<float>(slot / 3)},
                {0.0f, 1.0f});
            ++slot;
        }
        (void)box;
    });
}

void BuildTarget(host::Node& panel) {
    host::Node& column = Column(panel, "Target", kLimitWidth + kScoreWidth, kTargetWidth);
    AddCaption(column, "hud_target", kTargetWidth);
    host::UIImage* icon =
        ui::AddImage(column, "Icon", "star", {0.5f, 1.0f}, {72.0f, 72.0f}, {0.0f, -92.0f});
    host::UILabel* count = ui::AddLabel(column, "Count", "", {0.5f, 0.0f}, {kTargetWidth, 90.0f},
                                        {0.0f, 56.0f}, ui::kHudNumber, true);
    BuildColorTargets(column);
    host::Scene* scene = &panel.scene();
    // On the column: it stays active while the icon and the count come and go.
    column.AddComponent<ViewBinding>([scene, icon, count] {
        const LevelProfile* level = Level();
        const SessionAssistant* session = SessionAssistant::main;
        const bool single = level && session && level->target != FieldTarget::Color;
        icon->node().SetActive(single);
        count->node().SetActive(single);
        if (!single) return;
        icon->sprite = TargetSprite(level->target);
        const int left = TargetLeft(*scene, *level, *session);
        count->text = left > 0 ? LevelTexts::Number(left) : "\u2713";  // a tick once met
        // Five glyphs and more would spill into the score: those few shrink to fit.
        const float glyphs = static_cast<float>(count->text.size());
        count->fontSize = std::min(ui::kHudNumber, kTargetWidth / (kDigitAdvance * glyphs));
    });
}

struct BoosterSpec {
    const char* item;
    const char* sprite;
    Zarvo::BoosterButton::BoosterButtonType type;
    const char* logic;
};

// One round button of the bar: the booster's picture, its count in a badge, and a "+" in
// the badge while the player has none (a press then opens the store).
void AddBoosterButton(host::Node& bar, const BoosterSpec& spec, float x) {
    using Type = Zarvo::BoosterButton::BoosterButtonType;
    host::UIButton* button =
        ui::AddButton(bar, std::string("Booster_") + spec.item, "", {0.5f, 0.5f},
                      {kBoosterButton, kBoosterButton}, {x, 0.0f}, [] {});
    host::Node& node = button->node();
    node.SetActive(false);
    ui::AddImage(node, "Icon", spec.sprite, {0.5f, 0.5f},
                 {kBoosterButton * 0.66f, kBoosterButton * 0.66f}, {0.0f, 4.0f});
    ui::AddCountBadge(node, 44.0f);
    std::vector<Zarvo::Limitation> limits{Zarvo::Limitation::Moves, Zarvo::Limitation::Time};
    auto* booster = node.AddComponent<Zarvo::BoosterButton>(
        spec.item, spec.type, spec.logic, spec.type == Type::Message ? "BoosterActivate" : "",
        std::move(limits));
    if (spec.type == Type::Message) node.AddComponent<Zarvo::BoosterShake>()->booster = booster;
    node.SetActive(true);
}

// The in-level boosters under the board, those the level's kind of limit allows.
void BuildBoosterBar(host::Node& hud) {
    using Type = Zarvo::BoosterButton::BoosterButtonType;
    const std::array<BoosterSpec, 4> boosters = {{
        {"spoon", "item_spoon", Type::Page, "BoosterCut"},
        {"finger", "item_finger", Type::Page, "BoosterFinger"},
        {"hand", "item_hand", Type::Page, "BoosterSwitch"},
        {"shaker", "item_shaker", Type::Message, ""},
    }};
    host::UIRect* bar = ui::AddPlaced(hud, "Boosters", {0.5f, 0.0f}, {600.0f, kBoosterButton},
                                      {0.0f, kBarBottom + kBoosterButton * 0.5f});
    bar->node().SetActive(false);
    for (std::size_t i = 0; i < boosters.size(); ++i)
        AddBoosterButton(bar->node(), boosters[i], (static_cast<float>(i) - 1.5f) * 150.0f);
    bar->node().AddComponent<Zarvo::BoosterList>();
    bar->node().SetActive(true);
}

}  // namespace

void BuildHud(host::Node& hud) {
    BuildTopRow(hud);
    host::UIRect* panel = ui::AddRect(hud, "Panel");
    // Its columns have fixed widths: a wide window centres the panel instead of stretching it.
    panel->anchorMin = {0.5f, 1.0f};
    panel->anchorMax = {0.5f, 1.0f};
    panel->offsetMin = {-kPanelWidth * 0.5f, -kPanelTop - kPanelHeight};
    panel->offsetMax = {kPanelWidth * 0.5f, -kPanelTop};
    ui::AddPanelBack(panel->node());
    BuildLimit(panel->node());
    BuildScore(panel->node());
    BuildTarget(panel->node());
    BuildBoosterBar(hud);
}

void PlaceFieldArea(host::Node& area) {
    auto* rect = area.GetComponent<host::UIRect>();
    if (!rect) rect = area.AddComponent<host::UIRect>();
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    // Room under the board for the sugar exits' arrows above the booster bar.
    rect->offsetMin = {16.0f, kBarBottom + kBoosterButton + 56.0f};
    rect->offsetMax = {-16.0f, -kPanelTop - kPanelHeight - 20.0f};
}

}  // namespace Zarvo
