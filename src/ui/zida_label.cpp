/*
 * Fills label templates from one shared table that maps word names to functions reading live game
 * state. Awake builds the table if no label has done so yet, takes the text widget and subscribes
 * to counter refreshes. Activation, a refresh or a timed Update then leads through UpdateLabel to
 * Render, which swaps placeholders for current values. Many words look up the level, session,
 * profile or store at the moment they are called, so a label can render before these exist and
 * shows an empty string or a default instead.
 */
#include "ui/zida_label.hpp"

#include "board/slot.hpp"
#include "boosters/booster_button.hpp"
#include "chips/block.hpp"
#include "chips/jam.hpp"
#include "grid/level_profile.hpp"
#include "grid/project_parameters.hpp"
#include "grid/utils.hpp"
#include "host/log.hpp"
#include "host/node.hpp"
#include "host/time.hpp"
#include "host/ui_label.hpp"
#include "localization/localization_assistant.hpp"
#include "profile/profile_assistant.hpp"
#include "session/session_assistant.hpp"
#include "store/zarvo_store_assistant.hpp"
#include "ui/item_counter.hpp"
#include "wheel/spin_wheel.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Zarvo {

std::map<std::string, ZidaLabel::Word> ZidaLabel::words;
bool ZidaLabel::initialized = false;

namespace {

// A kind missing from this list would drop out of the keys RequriedLocalizationKeys reports,
// although "TargetModeName" could still ask for its phrase.
constexpr FieldTarget kTargets[] = {FieldTarget::None,  FieldTarget::Jelly,     FieldTarget::Block,
                                    FieldTarget::Color, FieldTarget::SugarDrop, FieldTarget::Jam};

const LevelProfile* Level() {
    return LevelProfile::main.get();
}

// Without a localization assistant the key itself is returned, so "full" simply reads "full".
std::string Phrase(std::string_view key) {
    return LocalizationAssistant::main ? (*LocalizationAssistant::main)[key] : std::string(key);
}

// A number of the selected level; "" while none is selected.
std::string OfLevel(std::int32_t LevelProfile::*field) {
    const LevelProfile* level = Level();
    return level ? std::to_string(level->*field) : "";
}

// A number of the session; "" while there is none.
template <class T>
std::string OfSession(T SessionAssistant::*field) {
    const SessionAssistant* session = SessionAssistant::main;
    return session ? std::to_string(session->*field) : "";
}

// Counts afresh at each call; nothing is cached. The predicate's result only has to convert to
// bool, which lets "BlockCount" return the pointer from its dynamic_cast: null, for a slot without
// a block or with other content, is not counted.
template <class Pred>
std::string CountSlots(Pred pred) {
    return std::to_string(std::count_if(Slot::all.begin(), Slot::all.end(), pred));
}

std::string TwoDigits(long value) {
    char buffer[24];
    std::snprintf(buffer, sizeof buffer, "%02ld", value);
    return buffer;
}

std::string NextLifeTimer() {
    ProfileAssistant* profiles = ProfileAssistant::main;
    if (!profiles || !profiles->local_profile) return "";
    // A limit of 5 stands in until the project parameters exist.
    const std::int32_t limit = ProjectParameters::main ? ProjectParameters::main->lifes_limit : 5;
    if (profiles->local_profile->Get(ProfileAssistant::kLife) >= limit) return Phrase("full");
    // Positive while the next life still lies ahead: this is the due time minus the profile
    // clock's local reading.
    const double left =
        profiles->local_profile->next_life_time.SecondsSince(profiles->clock().LocalNow());
    // A due time already passed would give negative minutes and seconds below, so it is shown as
    // zero.
    if (left <= 0.0) return "00:00";
    // Minutes and seconds of the span; whole hours are not shown.
    const auto whole = static_cast<long>(std::floor(left));
    // 125.9 s is floored to 125 and reads "02:05". 3725 s reads the same, since its 62 minutes
    // leave 2 after the modulo.
    return TwoDigits((whole / 60) % 60) + ":" + TwoDigits(whole % 60);
}

// Joins the counts with commas and raises negative ones to 0, so counts of 4, -1 and 0 give
// "4,0,0".
std::string ColorCollections() {
    const SessionAssistant* session = SessionAssistant::main;
    if (!session) return "";
    std::string out;
    for (std::int32_t count : session->countOfEachTargetCount) {
        if (!out.empty()) out += ',';
        out += std::to_string(std::max(0, count));
    }
    return out;
}

}  // namespace

