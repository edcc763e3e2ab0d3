/*
 * Shows the open levels as pages of buttons and rebuilds the whole page when something it displays
 * has changed. OnEnable picks the page, ShowPage changes it, and Update compares a fingerprint of
 * the open levels, best scores and page with the one stored at the last Rebuild. OpenLevels,
 * PageCount and BestScore read the profile and the level registry afresh on each call, so the view
 * holds no copy of progress beyond that fingerprint.
 */
#include "map/level_list_view.hpp"

#include "board/level.hpp"
#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "pages/level_texts.hpp"
#include "profile/profile_assistant.hpp"
#include "ui/ui_kit.hpp"

#include <algorithm>
#include <string>

namespace Zarvo {

namespace {

constexpr float kButton = 136.0f;
// Centre to centre, in the same units as kButton: 28 are left between columns and 40 between rows.
constexpr float kPitchX = 164.0f;
constexpr float kPitchY = 176.0f;

// 0 stands both for a level without a score and for no loaded profile.
std::int32_t BestScore(std::int32_t level) {
    const Zarvo::ProfileAssistant* profiles = Zarvo::ProfileAssistant::main;
    return profiles && profiles->local_profile ? profiles->local_profile->GetScore(level) : 0;
}

// Rounds up: with 20 to a page, 20 levels give 39 / 20 = 1 page and 21 give 40 / 20 = 2. The
// minimum of 1 keeps the upper bound of the page clamps from dropping below 0.
int PageCount() {
    return std::max(
        1, (LevelListView::OpenLevels() + LevelListView::kPerPage - 1) / LevelListView::kPerPage);
}

}  // namespace

std::int32_t LevelListView::OpenLevels() {
    std::int32_t current = 1;
    if (const Zarvo::ProfileAssistant* profiles = Zarvo::ProfileAssistant::main;
        profiles && profiles->local_profile)
        current = std::max(1, profiles->local_profile->current_level);
    // Levels are numbered without gaps from 1; the list ends with the last registered one.
    std::int32_t open = 0;
    // Stops at the first unregistered number: with a current level of 7 and levels 1 to 5
    // registered the result is 5, and with none registered it is 0.
    while (open < current && Zarvo::Level::all.count(open + 1))
        ++open;
    return open;
}

void LevelListView::OnEnable() {
    // Opening the list shows the page with the furthest open level.
    page_ = std::max(0, OpenLevels() - 1) / kPerPage;
    shown_ = -1;
    Rebuild();
}

void LevelListView::Update() {
    if (Signature() != shown_) Rebuild();
}

// Asking for the page already shown does nothing, so pressing past either end causes no rebuild.
void LevelListView::ShowPage(int index) {
    const int clamped = std::clamp(index, 0, PageCount() - 1);
    if (clamped == page_) return;
    page_ = clamped;
    Rebuild();
}

std::int64_t LevelListView::Signature() const {
    std::int64_t sum = OpenLevels();
    for (std::int32_t level = 1; level <= OpenLevels(); ++level)
        sum = sum * 31 + BestScore(level);
    return sum * 131 + page_;
}

void LevelListView::Rebuild() {
    host::Node* parent = grid.get();
    // Leaves `shown_` as it was, so after OnEnable's reset Update keeps trying until there is a
    // grid.
    if (!parent) return;
    // The number of open levels may have shrunk since the page was chosen. The clamp comes before
    // the fingerprint is taken because the page is part of it.
    page_ = std::clamp(page_, 0, PageCount() - 1);
    shown_ = Signature();
    for (const auto& child : parent->children())
        child->Destroy();
    const std::int32_t open = OpenLevels();
    const std::int32_t first = page_ * kPerPage + 1;
    // With 27 open levels, page 1 runs from 21 to 27 and passes a count of 7. With no open levels
    // `last` is 0, below `first`, and no button is made.
    const std::int32_t last = std::min(open, first + kPerPage - 1);
    for (std::int32_t level = first; level <= last; ++level)
        AddButton(*parent, level, level - first, last - first + 1);

    const bool paged = PageCount() > 1;
    if (auto* b = previous.get()) {
        b->node().SetActive(paged);
        b->interactable = page_ > 0;
    }
    if (auto* b = next.get()) {
        b->node().SetActive(paged);
        b->interactable = page_ + 1 < PageCount();
    }
    if (auto* label = pageLabel.get()) {
        label->node().SetActive(paged);
        label->text = std::to_string(page_ + 1) + " / " + std::to_string(PageCount());
    }
}

void LevelListView::AddButton(host::Node& parent, std::int32_t level, int slot, int count) {
    const int column = slot % kColumns;
    // Slot 5 of 7 is column 1 of row 1, which holds min(4, 7 - 4) = 3 buttons, so its x is (1 - 1)
    // * 164 = 0, the middle. Its y is -176, and half a button more is taken off below.
    const int row = slot / kColumns;
    // A row that is not full is centred.
    const int inRow = std::min(kColumns, count - row * kColumns);
    const host::Vector2 at{
        (static_cast<float>(column) - static_cast<float>(inRow - 1) * 0.5f) * kPitchX,
        -static_cast<float>(row) * kPitchY};
    host::UIButton* button = ui::AddButton(
        parent, "Level_" + std::to_string(level), "", {0.5f, 1.0f}, {kButton, kButton},
        at + host::Vector2{0.0f, -kButton * 0.5f}, [level] { Zarvo::Level::LoadLevel(level); });
    host::Node& node = button->node();
    ui::AddLabel(node, "Number", std::to_string(level), {0.5f, 0.5f}, {kButton, 70.0f},
                 {0.0f, 14.0f}, 60.0f, true);
    const auto found = Zarvo::Level::all.find(level);
    const int stars = found != Zarvo::Level::all.end() && found->second
                          ? LevelTexts::Stars(*found->second, BestScore(level))
                          : 0;
    for (int i = 0; i < 3; ++i) {
        // The stars sit at x -36, 0 and 36, with the middle one raised by 6 to form a slight arch.
        // The first `stars` of them are filled.
        ui::AddImage(node, "Star" + std::to_string(i + 1), i < stars ? "star" : "star_empty",
                     {0.5f, 0.0f}, {38.0f, 38.0f},
                     {(static_cast<float>(i) - 1.0f) * 36.0f, 34.0f + (i == 1 ? 6.0f : 0.0f)});
    }
}

}  // namespace Zarvo
