#include "hud/hud_builder.hpp"

#include "boosters/booster_button.hpp"
#include "boosters/booster_list.hpp"
#include "boosters/booster_shake.hpp"
#include "chips/chip.hpp"
#include "grid/level_profile.hpp"
#include "grid/utils.hpp"
#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "hud/combo_feedback.hpp"
#include "hud/field_area.hpp"
#include "hud/hud_layout.hpp"
#include "hud/hud_target.hpp"
#include "hud/score_bar.hpp"
#include "hud/score_counter.hpp"
#include "pages/level_texts.hpp"
#include "session/session_assistant.hpp"
#include "ui/android_back_button.hpp"
#include "ui/item_counter.hpp"
#include "ui/screen_orientation_mask.hpp"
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
// A landscape layout's column beside the board keeps this far from the screen's left edge.
constexpr float kSideMargin = 40.0f;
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
    host::UILabel* value =
        ui::AddLabel(column, "Value", "", {0.5f, 0.5f}, {kLimitWidth - 36.0f, 100.0f},
                     {6.0f, -18.0f}, ui::kHudNumber, true);
    // "01:46" is wider than the column at the counters' size: it shrinks, never wraps.
    ui::FitOneLine(*value);
    value->node().AddComponent<ViewBinding>([value] {
        const LevelProfile* level = Level();
        const SessionAssistant* session = SessionAssistant::main;
        if (!level || !session) return;
        value->text = level->limitation == Zarvo::Limitation::Time
                          ? Zarvo::Utils::ToTimerFormat(std::max(0.0f, session->timeLeft))
                          : std::to_string(std::max(0, session->movesCount));
    });
}

// A won star pops in over its notch, on real time so it pops while the game is frozen too.
host::AnimationClip StarGetClip() {
    host::AnimationClip clip;
    clip.name = "Get";
    clip.length = 0.45f;
    host::AnimationTrack track;
    track.scale = {{0.0f, {0.2f, 0.2f, 1.0f}, host::Ease::Out},
                   {0.22f, {1.5f, 1.5f, 1.0f}, host::Ease::InOut},
                   {0.45f, host::Vector3::one()}};
    track.rotation = {{0.0f, -40.0f, host::Ease::Out}, {0.3f, 8.0f}, {0.45f, 0.0f}};
    clip.tracks.push_back(std::move(track));
    return clip;
}

void BuildScore(host::Node& panel) {
    host::Node& column = Column(panel, "Score", kLimitWidth, kScoreWidth);
    AddCaption(column, "hud_score", kScoreWidth);
    host::UILabel* value = ui::AddLabel(column, "Value", "0", {0.5f, 0.5f}, {kScoreWidth, 100.0f},
                                        {0.0f, 8.0f}, ui::kHudNumber, true);
    value->node().AddComponent<ScoreCounter>()->label = value;
    host::UIImage* bar =
        ui::AddImage(column, "Bar", "bar", {0.5f, 0.0f}, {kBarWidth, 30.0f}, {0.0f, 46.0f});
    bar->preserveAspect = false;
    host::UIRect* fill = ui::AddRect(bar->node(), "Fill");
    fill->anchorMax = {0.0f, 1.0f};
    auto* fillImage = fill->node().AddComponent<host::UIImage>();
    fillImage->sprite = "bar_fill";
    fillImage->raycastTarget = false;
    bar->node().AddComponent<ScoreBar>()->slider = fill;
    for (int i = 0; i < 3; ++i) {
        host::UIImage* notch =
            ui::AddImage(bar->node(), "Star" + std::to_string(i + 1), "star_empty", {0.0f, 0.5f},
                         {46.0f, 46.0f}, {0.0f, 2.0f});
        // Each notch ends at its star's share of the bar, so the last one stays inside it.
        auto* place = notch->node().AddComponent<ScoreBarNotch>();
        place->star = static_cast<StarType>(i);
        host::UIImage* won =
            ui::AddImage(notch->node(), "Won", "star", {0.5f, 0.5f}, {46.0f, 46.0f});
        won->raycastTarget = false;
        auto* anim = won->node().AddComponent<host::Animation>();
        anim->useRealTime = true;
        anim->AddClip(StarGetClip());
        auto* star = won->node().AddComponent<ScoreBarStar>();
        star->starType = static_cast<StarType>(i);
        star->anim = anim;
        star->image = won;
    }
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
    return "target_score";
}