// Stores functions rather than values, so one build keeps serving as levels and sessions change.
// Clearing first makes a repeated call rebuild the table instead of mixing with old entries.
void ZidaLabel::Initialize() {
    words.clear();
    words["CurrentLevel"] = [] { return OfLevel(&LevelProfile::level); };
    words["CurrentScore"] = [] { return OfSession(&SessionAssistant::score); };
    words["FirstStarScore"] = [] { return OfLevel(&LevelProfile::firstStarScore); };
    words["SecondStarScore"] = [] { return OfLevel(&LevelProfile::secondStarScore); };
    words["ThirdStarScore"] = [] { return OfLevel(&LevelProfile::thirdStarScore); };
    words["BestScore"] = [] {
        const LevelProfile* level = Level();
        const ProfileAssistant* profiles = ProfileAssistant::main;
        if (!level || !profiles || !profiles->local_profile) return std::string();
        return std::to_string(profiles->local_profile->GetScore(level->level));
    };
    words["BlockCount"] = [] {
        return CountSlots([](const Slot* s) { return dynamic_cast<const Block*>(s->block.get()); });
    };
    words["BlockCountTotal"] = [] { return OfSession(&SessionAssistant::blockCountTotal); };
    words["JellyCount"] = [] {
        return CountSlots([](const Slot* s) { return s->jelly.get() != nullptr; });
    };
    words["JellyCountTotal"] = [] { return OfSession(&SessionAssistant::jellyCountTotal); };
    words["JamCount"] = [] {
        return CountSlots([](const Slot* s) { return Jam::GetType(s) == "Jam A"; });
    };
    // The total is the whole number of slots, while "JamCount" counts those whose jam type is "Jam
    // A".
    words["JamCountTotal"] = [] { return std::to_string(Slot::all.size()); };
    words["SugarCount"] = [] { return OfSession(&SessionAssistant::targetSugarDropsCount); };
    words["SugarCountTotal"] = [] { return OfLevel(&LevelProfile::targetSugarDropsCount); };
    words["CurrentMoves"] = [] { return OfSession(&SessionAssistant::movesCount); };
    words["CurrentTime"] = [] {
        const SessionAssistant* session = SessionAssistant::main;
        return session ? Utils::ToTimerFormat(session->timeLeft) : std::string();
    };
    words["WaitingStatus"] = [] { return Utils::waitingStatus; };
    words["TargetModeName"] = [] {
        const LevelProfile* level = Level();
        return level ? Phrase("targetmodename_" + std::string(FieldTargetName(level->target)))
                     : std::string();
    };
    // Players read item names in their own language: the name is the item's phrase.
    words["BoosterSelectedName"] = [] {
        const ZarvoStoreAssistant* store = ZarvoStoreAssistant::main;
        // Null without a store or when the selected id matches no item; the word is then empty.
        const auto* item = store ? store->GetItemByID(BoosterButton::boosterSelectedId) : nullptr;
        return item ? Phrase(item->localization_name()) : std::string();
    };
    words["BoosterSelectedPackDescription"] = [] {
        const ZarvoStoreAssistant* store = ZarvoStoreAssistant::main;
        const auto* item = store ? store->GetItemByID(BoosterButton::boosterSelectedId) : nullptr;
        return item ? Phrase(item->localization_description()) : std::string();
    };
    words["LifesCount"] = [] { return std::to_string(InventoryCount(ProfileAssistant::kLife)); };
    words["SpinCost"] = [] { return std::to_string(SpinWheel::_spinCost); };
    words["LastReward"] = [] { return SpinWheel::lastReward; };
    words["ColorCollections"] = ColorCollections;
    words["NextLifeTimer"] = NextLifeTimer;
    initialized = true;
}

ZidaLabel::ZidaLabel(Setup setup)
    : localized(setup.localized),
      key(std::move(setup.key)),
      text(std::move(setup.text)),
      update(setup.update),
      delay(setup.delay),
      masks(std::move(setup.masks)) {}

std::string ZidaLabel::GetText() const {
    return localized ? Phrase(key) : text;
}

std::string ZidaLabel::Render() const {
    std::string out = GetText();
    for (const Mask& mask : masks) {
        const auto word = words.find(mask.value);
        if (word == words.end() || !word->second) continue;
        const std::string placeholder = "{" + mask.key + "}";
        // Checked before the word runs, because some words walk every slot and an unused mask
        // should not cost that.
        if (out.find(placeholder) == std::string::npos) continue;
        const std::string value = word->second();
        // The search resumes behind the inserted value, so a value that contains its own
        // placeholder is not expanded again and the loop ends. Masks apply in order, so a later
        // mask can still fill its placeholder inside text an earlier one inserted.
        for (std::size_t at = out.find(placeholder); at != std::string::npos;
             at = out.find(placeholder, at + value.size())) {
            out.replace(at, placeholder.size(), value);
        }
    }
    return out;
}

void ZidaLabel::UpdateLabel() {
    if (host::UILabel* widget = label.get()) widget->text = Render();
}

std::vector<std::string> ZidaLabel::RequriedLocalizationKeys() const {
    std::vector<std::string> keys;
    if (localized) keys.push_back(key);
    // Reported whatever the masks are, since any label may be bound to the words that use these
    // phrases.
    keys.push_back("full");  // "NextLifeTimer" with every life there
    for (FieldTarget target : kTargets)
        keys.push_back("targetmodename_" + std::string(FieldTargetName(target)));
    return keys;
}

void ZidaLabel::Awake() {
    // Has to come before the mask check below, which would otherwise warn about each mask of the
    // first label.
    if (!initialized) Initialize();
    label = node().GetComponent<host::UILabel>();
    for (const Mask& mask : masks) {
        if (!words.count(mask.value))
            host::Log::Warning("label \"" + node().name + "\": no word named \"" + mask.value +
                               "\"");
    }
    // The callback holds the label weakly, so a refresh that finds it gone does nothing.
    host::Weak<ZidaLabel> self(this);
    listener_ = ItemCounter::refresh.AddListener([self] {
        if (ZidaLabel* l = self.get()) l->UpdateLabel();
    });
    // Only timed labels have work every frame.
    SkipUpdates(!update);
}

void ZidaLabel::OnEnable() {
    UpdateLabel();
}

void ZidaLabel::Update() {
    const double now = host::Time::realtimeSinceStartup();
    // The interval is counted from the last render, not from a fixed grid: with a delay of 0.2 s
    // and frames 0.15 s apart, renders fall 0.3 s apart. A delay of 0 renders every frame.
    if (now - lastTime < delay) return;
    lastTime = now;
    UpdateLabel();
}

void ZidaLabel::OnDestroy() {
    ItemCounter::refresh.RemoveListener(listener_);
}

}  // namespace Zarvo
