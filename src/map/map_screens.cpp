#include "map/map_screens.hpp"

#include "boosters/booster_button.hpp"
#include "boosters/start_up_boosters.hpp"
#include "grid/level_profile.hpp"
#include "grid/project_parameters.hpp"
#include "grid/utils.hpp"
#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "hud/target_description_display.hpp"
#include "map/level_map.hpp"
#include "map/score_star_from_memory.hpp"
#include "map/star_level_button.hpp"
#include "pages/level_texts.hpp"
#include "services/ad_mob_ui_manager.hpp"
#include "services/service_assistant.hpp"
#include "store/zarvo_store_assistant.hpp"
#include "store/zarvo_store_purchaser.hpp"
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

void ShowPage(const char* name) {
    if (Zarvo::UIAssistant::main) Zarvo::UIAssistant::main->ShowPage(name);
}

// An icon with a count beside it, hung from the top-left or top-right corner. Returns the
// node the count goes on.
host::Node& AddCounter(host::Node& bar, const char* name, const char* sprite, bool right) {
    const float side = right ? 1.0f : 0.0f;
    host::UIRect* rect = ui::AddPlaced(bar, name, {side, 0.5f}, {320.0f, 80.0f},
                                       {right ? -16.0f : 16.0f, 0.0f}, {side, 0.5f});
    ui::AddImage(rect->node(), "Icon", sprite, {0.0f, 0.5f}, {68.0f, 68.0f}, {40.0f, 0.0f});
    return rect->node();
}

// A round button `size` wide with a picture and its caption under it, along the bottom edge
// (`side` -1 the left corner, 0 the middle, 1 the right corner).
void AddBottomButton(host::Node& panel, const char* name, const char* sprite,
                     const char* captionKey, float side, float size,
                     std::function<void()> onClick) {
    host::UIButton* button =
        ui::AddButton(panel, name, "", {(side + 1.0f) * 0.5f, 0.0f}, {size, size},
                      {-side * 80.0f, 54.0f + size * 0.5f}, std::move(onClick));
    ui::AddImage(button->node(), "Icon", sprite, {0.5f, 0.5f}, {size * 0.64f, size * 0.64f},
                 {0.0f, 6.0f});
    ui::FitOneLine(*ui::AddPhrase(button->node(), "Caption", captionKey, {0.5f, 0.0f},
                                  {150.0f, 40.0f}, {0.0f, -22.0f}, 28.0f, true)
                        ->label);
}

// The number of `item` the player holds, beside a counter's icon.
void AddItemCount(host::Node& counter, const char* item, float width) {
    host::UILabel* label =
        ui::AddLabel(counter, "Count", "", {0.0f, 0.5f}, {width, 60.0f},
                     {84.0f + width * 0.5f, 0.0f}, 44.0f, true, ui::kCream, host::TextAlign::Left);
    label->wrap = false;
    label->node().AddComponent<ItemCounter>(item);
}

// Three stars side by side, the middle one raised, filled from `stars()`.
void AddStarRow(host::Node& parent, host::Vector2 position, float size,
                std::function<int()> stars) {
    host::UIRect* row =
        ui::AddPlaced(parent, "Stars", {0.5f, 1.0f}, {size * 3.4f, size * 1.2f}, position);
    std::array<host::UIImage*, 3> images{};
    for (int i = 0; i < 3; ++i) {
        images[static_cast<std::size_t>(i)] = ui::AddImage(
            row->node(), "Star" + std::to_string(i + 1), "star_empty", {0.5f, 0.5f}, {size, size},
            {(static_cast<float>(i) - 1.0f) * size * 1.1f, i == 1 ? size * 0.12f : 0.0f});
    }
    row->node().AddComponent<ViewBinding>([images, stars] {
        const int filled = stars();
        for (std::size_t i = 0; i < images.size(); ++i)
            images[i]->sprite = static_cast<int>(i) < filled ? "star" : "star_empty";
    });
}