// Up to six chips with the count still to collect, three to a row.
void BuildColorTargets(host::Node& column) {
    host::UIRect* box = ui::AddRect(column, "Colors");
    box->Stretch(6.0f, 20.0f, 6.0f, 48.0f);
    std::array<host::Node*, 6> items{};
    std::array<host::UILabel*, 6> counts{};
    for (std::size_t i = 0; i < items.size(); ++i) {
        // The name a collected chip of this colour flies to.
        host::UIRect* item = ui::AddPlaced(
            box->node(),
            "ColorTargetItem" + std::string(Zarvo::Chip::ColorName(static_cast<int>(i))),
            {0.0f, 1.0f}, {64.0f, 90.0f}, {}, {0.0f, 1.0f});
        ui::AddImage(item->node(), "Chip", kChipSprites[i], {0.5f, 1.0f}, {52.0f, 52.0f},
                     {0.0f, -26.0f});
        counts[i] = ui::AddLabel(item->node(), "Count", "", {0.5f, 0.0f}, {64.0f, 40.0f},
                                 {0.0f, 20.0f}, 36.0f, true);
        items[i] = &item->node();
    }
    box->node().AddComponent<ViewBinding>([items, counts] {
        const SessionAssistant* session = SessionAssistant::main;
        const LevelProfile* level = Level();
        const bool shown = level && session && level->target == FieldTarget::Color;
        int wanted = 0;
        for (std::size_t i = 0; i < items.size(); ++i)
            wanted += shown && session->countOfEachTargetCount[i] > 0 ? 1 : 0;
        // Three to a row within the column (its 188 pixels hold three 64-pixel items 60
        // apart), each row centred.
        constexpr float kBox = kTargetWidth - 12.0f;
        constexpr float kItem = 64.0f;
        constexpr float kStep = 60.0f;
        int slot = 0;
        for (std::size_t i = 0; i < items.size(); ++i) {
            const int left = shown ? session->countOfEachTargetCount[i] : 0;
            items[i]->SetActive(left > 0);
            if (left <= 0) continue;
            counts[i]->text = std::to_string(left);
            const int row = slot / 3;
            const int inRow = std::min(3, wanted - row * 3);
            const float start = (kBox - kItem - kStep * static_cast<float>(inRow - 1)) * 0.5f;
            items[i]->GetComponent<host::UIRect>()->Place(
                {0.0f, 1.0f}, {kItem, 90.0f},
                {start + kStep * static_cast<float>(slot % 3), -94.0f * static_cast<float>(row)},
                {0.0f, 1.0f});
            ++slot;
        }
    });
}

void BuildTarget(host::Node& panel) {
    host::Node& column = Column(panel, "Target", kLimitWidth + kScoreWidth, kTargetWidth);
    // Named for what the level asks for: "Jelly", "Colours" ...; a score level's goal is
    // "Target", as "Score" already heads the column beside it.
    for (const FieldTarget target :
         {FieldTarget::None, FieldTarget::Jelly, FieldTarget::Block, FieldTarget::Color,
          FieldTarget::SugarDrop, FieldTarget::Jam}) {
        const std::string name(Zarvo::FieldTargetName(target));
        host::UIRect* holder = ui::AddRect(column, "Caption" + name);
        holder->node().AddComponent<Zarvo::ModeMask>(std::vector<FieldTarget>{target});
        AddCaption(holder->node(),
                   target == FieldTarget::None ? "hud_target" : ("targetmodename_" + name).c_str(),
                   kTargetWidth);
    }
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
        const int left = HudTarget::Left(*scene, *level, *session);
        count->text = left > 0 ? LevelTexts::Number(left) : "\u2713";  // a tick once met
        // Five glyphs and more would spill into the score: those few shrink to fit.
        const float glyphs = static_cast<float>(count->text.size());
        count->fontSize = std::min(ui::kHudNumber, kTargetWidth / (kDigitAdvance * glyphs));
    });
}

// The word a big cascade earns, over the middle of the board: it pops up, holds and fades,
// on real time.
host::AnimationClip ComboClip() {
    host::AnimationClip clip;
    clip.name = ComboFeedback::kClip;
    clip.length = 1.3f;
    host::AnimationTrack word;
    word.path = "Word";
    word.scale = {{0.0f, {0.3f, 0.3f, 1.0f}, host::Ease::Out},
                  {0.25f, {1.15f, 1.15f, 1.0f}, host::Ease::InOut},
                  {0.4f, host::Vector3::one()},
                  {1.3f, {1.05f, 1.05f, 1.0f}}};
    word.position = {{0.0f, {0.0f, -30.0f, 0.0f}, host::Ease::Out},
                     {0.4f, {0.0f, 0.0f, 0.0f}},
                     {1.3f, {0.0f, 40.0f, 0.0f}}};
    word.tint = {{0.0f, host::Color::white()},
                 {0.9f, host::Color::white(), host::Ease::In},
                 {1.3f, host::Color::clear()}};
    clip.tracks.push_back(std::move(word));
    return clip;
}

