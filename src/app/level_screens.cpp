/*
 * Builds the panels shown around a level: loading, pause, target banner, out of moves, win and
 * lose. Each Build function adds its nodes once and hands whatever can change, such as texts, star
 * sprites and greyed buttons, to ViewBinding functions that read the game's state anew. That state
 * is reached through static `main` pointers, which are checked for null before use, so a panel can
 * stand without a session, level or profile. Presses go out to SessionActions, UIAssistant or
 * AudioAssistant; the panels keep no game state themselves.
 */
#include "app/level_screens.hpp"

#include "app/level_texts.hpp"
#include "app/map_screens.hpp"
#include "app/session_actions.hpp"
#include "app/ui_kit.hpp"
#include "app/view_binding.hpp"
#include "board/level.hpp"
#include "grid/level_profile.hpp"
#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "host/ui_slider.hpp"
#include "profile/profile_assistant.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/android_back_button.hpp"
#include "ui/ui_assistant.hpp"

#include <array>
#include <string>

namespace app {

namespace {

using Zarvo::AudioAssistant;
using Zarvo::LevelProfile;
using Zarvo::SessionAssistant;

// Falls back to 0 without a session, so the win and lose panels show a zero score and no stars are
// lit.
std::int32_t Score() {
    return SessionAssistant::main ? SessionAssistant::main->score : 0;
}

// A label whose text follows `text()` while it shows.
host::UILabel* AddLiveLabel(host::Node& parent, const char* name, host::Vector2 position,
                            host::Vector2 size, float fontSize, bool bold,
                            std::function<std::string()> text, host::Color color = ui::kCream) {
    // Created with an empty text, which the binding below fills in. The anchor is the top centre,
    // so a negative y in `position` moves the label down the card.
    host::UILabel* label =
        ui::AddLabel(parent, name, "", {0.5f, 1.0f}, size, position, fontSize, bold, color);
    // Captures by value, as the binding runs long after this function has returned.
    label->node().AddComponent<ViewBinding>([label, text] { label->text = text(); });
    return label;
}

// The three stars a score earns on the level being played, the middle one raised.
void AddScoreStars(host::Node& card, float y) {
    host::UIRect* row = ui::AddPlaced(card, "Stars", {0.5f, 1.0f}, {380.0f, 130.0f}, {0.0f, y});
    std::array<host::UIImage*, 3> images{};
    for (int i = 0; i < 3; ++i) {
        // The index becomes an offset from the centre: 0, 1 and 2 give x of -122, 0 and 122, and
        // only the middle star is lifted, by 14.
        images[static_cast<std::size_t>(i)] = ui::AddImage(
            row->node(), "Star" + std::to_string(i + 1), "star_empty", {0.5f, 0.5f},
            {112.0f, 112.0f}, {(static_cast<float>(i) - 1.0f) * 122.0f, i == 1 ? 14.0f : 0.0f});
    }
    // The array of pointers is copied into the binding because the local one is gone by then. With
    // 2 stars earned, indexes 0 and 1 show "star" and index 2 "star_empty".
    row->node().AddComponent<ViewBinding>([images] {
        const LevelProfile* level = LevelProfile::main.get();
        const int stars = level ? LevelTexts::Stars(*level, Score()) : 0;
        for (std::size_t i = 0; i < images.size(); ++i)
            images[i]->sprite = static_cast<int>(i) < stars ? "star" : "star_empty";
    });
}

// The music switch: shows the state the press would leave.
void AddMuteButton(host::Node& card, host::Vector2 position) {
    host::UIButton* button =
        ui::AddButton(card, "Mute", "", {0.5f, 0.0f}, {300.0f, 92.0f}, position, [] {
            if (AudioAssistant::main) AudioAssistant::main->MuteButton();
        });
    // The button itself has an empty label; this separate caption gives the binding a label of its
    // own to write to.
    host::UIRect* text = ui::AddRect(button->node(), "Caption");
    text->Stretch(8.0f, 10.0f, 8.0f, 0.0f);
    host::UILabel* caption = ui::AddLabel(text->node(), "", 36.0f, true);
    caption->node().AddComponent<ViewBinding>([caption] {
        const bool muted = AudioAssistant::main && AudioAssistant::main->mute;
        caption->text = muted ? "Music off" : "Music on";
    });
}

// `music` chooses the channel for both directions: the slider's handler sends the value to it, and
// the binding brings the current volume back.
void AddVolume(host::Node& card, const char* name, const char* caption, float y, bool music) {
    ui::AddLabel(card, std::string(name) + "Caption", caption, {0.5f, 1.0f}, {180.0f, 60.0f},
                 {-190.0f, y}, 38.0f, false, ui::kSoft, host::TextAlign::Left);
    host::UISlider* slider =
        ui::AddSlider(card, name, {0.5f, 1.0f}, {330.0f, 60.0f}, {90.0f, y}, [music](float v) {
            if (!AudioAssistant::main) return;
            if (music) {
                AudioAssistant::main->ChangeMusicVolume(v);
            } else {
                AudioAssistant::main->ChangeSFXVolume(v);
            }
        });
    slider->node().AddComponent<ViewBinding>([slider, music] {
        // A slider being dragged is left alone, or the binding would pull the knob back to the
        // stored volume under the player's finger.
        if (!AudioAssistant::main || slider->pressed()) return;
        // Set without notifying, so that showing the volume does not count as the player changing
        // it.
        slider->SetValueWithoutNotify(music ? AudioAssistant::main->musicVolume()
                                            : AudioAssistant::main->sfxVolume());
    });
}

// Without a level this is false, so the texts and the item lookup fall back to the move-limited
// case.
bool TimeLimited() {
    const LevelProfile* level = LevelProfile::main.get();
    return level && level->limitation == Zarvo::Limitation::Time;
}

// The items that buy more of the limit: "time" on a time-limited level, else "move".
int ExtraItems() {
    // No profile counts as no items, which greys the More button in BuildNoMoreMoves.
    const Zarvo::ProfileAssistant* profiles = Zarvo::ProfileAssistant::main;
    if (!profiles || !profiles->local_profile) return 0;
    return profiles->local_profile->Get(TimeLimited() ? "time" : "move");
}

bool HasNextLevel() {
    // Looks for the following number among the known levels: on level 7 it needs an entry for 8.
    const LevelProfile* level = LevelProfile::main.get();
    return level && Zarvo::Level::all.count(level->level + 1) > 0;
}

}  // namespace

void BuildLoading(host::Node& panel) {
    ui::AddLabel(panel, "Text", "Loading...", {0.5f, 1.0f}, {600.0f, 80.0f}, {0.0f, -190.0f}, 52.0f,
                 true, ui::kSoft);
}

void BuildDim(host::Node& panel) {
    ui::AddDim(panel);
}

// The three buttons are 112 high and stand 130 apart (-200, -330, -460), which leaves 18 between
// them; a new row has to keep that step and push the sliders down. The music switch is placed from
// the card's bottom edge instead, so the card's height decides its distance from the sliders.
void BuildPause(host::Node& panel) {
    host::Node& card = AddCard(panel, 900.0f, "Paused");
    host::UIButton* resume = ui::AddButton(card, "Resume", "Resume", {0.5f, 1.0f}, {400.0f, 112.0f},
                                           {0.0f, -200.0f}, [] {
                                               if (Zarvo::UIAssistant::main)
                                                   Zarvo::UIAssistant::main->ShowPage("Field");
                                           });
    resume->node().AddComponent<Zarvo::AndroidBackButton>();
    ui::AddButton(card, "Restart", "Restart", {0.5f, 1.0f}, {400.0f, 112.0f}, {0.0f, -330.0f},
                  SessionActions::RestartLevel);
    ui::AddButton(card, "Quit", "Quit", {0.5f, 1.0f}, {400.0f, 112.0f}, {0.0f, -460.0f},
                  SessionActions::Quit);
    AddVolume(card, "MusicVolume", "Music", -580.0f, true);
    AddVolume(card, "SfxVolume", "Effects", -660.0f, false);
    AddMuteButton(card, {0.0f, 100.0f});
}

void BuildTargetBanner(host::Node& panel) {
    host::UIRect* banner = ui::AddPlaced(panel, "Banner", {0.5f, 0.5f}, {640.0f, 200.0f});
    auto* back = ui::AddPanelBack(banner->node());
    back->raycastTarget = false;  // the bonus plays on under it
    ui::AddLabel(banner->node(), "Text", "Target reached!", {0.5f, 0.5f}, {600.0f, 120.0f}, {},
                 64.0f, true, ui::kGold);
}

void BuildNoMoreMoves(host::Node& panel) {
    host::Node& card = AddCard(panel, 560.0f, "");
    // Relies on AddCard making a node named "Title" with a label even for an empty text.
    auto* title = card.Find("Title")->GetComponent<host::UILabel>();
    // The kind of limit belongs to the level being played, so the title is bound and not fixed
    // when the panel is built.
    title->node().AddComponent<ViewBinding>(
        [title] { title->text = TimeLimited() ? "Out of time" : "Out of moves"; });
    // With 3 items on a move-limited level this reads "5 more moves for one item?" and, below it,
    // "You have 3." The 15 and 5 are wording only; the grant happens behind AcceptExtraLimit, so
    // the two have to agree.
    AddLiveLabel(card, "Offer", {0.0f, -220.0f}, {560.0f, 140.0f}, 42.0f, false, [] {
        return std::string(TimeLimited() ? "15 more seconds" : "5 more moves") +
               " for one item?\nYou have " + std::to_string(ExtraItems()) + ".";
    });
    ui::AddButton(card, "GiveUp", "Give up", {0.5f, 0.0f}, {250.0f, 110.0f}, {-140.0f, 100.0f},
                  SessionActions::DeclineExtraLimit);
    host::UIButton* more = ui::AddButton(card, "More", "More", {0.5f, 0.0f}, {250.0f, 110.0f},
                                         {140.0f, 100.0f}, SessionActions::AcceptExtraLimit);
    // Greyed while the player has no item to pay with.
    more->node().AddComponent<ViewBinding>([more] { more->interactable = ExtraItems() > 0; });
}

// One panel serves both an ordinary win and a new best score; the name of the current page decides
// the title.
void BuildWin(host::Node& panel) {
    host::Node& card = AddCard(panel, 700.0f, "");
    auto* title = card.Find("Title")->GetComponent<host::UILabel>();
    title->node().AddComponent<ViewBinding>([title] {
        const bool best =
            Zarvo::UIAssistant::main && Zarvo::UIAssistant::main->currentPage == "YouWinBestScore";
        title->text = best ? "New best score!" : "Level complete!";
    });
    AddScoreStars(card, -200.0f);
    AddLiveLabel(card, "Score", {0.0f, -330.0f}, {560.0f, 90.0f}, 64.0f, true,
                 [] { return LevelTexts::Number(Score()); });
    AddLiveLabel(
        card, "Best", {0.0f, -410.0f}, {560.0f, 60.0f}, 36.0f, false,
        [] {
            const LevelProfile* level = LevelProfile::main.get();
            const Zarvo::ProfileAssistant* profiles = Zarvo::ProfileAssistant::main;
            // An empty line is shown instead of a misleading "Best 0" when there is no profile to
            // ask.
            if (!level || !profiles || !profiles->local_profile) return std::string();
            return "Best " + LevelTexts::Number(profiles->local_profile->GetScore(level->level));
        },
        ui::kSoft);
    // The two buttons are 250 wide with centres 280 apart, which leaves a gap of 30. The same
    // layout is used in BuildLose and BuildNoMoreMoves.
    ui::AddButton(card, "Levels", "Levels", {0.5f, 0.0f}, {250.0f, 110.0f}, {-140.0f, 100.0f},
                  SessionActions::Quit);
    host::UIButton* next = ui::AddButton(card, "Next", "Next", {0.5f, 0.0f}, {250.0f, 110.0f},
                                         {140.0f, 100.0f}, SessionActions::PlayNextLevel);
    // Greyed on the last level. It is bound because the same panel may be shown after different
    // levels.
    next->node().AddComponent<ViewBinding>([next] { next->interactable = HasNextLevel(); });
}

void BuildLose(host::Node& panel) {
    host::Node& card = AddCard(panel, 600.0f, "Level failed");
    AddLiveLabel(
        card, "Goal", {0.0f, -190.0f}, {560.0f, 110.0f}, 40.0f, false,
        [] {
            // The goal and the limit are read from the current level each time, on two lines;
            // without a level the label stays blank.
            const LevelProfile* level = LevelProfile::main.get();
            return level ? LevelTexts::Target(*level) + "\n" + LevelTexts::Limit(*level)
                         : std::string();
        },
        ui::kSoft);
    AddLiveLabel(card, "Score", {0.0f, -310.0f}, {560.0f, 90.0f}, 64.0f, true,
                 [] { return LevelTexts::Number(Score()); });
    ui::AddButton(card, "Levels", "Levels", {0.5f, 0.0f}, {250.0f, 110.0f}, {-140.0f, 100.0f},
                  SessionActions::Quit);
    // Uses the same action as Restart on the pause panel, so both ways of starting over behave
    // alike.
    host::UIButton* retry = ui::AddButton(card, "Retry", "Retry", {0.5f, 0.0f}, {250.0f, 110.0f},
                                          {140.0f, 100.0f}, SessionActions::RestartLevel);
    retry->node().AddComponent<Zarvo::AndroidBackButton>();
}

}  // namespace app