// The start-up boosters to equip for the level: a toggle each, ringed while equipped, with
// the count held (a "+" at none: a press then opens the store), locked on the first levels.
void AddStartUpBoosters(host::Node& card, float y) {
    constexpr float kSize = 116.0f;
    const std::array<std::pair<const char*, const char*>, 3> boosters = {
        {{"bombs", "item_bombs"}, {"rainbow", "rainbow_heart"}, {"ladybird", "item_ladybird"}}};
    host::UIRect* row =
        ui::AddPlaced(card, "StartUpBoosters", {0.5f, 0.0f}, {480.0f, kSize}, {0.0f, y});
    for (std::size_t i = 0; i < boosters.size(); ++i) {
        const auto& [item, sprite] = boosters[i];
        host::UIButton* button =
            ui::AddButton(row->node(), std::string("SUBooster_") + item, "", {0.5f, 0.5f},
                          {kSize, kSize}, {(static_cast<float>(i) - 1.0f) * 150.0f, 0.0f}, [] {});
        host::Node& node = button->node();
        node.SetActive(false);
        // The ring of an equipped booster, under its picture.
        host::UIImage* ring = ui::AddImage(node, "Selected", "powerup_glow", {0.5f, 0.5f},
                                           {kSize * 1.25f, kSize * 1.25f});
        ring->preserveAspect = false;
        ui::AddRect(node, "Unselected");
        ui::AddImage(node, "Icon", sprite, {0.5f, 0.5f}, {kSize * 0.62f, kSize * 0.62f},
                     {0.0f, 4.0f});
        ui::AddCountBadge(node, 42.0f);
        auto* sub = node.AddComponent<Zarvo::SUBoosterButton>(item);
        sub->selected = &ring->node();
        sub->unselected = node.FindChild("Unselected");
        node.AddComponent<Zarvo::SUBoosterLocker>();
        node.SetActive(true);
    }
}

// Full lives now, for seeds: the store's offer of lives, when it has one.
void AddRefill(host::Node& card) {
    const Zarvo::ZarvoStoreAssistant* store = Zarvo::ZarvoStoreAssistant::main;
    if (!store) return;
    const auto offer = std::find_if(store->offers.begin(), store->offers.end(),
                                    [](const auto& o) { return o.good == "life"; });
    if (offer == store->offers.end()) return;
    host::UIButton* button =
        ui::AddButton(card, "Refill", "", {0.5f, 0.0f}, {420.0f, 100.0f}, {0.0f, 230.0f}, [] {});
    ui::FitOneLine(*ui::AddPhrase(button->node(), "Caption", "refill_lives", {0.0f, 0.5f},
                                  {230.0f, 56.0f}, {145.0f, 6.0f}, 34.0f, true)
                        ->label);
    ui::AddImage(button->node(), "Coin", "coin", {1.0f, 0.5f}, {44.0f, 44.0f}, {-120.0f, 6.0f});
    host::UILabel* price = ui::AddLabel(button->node(), "Price", "", {1.0f, 0.5f}, {90.0f, 56.0f},
                                        {-55.0f, 6.0f}, 34.0f, true);
    auto* purchaser = button->node().AddComponent<Zarvo::ZarvoStorePurchaser>(
        offer->seeds, offer->good, offer->count);
    purchaser->price = price;
    purchaser->purchaseButton = button;
}

}  // namespace

void BuildMap(host::Node& panel, const MapChapters& table) {
    panel.AddComponent<LevelMap>(table);
}