void BuildComboFeedback(host::Node& hud) {
    // Over the board's area (the layout moves it with the board).
    host::UIRect* holder = ui::AddRect(hud, "ComboFeedback");
    host::UILabel* word = ui::AddLabel(holder->node(), "Word", "", {0.5f, 0.5f}, {680.0f, 160.0f},
                                       {0.0f, 0.0f}, 96.0f, true, ui::kGold);
    ui::FitOneLine(*word);
    word->raycastTarget = false;
    auto* anim = holder->node().AddComponent<host::Animation>();
    anim->useRealTime = true;
    anim->AddClip(ComboClip());
    auto* feedback = holder->node().AddComponent<ComboFeedback>();
    feedback->text = word;
    feedback->anim = anim;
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

// The places of the panel, the booster bar and the board's area, one frame of slots per
// screen orientation (see HudLayout).
std::array<host::Weak<host::Node>, 2> BuildLayouts(host::Node& hud) {
    std::array<host::Weak<host::Node>, 2> frames;
    host::UIRect* layouts = ui::AddRect(hud, "Layouts");
    using Orientation = ScreenOrientationMask::ScreenOrientation;
    for (const Orientation orientation : {Orientation::Portrait, Orientation::Landscape}) {
        const bool landscape = orientation == Orientation::Landscape;
        host::UIRect* holder = ui::AddRect(layouts->node(), landscape ? "Landscape" : "Portrait");
        holder->node().AddComponent<ScreenOrientationMask>(orientation);
        host::UIRect* frame = ui::AddRect(holder->node(), "Frame");
        host::UIRect* panel = ui::AddRect(frame->node(), "Panel");
        // Over the board in portrait; in landscape at the top of a column beside it.
        const float left = landscape ? kSideMargin : -kPanelWidth * 0.5f;
        panel->anchorMin = {landscape ? 0.0f : 0.5f, 1.0f};
        panel->anchorMax = panel->anchorMin;
        panel->offsetMin = {left, -kPanelTop - kPanelHeight};
        panel->offsetMax = {left + kPanelWidth, -kPanelTop};
        ui::AddPlaced(frame->node(), "Boosters", {landscape ? 0.0f : 0.5f, 0.0f},
                      {600.0f, kBoosterButton},
                      {landscape ? kSideMargin + kPanelWidth * 0.5f : 0.0f,
                       kBarBottom + kBoosterButton * 0.5f});
        host::UIRect* field = ui::AddRect(frame->node(), "Field");
        if (landscape) {
            // Right of the column, clear of the pause button in the top corner.
            field->offsetMin = {kSideMargin * 2.0f + kPanelWidth, 24.0f};
            field->offsetMax = {-24.0f, -kPanelTop - 12.0f};
        } else {
            // Room under the board for the sugar exits' arrows above the booster bar.
            field->offsetMin = {16.0f, kBarBottom + kBoosterButton + 56.0f};
            field->offsetMax = {-16.0f, -kPanelTop - kPanelHeight - 20.0f};
        }
        frames[landscape ? 1 : 0] = &frame->node();
    }
    return frames;
}

}  // namespace

void BuildHud(host::Node& hud) {
    BuildTopRow(hud);
    host::UIRect* panel = ui::AddRect(hud, "Panel");
    // Its columns have fixed widths: a wide window moves the panel instead of stretching it.
    panel->anchorMin = {0.5f, 1.0f};
    panel->anchorMax = {0.5f, 1.0f};
    panel->offsetMin = {-kPanelWidth * 0.5f, -kPanelTop - kPanelHeight};
    panel->offsetMax = {kPanelWidth * 0.5f, -kPanelTop};
    ui::AddPanelBack(panel->node());
    BuildLimit(panel->node());
    BuildScore(panel->node());
    BuildTarget(panel->node());
    BuildBoosterBar(hud);
    BuildComboFeedback(hud);
    const auto frames = BuildLayouts(hud);
    auto* layout = hud.AddComponent<HudLayout>();
    layout->frames = frames;
    layout->panel = panel;
    if (host::Node* combo = hud.FindChild("ComboFeedback"))
        layout->combo = combo->GetComponent<host::UIRect>();
    if (host::Node* bar = hud.FindChild("Boosters"))
        layout->boosters = bar->GetComponent<host::UIRect>();
}

void PlaceFieldArea(host::Node& area) {
    auto* rect = area.GetComponent<host::UIRect>();
    if (!rect) rect = area.AddComponent<host::UIRect>();
    area.AddComponent<FieldArea>()->rect = rect;
    rect->anchorMin = {0.0f, 0.0f};
    rect->anchorMax = {1.0f, 1.0f};
    rect->offsetMin = {16.0f, kBarBottom + kBoosterButton + 56.0f};
    rect->offsetMax = {-16.0f, -kPanelTop - kPanelHeight - 20.0f};
    // The head-up display's layout places it for the screen's shape from then on.
    if (host::Node* parent = area.parent()) {
        if (host::Node* hud = parent->FindChild("HUD")) {
            if (auto* layout = hud->GetComponent<HudLayout>()) {
                layout->field = rect;
                layout->Apply();
            }
        }
    }
}

}  // namespace Zarvo
