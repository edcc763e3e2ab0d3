/*
 * Fills the panels of the map side of the game: the background, the paged level list with its
 * lives and coins, and the two cards that open over it. Each builder hangs its nodes under the
 * panel it is given and returns without showing anything. Text that changes is not written once
 * but set by ViewBinding callbacks, which read the player's profile and the selected level through
 * their static `main` pointers on each run, and so cope with either being absent. Buttons lead on
 * by showing another page by name or by starting the level.
 */
#include "app/map_screens.hpp"

#include "app/level_list_view.hpp"
#include "app/level_texts.hpp"
#include "app/session_actions.hpp"
#include "app/ui_kit.hpp"
#include "app/view_binding.hpp"
#include "grid/level_profile.hpp"
#include "grid/project_parameters.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "profile/profile_assistant.hpp"
#include "ui/android_back_button.hpp"
#include "ui/ui_assistant.hpp"

#include <algorithm>
#include <array>
#include <string>

namespace app {

namespace {

using Zarvo::ProfileAssistant;

// Does nothing while no UIAssistant exists.
void ShowPage(const char* name) {
    if (Zarvo::UIAssistant::main) Zarvo::UIAssistant::main->ShowPage(name);
}

// An absent profile reads as 0, so counters show a number either way.
std::int32_t Item(std::string_view id) {
    const ProfileAssistant* profiles = ProfileAssistant::main;
    return profiles && profiles->local_profile ? profiles->local_profile->Get(id) : 0;
}

// "Full", or the time until the next life as m:ss.
std::string NextLifeText() {
    ProfileAssistant* profiles = ProfileAssistant::main;
    if (!profiles || !profiles->local_profile) return "";
    // Without project parameters the limit is taken as 5.
    const std::int32_t limit =
        Zarvo::ProjectParameters::main ? Zarvo::ProjectParameters::main->lifes_limit : 5;
    // The test is >=, so a player holding more lives than the limit also reads "Full". The lives
    // counter compares against this exact word, so changing it here means changing it there.
    if (profiles->local_profile->Get(ProfileAssistant::kLife) >= limit) return "Full";
    const double seconds =
        profiles->local_profile->next_life_time.SecondsSince(profiles->clock().LocalNow());
    // Once the due moment has passed the difference is negative; the clamp shows zero instead
    // until the life is granted.
    return Zarvo::Utils::ToTimerFormat(static_cast<float>(std::max(0.0, seconds)));
}

// An icon with a number beside it, hung from the top-left or top-right corner.
void AddCounter(host::Node& bar, const char* name, const char* sprite, bool right,
                std::function<std::string()> text) {
    // One number picks the corner: it sets both the anchor and the last pair passed to AddPlaced,
    // and the 16-unit inset changes sign with it, so the counter moves inward from whichever edge
    // it hangs on.
    const float side = right ? 1.0f : 0.0f;
    host::UIRect* rect = ui::AddPlaced(bar, name, {side, 0.5f}, {320.0f, 80.0f},
                                       {right ? -16.0f : 16.0f, 0.0f}, {side, 0.5f});
    ui::AddImage(rect->node(), "Icon", sprite, {0.0f, 0.5f}, {68.0f, 68.0f}, {40.0f, 0.0f});
    // The number and, for lives, the time to the next one stay on one line.
    host::UILabel* label =
        ui::AddLabel(rect->node(), "Count", "", {0.0f, 0.5f}, {230.0f, 60.0f}, {200.0f, 0.0f},
                     44.0f, true, ui::kCream, host::TextAlign::Left);
    label->wrap = false;
    // The binding sits on the label's own node, which is why it can hold a plain pointer to the
    // label.
    label->node().AddComponent<ViewBinding>([label, text] { label->text = text(); });
}

// Three stars side by side, the middle one raised, filled from `stars()`.
void AddStarRow(host::Node& parent, host::Vector2 position, float size,
                std::function<int()> stars) {
    host::UIRect* row =
        ui::AddPlaced(parent, "Stars", {0.5f, 1.0f}, {size * 3.4f, size * 1.2f}, position);
    std::array<host::UIImage*, 3> images{};
    for (int i = 0; i < 3; ++i) {
        // Offsets run from the middle star: with size 96 the centres are at -105.6, 0 and 105.6,
        // so the outer edges reach 153.6 each way and fit the row's width of 326.4. The middle one
        // is raised by 11.52.
        images[static_cast<std::size_t>(i)] = ui::AddImage(
            row->node(), "Star" + std::to_string(i + 1), "star_empty", {0.5f, 0.5f}, {size, size},
            {(static_cast<float>(i) - 1.0f) * size * 1.1f, i == 1 ? size * 0.12f : 0.0f});
    }
    row->node().AddComponent<ViewBinding>([images, stars] {
        // Asked once per run, so the three images agree. A result of 2 fills indexes 0 and 1 and
        // leaves index 2 empty.
        const int filled = stars();
        for (std::size_t i = 0; i < images.size(); ++i)
            images[i]->sprite = static_cast<int>(i) < filled ? "star" : "star_empty";
    });
}

}  // namespace

// Returns the card's node, not the panel, so that callers place their content relative to the
// card.
host::Node& AddCard(host::Node& panel, float height, const char* title) {
    host::UIRect* card = ui::AddPlaced(panel, "Card", {0.5f, 0.5f}, {620.0f, height});
    ui::AddPanelBack(card->node())->sprite = "card";
    // Created even for an empty title, because BuildLevelSelectedPopup looks this label up by its
    // name and fills it later.
    ui::AddLabel(card->node(), "Title", title, {0.5f, 1.0f}, {560.0f, 80.0f}, {0.0f, -66.0f}, 56.0f,
                 true, ui::kGold);
    return card->node();
}

void BuildMapBackground(host::Node& panel) {
    auto* back = panel.AddComponent<host::UIImage>();
    back->sprite = "background";
    // Tints the picture slightly blue by holding back red and green.
    back->color = {0.85f, 0.88f, 1.0f, 1.0f};
}

void BuildLevelList(host::Node& panel) {
    host::UIRect* bar = ui::AddRect(panel, "TopBar");
    bar->anchorMin = {0.0f, 1.0f};
    bar->offsetMin = {0.0f, -110.0f};
    bar->offsetMax = {0.0f, -10.0f};
    AddCounter(bar->node(), "Lives", "heart", false, [] {
        // Built once and used twice. The time is added only while a life is on its way: "3  12:40"
        // then, but a bare "5" when lives are full or no profile is loaded.
        const std::string next = NextLifeText();
        return std::to_string(Item(ProfileAssistant::kLife)) +
               (next.empty() || next == "Full" ? "" : "  " + next);
    });
    AddCounter(bar->node(), "Coins", "coin", true, [] { return LevelTexts::Number(Item("seed")); });
    ui::AddLabel(panel, "Title", "Levels", {0.5f, 1.0f}, {600.0f, 90.0f}, {0.0f, -170.0f}, 68.0f,
                 true, ui::kGold);

    auto* view = panel.AddComponent<LevelListView>();
    host::UIRect* grid = ui::AddRect(panel, "Grid");
    // Both anchors are the top centre, so the offsets are plain distances from it: a box 680 wide
    // and 900 high, starting 250 below the top edge.
    grid->anchorMin = {0.5f, 1.0f};
    grid->anchorMax = {0.5f, 1.0f};
    grid->offsetMin = {-340.0f, -1150.0f};
    grid->offsetMax = {340.0f, -250.0f};
    view->grid = &grid->node();
    // The buttons hold the view weakly, so a click that comes after the view is gone does nothing.
    // They read page() at the click, not now, and so step from the page then showing.
    host::Weak<LevelListView> self(view);
    view->previous = ui::AddButton(panel, "Previous", "<", {0.5f, 0.0f}, {110.0f, 100.0f},
                                   {-220.0f, 90.0f}, [self] {
                                       if (auto* v = self.get()) v->ShowPage(v->page() - 1);
                                   });
    view->next =
        ui::AddButton(panel, "Next", ">", {0.5f, 0.0f}, {110.0f, 100.0f}, {220.0f, 90.0f}, [self] {
            if (auto* v = self.get()) v->ShowPage(v->page() + 1);
        });
    view->pageLabel =
        ui::AddLabel(panel, "Page", "", {0.5f, 0.0f}, {240.0f, 60.0f}, {0.0f, 90.0f}, 40.0f, true);
}

void BuildLevelSelectedPopup(host::Node& panel) {
    host::Node& card = AddCard(panel, 640.0f, "");
    // Relies on AddCard naming its label "Title"; the result is used without a null test, so the
    // two names must stay the same.
    auto* title = card.Find("Title")->GetComponent<host::UILabel>();
    title->node().AddComponent<ViewBinding>([title] {
        const auto* level = Zarvo::LevelProfile::main.get();
        title->text = level ? "Level " + std::to_string(level->level) : "";
    });
    AddStarRow(card, {0.0f, -190.0f}, 96.0f, [] {
        const auto* level = Zarvo::LevelProfile::main.get();
        const ProfileAssistant* profiles = ProfileAssistant::main;
        // No selected level or no profile shows three empty stars.
        if (!level || !profiles || !profiles->local_profile) return 0;
        return LevelTexts::Stars(*level, profiles->local_profile->GetScore(level->level));
    });
    host::UILabel* goal = ui::AddLabel(card, "Goal", "", {0.5f, 1.0f}, {560.0f, 130.0f},
                                       {0.0f, -330.0f}, 42.0f, false);
    goal->node().AddComponent<ViewBinding>([goal] {
        const auto* level = Zarvo::LevelProfile::main.get();
        // Two lines in one label, such as "Score 1 500 points" above "in 25 moves".
        goal->text = level ? LevelTexts::Target(*level) + "\n" + LevelTexts::Limit(*level) : "";
    });
    ui::AddButton(card, "Play", "Play", {0.5f, 0.0f}, {340.0f, 120.0f}, {0.0f, 110.0f},
                  SessionActions::StartLevel, 56.0f);
    // Leaving returns to the level list by page name; the selected level is not cleared here.
    host::UIButton* close = ui::AddButton(card, "Close", "X", {1.0f, 1.0f}, {92.0f, 92.0f},
                                          {-20.0f, -20.0f}, [] { ShowPage("LevelList"); });
    close->node().AddComponent<Zarvo::AndroidBackButton>();
}

void BuildNotEnoughLifes(host::Node& panel) {
    host::Node& card = AddCard(panel, 520.0f, "No lives left");
    ui::AddImage(card, "Heart", "heart", {0.5f, 1.0f}, {120.0f, 120.0f}, {0.0f, -190.0f});
    host::UILabel* next = ui::AddLabel(card, "NextLife", "", {0.5f, 1.0f}, {560.0f, 70.0f},
                                       {0.0f, -300.0f}, 40.0f, false);
    next->node().AddComponent<ViewBinding>(
        [next] { next->text = "Next life in " + NextLifeText(); });
    host::UIButton* ok = ui::AddButton(
        card, "Ok", "OK", {0.5f, 0.0f}, {280.0f, 110.0f}, {0.0f, 100.0f},
        [] { ShowPage("LevelList"); }, 52.0f);
    ok->node().AddComponent<Zarvo::AndroidBackButton>();
}

}  // namespace app