void BuildLevelList(host::Node& panel) {
    host::UIRect* bar = ui::AddRect(panel, "TopBar");
    bar->anchorMin = {0.0f, 1.0f};
    bar->offsetMin = {0.0f, -110.0f};
    bar->offsetMax = {0.0f, -10.0f};
    // A strip of shade behind the counters, so they read over any scenery.
    host::UIRect* shade = ui::AddRect(bar->node(), "Shade");
    shade->offsetMin = {-20.0f, -10.0f};
    shade->offsetMax = {20.0f, 10.0f};
    auto* strip = shade->node().AddComponent<host::UIImage>();
    strip->sprite = "panel";
    host::Node& lives = AddCounter(bar->node(), "Lives", "heart", false);
    AddItemCount(lives, "life", 60.0f);
    // The time to the next life, or "Full" while every life is there.
    ui::AddTemplate(lives, "NextLife", "{timer}", {0.0f, 0.5f}, {170.0f, 60.0f}, {230.0f, 0.0f},
                    36.0f, false, ui::kSoft, host::TextAlign::Left, {{"timer", "NextLifeTimer"}},
                    true);
    AddItemCount(AddCounter(bar->node(), "Coins", "coin", true), "seed", 200.0f);

    // The wheel bottom left, the store bottom right, kept above an advertising banner.
    host::UIRect* bottom = ui::AddRect(panel, "Bottom");
    bottom->node().AddComponent<ViewBinding>([bottom] {
        const AdMobUIManager* admob = AdMobUIManager::main;
        const float lift = admob && admob->BannerShown() ? AdMobUIManager::kBannerHeight : 0.0f;
        bottom->offsetMin.y = lift;
    });
    AddBottomButton(bottom->node(), "WheelButton", "item_spin", "button_wheel", -1.0f, 112.0f,
                    [] { ShowPage("SpinWheel"); });
    AddBottomButton(bottom->node(), "StoreButton", "store", "button_store", 1.0f, 112.0f, [] {
        Zarvo::BoosterButton::boosterSelectedId.clear();
        ShowPage("Store");
    });
    // A way out of the game for every device (a desktop window has no home button). Not on
    // the back key: that closes whichever popup is over the map.
    AddBottomButton(bottom->node(), "ExitButton", "exit_door", "button_exit", 0.0f, 96.0f, [] {
        if (ServiceAssistant::main) ServiceAssistant::main->Quit();
    });
}

void BuildLevelSelectedPopup(host::Node& panel) {
    host::Node& card = ui::AddCard(panel, 780.0f, "level_title", {{"level", "CurrentLevel"}});
    AddStarRow(card, {0.0f, -190.0f}, 96.0f, [] {
        const auto* level = Zarvo::LevelProfile::main.get();
        return level ? ScoreStarFromMemory::HowManyStars(level->level) : 0;
    });
    // What the level asks for, in one sentence.
    host::UILabel* goal = ui::AddLabel(card, "Goal", "", {0.5f, 1.0f}, {560.0f, 120.0f},
                                       {0.0f, -340.0f}, 40.0f, false, ui::kCream);
    goal->node().AddComponent<TargetDescriptionDisplay>()->text = goal;
    AddStartUpBoosters(card, 270.0f);
    host::UIButton* play = ui::AddButton(card, "Play", "button_play", {0.5f, 0.0f},
                                         {340.0f, 120.0f}, {0.0f, 110.0f}, {}, 56.0f);
    host::Weak<StarLevelButton> star(play->node().AddComponent<StarLevelButton>());
    play->onClick.AddListener([star] {
        if (StarLevelButton* s = star.get()) s->OnClick();
    });
    host::UIButton* close =
        ui::AddButton(card, "Close", ui::Caption::Symbol("\u2715"), {1.0f, 1.0f}, {92.0f, 92.0f},
                      {-20.0f, -20.0f}, [] { ShowPage("LevelList"); });
    close->node().AddComponent<Zarvo::AndroidBackButton>();
}

void BuildNotEnoughLifes(host::Node& panel) {
    host::Node& card = ui::AddCard(panel, 640.0f, "no_lives_title");
    ui::AddImage(card, "Heart", "heart", {0.5f, 1.0f}, {120.0f, 120.0f}, {0.0f, -190.0f});
    ui::AddPhrase(card, "NextLife", "next_life_in", {0.5f, 1.0f}, {560.0f, 70.0f}, {0.0f, -300.0f},
                  40.0f, false, ui::kCream, host::TextAlign::Center, {{"time", "NextLifeTimer"}},
                  true);
    AddRefill(card);
    host::UIButton* ok = ui::AddButton(
        card, "Ok", "button_ok", {0.5f, 0.0f}, {280.0f, 110.0f}, {0.0f, 100.0f},
        [] { ShowPage("LevelList"); }, 52.0f);
    ok->node().AddComponent<Zarvo::AndroidBackButton>();
}

}  // namespace Zarvo
