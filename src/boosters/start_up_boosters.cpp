/*
 * Carries a player's start-up booster picks from the level's start page onto the board. Buttons
 * and lockers on the page share one static bag of item ids, and Generate later turns each id it
 * knows into an effect object under the board. When an effect starts, it takes its id out of the
 * bag, pays for one booster and then runs its waves, waiting between them for the level's limit to
 * be used up. Nothing is paid while the player is only toggling, so a pick can be taken back until
 * the effect starts.
 */
#include "boosters/start_up_boosters.hpp"

#include "board/field_assistant.hpp"
#include "boosters/booster_button.hpp"
#include "boosters/booster_stats.hpp"
#include "boosters/i_booster_logic.hpp"
#include "chips/chip.hpp"
#include "grid/project_parameters.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "profile/profile_assistant.hpp"
#include "services/content_assistant.hpp"
#include "session/session_assistant.hpp"
#include "store/zarvo_store_assistant.hpp"
#include "ui/item_counter.hpp"
#include "ui/ui_assistant.hpp"
#include "ui/visibility_masks.hpp"

#include <algorithm>

namespace Zarvo {

// Static, so Generate can read the picks without reaching any button.
std::vector<std::string> SUBoosterButton::bag;

namespace {

bool InBag(const std::string& id) {
    return std::find(SUBoosterButton::bag.begin(), SUBoosterButton::bag.end(), id) !=
           SUBoosterButton::bag.end();
}

float Resource() {
    return SessionAssistant::main ? SessionAssistant::main->GetResource() : 0.0f;
}

}  // namespace

// The bag and the two pictures change together here. The membership test keeps an id from entering
// twice, as when OnEnable restores a pick that is already in the bag.
void SUBoosterButton::SetEquiped(bool value) {
    if (value == _equiped) return;
    _equiped = value;
    if (host::Node* n = selected.get()) n->SetActive(value);
    if (host::Node* n = unselected.get()) n->SetActive(!value);
    if (value && !InBag(boosterItemId)) bag.push_back(boosterItemId);
    if (!value) std::erase(bag, boosterItemId);
}

void SUBoosterButton::Awake() {
    button = node().GetComponent<host::UIButton>();
    PointItemWidgetsAt(node(), boosterItemId);
    // The click handler holds a weak handle, so a press that comes after this component has gone
    // does nothing.
    host::Weak<SUBoosterButton> self(this);
    if (host::UIButton* b = button.get()) {
        b->onClick += [self] {
            if (SUBoosterButton* sub = self.get()) sub->OnClick();
        };
    }
    // `_equiped` starts as true, so this call gets past the equality check and sets both pictures.
    // It also drops the id from the bag: a newly made button begins unequipped.
    SetEquiped(false);
}

void SUBoosterButton::OnEnable() {
    // The bag may have changed while the page was hidden: an effect that started on the board has
    // removed its id, and the button then shows as unequipped.
    SetEquiped(InBag(boosterItemId));
}

void SUBoosterButton::OnClick() {
    if (InventoryCount(boosterItemId) != 0) {
        SetEquiped(!_equiped);
        return;
    }
    if (ZarvoStoreAssistant::main) {
        ZarvoStoreAssistant::main->OpenFor(boosterItemId);
    } else {
        BoosterButton::boosterSelectedId = boosterItemId;
        if (UIAssistant::main) UIAssistant::main->ShowPage("Store");
    }
}

// Makes the effects but does not pay or empty the bag; SUBoosterWaves::Start does both. Without a
// content pool no effect is made and the picks stay in the bag.
void SUBoosterButton::Generate(host::Node& parent) {
    ContentAssistant* content = ContentAssistant::main;
    if (!content) return;
    // A copy, because SUBoosterWaves::Start erases from the bag and that would upset a loop
    // running over the bag itself.
    const std::vector<std::string> equipped = bag;
    for (const std::string& id : equipped) {
        const char* name = id == "bombs"      ? "SUBoosterBombs"
                           : id == "rainbow"  ? "SUBoosterRainbow"
                           : id == "ladybird" ? "SUBoosterLadybird"
                                              : nullptr;
        if (!name) continue;
        if (host::Node* effect = content->GetItem(name)) effect->SetParent(&parent, false);
    }
}

// With no level selected nothing is locked. With `unlockFrom` at 5, level 4 is locked and level 5
// is open.
bool SUBoosterLocker::Locked() const {
    const LevelProfile* level = LevelProfile::main.get();
    return level && level->level < unlockFrom;
}

void SUBoosterLocker::Start() {
    if (host::Node* child = node().FindChild("Icon")) {
        icon = child->GetComponent<host::UIImage>();
        // Must be read before the first Refresh, which may put the locked picture in its place.
        if (icon.get()) unlockedIcon = icon->sprite;
    }
    button = node().GetComponent<host::UIButton>();
    sub = node().GetComponent<SUBoosterButton>();
    selected = node().FindChild("Selected");
    unselected = node().FindChild("Unselected");
    started_ = true;
    Refresh();
}

void SUBoosterLocker::OnEnable() {
    // Before Start the unlocked picture has not been recorded yet, so an earlier enable is left to
    // Start's own Refresh.
    if (started_) Refresh();
}

void SUBoosterLocker::Refresh() {
    host::UIImage* picture = icon.get();
    if (!picture) return;
    const bool locked = Locked();
    picture->sprite = locked ? lockedIcon : unlockedIcon;
    SUBoosterButton* booster = sub.get();
    const bool inBag = booster && InBag(booster->boosterItemId);
    if (locked && inBag) booster->OnClick();
    if (host::UIButton* b = button.get()) b->interactable = !locked;
    // Looked up again because the OnClick above may have changed the bag.
    const bool equipped = booster && InBag(booster->boosterItemId);
    if (host::Node* n = selected.get()) n->SetActive(!locked && equipped);
    if (host::Node* n = unselected.get()) n->SetActive(!locked && !equipped);
}

void SUBoosterWaves::Start() {
    // Taken out before payment, so the id leaves the bag even when SpendBooster refuses.
    std::erase(SUBoosterButton::bag, itemId);
    // Equipped with one in hand, it is paid for now; one the player no longer holds works
    // nowhere (a count cannot go below zero).
    if (!SpendBooster(itemId)) {
        node().Destroy();
        return;
    }
    StartRoutine(Waves());
}

// Runs the first wave at once and then paces the rest. With `total` 4, `count` is 3 after the
// first wave, so the second waits until Resource() drops below 0.75, the third below 0.5 and the
// last below 0.25. If the limit falls past several marks at once, the waves follow one another,
// held back only by their own waits for a resting board. Without a session Resource() is 0 and
// there is no pacing.
host::Routine SUBoosterWaves::Waves() {
    while (true) {
        co_await Wave();
        count -= 1;
        if (count <= 0) {
            node().Destroy();
            co_return;
        }
        // The next wave when the share of the limit left falls below the share of waves left.
        while (Resource() * static_cast<float>(total) >= static_cast<float>(count))
            co_await host::NextFrame();
    }
}

host::Routine SUBoosterBombs::Wave() {
    co_await WaitForBoardRest(0.3f);
    if (FieldAssistant::main) FieldAssistant::main->AddPowerup("SimpleBomb");
    // The second wait lets the board settle after the simple bomb before the cross bomb is added.
    co_await WaitForBoardRest(0.3f);
    if (FieldAssistant::main) FieldAssistant::main->AddPowerup("CrossBomb");
}

host::Routine SUBoosterRainbow::Wave() {
    co_await WaitForBoardRest(0.3f);
    if (FieldAssistant::main) FieldAssistant::main->AddPowerup("RainbowHeart");
}

host::Routine SUBoosterLadybird::Wave() {
    co_await WaitForBoardRest(0.3f);
    ContentAssistant* content = ContentAssistant::main;
    const LevelProfile* level = LevelProfile::main.get();
    // Waves still counts this wave as used, though no ladybird appears.
    if (!content || !level) co_return;
    host::Random& random = scene().random();
    const std::string colour(Chip::chipTypes[static_cast<std::size_t>(random.Range(0, 6))]);
    const float offset = ProjectParameters::main ? ProjectParameters::main->slot_offset : 0.7f;
    const float u = random.Range(-0.5f, 0.5f);
    // For a board 8 wide and 8 high with an offset of 0.7, x lies between -2.8 and 2.8 and y is (2
    // + 4) * 0.7 = 4.2.
    const host::Vector3 at{u * static_cast<float>(level->width) * offset,
                           (2.0f + static_cast<float>(level->height) * 0.5f) * offset, 0.0f};
    host::Node* ladybird = content->GetItem("Ladybird" + colour, at);
    // The count moves on between making the ladybird and setting it off: one made at event 7 goes
    // off at event 8, so a test like BombSupport::BornThisEvent no longer sees it as new.
    if (SessionAssistant::main) SessionAssistant::main->eventCount += 1;
    if (Chip* chip = ladybird ? ladybird->GetComponent<Chip>() : nullptr) chip->DestroyChip();
}

void RegisterStartUpBoosterTemplates(ContentAssistant& content) {
    // The tag argument only carries the component type. `name` is kept as a bare pointer, which
    // holds because the callers pass string literals. These names must match the ones Generate
    // asks for.
    const auto make = [](auto tag, const char* name) {
        return [name](host::Scene& scene) {
            host::Node* root = scene.CreateNode(name);
            root->SetActive(false);
            root->AddComponent<typename decltype(tag)::type>();
            return root;
        };
    };
    content.Register("SUBoosterBombs", make(std::type_identity<SUBoosterBombs>{}, "SUBoosterBombs"),
                     "Boosters");
    content.Register("SUBoosterRainbow",
                     make(std::type_identity<SUBoosterRainbow>{}, "SUBoosterRainbow"), "Boosters");
    content.Register("SUBoosterLadybird",
                     make(std::type_identity<SUBoosterLadybird>{}, "SUBoosterLadybird"),
                     "Boosters");
}

}  // namespace Zarvo
