/*
 * Fills the given panel nodes with the widgets of the pages shown while a level loads, pauses,
 * runs out of its limit, is won or is lost. The builders lay out nodes, while values that change
 * in play are read later, inside lambdas that look up the session, level, profile and interface
 * singletons and fall back when one is null. Presses go to SessionActions, QuitConfirm or a
 * singleton. The audio assistant is the exception to late lookup: it must exist before BuildPause
 * runs for the volume sliders to be tied to their stored values. Positions are offsets from an
 * anchor, so rows hung from a card's top have negative y.
 */
#include "pages/level_screens.hpp"

#include "board/level.hpp"
#include "grid/level_profile.hpp"
#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_dropdown.hpp"
#include "host/ui_image.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "host/ui_slider.hpp"
#include "hud/linear_animatior.hpp"
#include "localization/languages_dropdown_menu.hpp"
#include "localization/localization_assistant.hpp"
#include "pages/level_texts.hpp"
#include "pages/quit_confirm.hpp"
#include "pages/session_actions.hpp"
#include "profile/profile_assistant.hpp"
#include "services/audio_assistant.hpp"
#include "session/session_assistant.hpp"
#include "ui/android_back_button.hpp"
#include "ui/formatted_label.hpp"
#include "ui/mute_icon.hpp"
#include "ui/slider_value_from_memory.hpp"
#include "ui/ui_assistant.hpp"
#include "ui/ui_kit.hpp"
#include "ui/view_binding.hpp"
#include "ui/visibility_masks.hpp"

#include <array>
#include <string>

namespace Zarvo {

namespace {

using Zarvo::AudioAssistant;
using Zarvo::LevelProfile;
using Zarvo::SessionAssistant;

// Reads the session afresh on each call, so a caller inside a binding sees the current score;
// without a session it is 0.
std::int32_t Score() {
    return SessionAssistant::main ? SessionAssistant::main->score : 0;
}

// The session's score, as it stands when the page shows.
void AddScore(host::Node& card, float y) {
    // The pair ties the {score} placeholder of the template to the value named "CurrentScore", so
    // no number is passed in here.
    ui::AddTemplate(card, "Score", "{score}", {0.5f, 1.0f}, {560.0f, 90.0f}, {0.0f, y}, 64.0f, true,
                    ui::kCream, host::TextAlign::Center, {{"score", "CurrentScore"}});
}

// The three stars a score earns on the level being played, the middle one raised.
void AddScoreStars(host::Node& card, float y) {
    host::UIRect* row = ui::AddPlaced(card, "Stars", {0.5f, 1.0f}, {380.0f, 130.0f}, {0.0f, y});
    std::array<host::UIImage*, 3> images{};
    for (int i = 0; i < 3; ++i) {
        // The factor i - 1 puts the centres at x = -122, 0 and 122, which leaves 10 between stars
        // 112 wide. The stars start empty and the binding below fills them.
        images[static_cast<std::size_t>(i)] = ui::AddImage(
            row->node(), "Star" + std::to_string(i + 1), "star_empty", {0.5f, 0.5f},
            {112.0f, 112.0f}, {(static_cast<float>(i) - 1.0f) * 122.0f, i == 1 ? 14.0f : 0.0f});
    }
    // The lambda copies the three pointers, because the local array is gone by the time the
    // binding runs. The level and score are read inside it, so the row can be built before a level
    // is chosen.
    row->node().AddComponent<ViewBinding>([images] {
        const LevelProfile* level = LevelProfile::main.get();
        const int stars = level ? LevelTexts::Stars(*level, Score()) : 0;
        // Both sprites are assigned, not just the filled one, so a lower score than last time
        // empties stars again. With 2 stars, indexes 0 and 1 get "star" and index 2 gets
        // "star_empty".
        for (std::size_t i = 0; i < images.size(); ++i)
            images[i]->sprite = static_cast<int>(i) < stars ? "star" : "star_empty";
    });
}

// The music switch: a note, struck through while the music is off, and its caption.
void AddMuteButton(host::Node& card, host::Vector2 position) {
    // The button's own caption is left empty because the icon and the phrase are added as separate
    // children beside each other.
    host::UIButton* button =
        ui::AddButton(card, "Mute", "", {0.5f, 0.0f}, {300.0f, 92.0f}, position, [] {
            if (AudioAssistant::main) AudioAssistant::main->MuteButton();
        });
    host::UIImage* icon = ui::AddImage(button->node(), "Icon", "music_on", {0.0f, 0.5f},
                                       {60.0f, 60.0f}, {62.0f, 6.0f});
    // The two names are the sprites for music on and music off; this component, not the press
    // handler above, is what is given them.
    icon->node().AddComponent<Zarvo::MuteIcon>("music_on", "music_off");
    ui::FitOneLine(*ui::AddPhrase(button->node(), "Caption", "button_music", {0.0f, 0.5f},
                                  {190.0f, 60.0f}, {190.0f, 6.0f}, 36.0f, true)
                        ->label);
}

// One row: the caption on the left and its slider on the right at the same y. The `music` flag
// picks the channel twice, once for what a drag changes and once for the stored value shown, and
// the two choices must agree or the slider would show one volume and set the other.
void AddVolume(host::Node& card, const char* name, const char* captionKey, float y, bool music) {
    ui::FitOneLine(*ui::AddPhrase(card, std::string(name) + "Caption", captionKey, {0.5f, 1.0f},
                                  {200.0f, 60.0f}, {-180.0f, y}, 36.0f, false, ui::kSoft,
                                  host::TextAlign::Left)
                        ->label);
    host::UISlider* slider =
        ui::AddSlider(card, name, {0.5f, 1.0f}, {330.0f, 60.0f}, {90.0f, y}, [music](float v) {
            // Checked at each change and not only at build time, since the callback outlives this
            // function.
            if (!AudioAssistant::main) return;
            if (music) {
                AudioAssistant::main->ChangeMusicVolume(v);
            } else {
                AudioAssistant::main->ChangeSFXVolume(v);
            }
        });
    // Without an audio assistant there is no store to read, so the slider is left as built, with
    // no stored value attached.
    if (!AudioAssistant::main) return;
    // The component gets the store, the key and the default for the same channel that the callback
    // above changes.
    slider->node().AddComponent<Zarvo::SliderValueFromMemory>(
        AudioAssistant::main->store(),
        music ? AudioAssistant::kMusicVolumeKey : AudioAssistant::kSfxVolumeKey,
        music ? AudioAssistant::kDefaultMusicVolume : AudioAssistant::kDefaultSfxVolume);
}

// Laid out like a volume row, with the caption at x = -180 and the control at x = 90, so that the
// columns line up on the pause card. No options are passed to the dropdown here; the attached
// component is responsible for the menu.
void AddLanguageMenu(host::Node& card, float y) {
    ui::FitOneLine(*ui::AddPhrase(card, "LanguageCaption", "pause_language", {0.5f, 1.0f},
                                  {200.0f, 60.0f}, {-180.0f, y}, 36.0f, false, ui::kSoft,
                                  host::TextAlign::Left)
                        ->label);
    host::UIDropdown* menu =
        ui::AddDropdown(card, "Language", {0.5f, 1.0f}, {330.0f, 80.0f}, {90.0f, y}, 34.0f);
    menu->node().AddComponent<Zarvo::LanguagesDropdownMenu>();
}

// False also when no level is selected, so callers then take the branch for moves.
bool TimeLimited() {
    const LevelProfile* level = LevelProfile::main.get();
    return level && level->limitation == Zarvo::Limitation::Time;
}

// The items that buy more of the limit: "time" on a time-limited level, else "move".
int ExtraItems() {
    const Zarvo::ProfileAssistant* profiles = Zarvo::ProfileAssistant::main;
    // No loaded profile counts as no items, which keeps the "More" button greyed.
    if (!profiles || !profiles->local_profile) return 0;
    return profiles->local_profile->Get(TimeLimited() ? "time" : "move");
}

// Level numbers are looked up and not compared with a total: on level 7 this asks whether
// Level::all holds key 8. It is false after the last level, before a gap in the numbering and with
// no level selected.
bool HasNextLevel() {
    const LevelProfile* level = LevelProfile::main.get();
    return level && Zarvo::Level::all.count(level->level + 1) > 0;
}

}  // namespace

void BuildLoading(host::Node& panel) {
    ui::AddPhrase(panel, "Text", "loading", {0.5f, 1.0f}, {600.0f, 80.0f}, {0.0f, -190.0f}, 52.0f,
                  true, ui::kSoft);
    // A chip turning and breathing in the middle while the board is built a cell a frame.
    host::UIImage* chip =
        ui::AddImage(panel, "Spinner", "chip_blue", {0.5f, 0.5f}, {140.0f, 140.0f});
    // The chip is decoration, so it is kept from catching presses.
    chip->raycastTarget = false;
    // Width and height get the same amplitude and frequency, so the chip swells evenly and keeps
    // its shape. Changing one axis alone would make it stretch.
    auto* motion = chip->node().AddComponent<LinearAnimatior>();
    motion->rotZ = true;
    motion->rotZvelocity = -180.0f;
    motion->sizeX = true;
    motion->sizeXampl = 0.12f;
    motion->sizeXfreq = 6.0f;
    motion->sizeY = true;
    motion->sizeYampl = 0.12f;
    motion->sizeYfreq = 6.0f;
}

void BuildDim(host::Node& panel) {
    ui::AddDim(panel);
}

// The card is filled from the top in rows, and the music switch alone hangs from the bottom edge.
// The three buttons are 130 apart and 112 tall, which leaves 18 between them; a new row means
// moving everything below it and checking the card's height of 1000.
void BuildPause(host::Node& panel) {
    host::Node& card = ui::AddCard(panel, 1000.0f, "pause_title");
    host::UIButton* resume = ui::AddButton(card, "Resume", "button_resume", {0.5f, 1.0f},
                                           {400.0f, 112.0f}, {0.0f, -200.0f}, [] {
                                               // Resuming is just a return to the page "Field";
                                               // nothing is told to the session from here.
                                               if (Zarvo::UIAssistant::main)
                                                   Zarvo::UIAssistant::main->ShowPage("Field");
                                           });
    // The device's back key acts as "Resume" on this page.
    resume->node().AddComponent<Zarvo::AndroidBackButton>();
    // Both ask first when leaving would cost a life.
    ui::AddButton(card, "Restart", "button_restart", {0.5f, 1.0f}, {400.0f, 112.0f},
                  {0.0f, -330.0f}, [] { QuitConfirm::Ask(QuitConfirm::Leave::SameLevel); });
    ui::AddButton(card, "Quit", "button_quit", {0.5f, 1.0f}, {400.0f, 112.0f}, {0.0f, -460.0f},
                  [] { QuitConfirm::Ask(QuitConfirm::Leave::LevelList); });
    // The last argument must match the caption: true is music, false is effects. The step to the
    // language row is 90 and not 80, because its dropdown is 80 tall and the sliders are 60.
    AddVolume(card, "MusicVolume", "pause_music_volume", -580.0f, true);
    AddVolume(card, "SfxVolume", "pause_effects_volume", -660.0f, false);
    AddLanguageMenu(card, -750.0f);
    AddMuteButton(card, {0.0f, 100.0f});
}

// The banner has no button and no handler, so the player can't dismiss it from here.
void BuildTargetBanner(host::Node& panel) {
    host::UIRect* banner = ui::AddPlaced(panel, "Banner", {0.5f, 0.5f}, {640.0f, 200.0f});
    auto* back = ui::AddPanelBack(banner->node());
    back->raycastTarget = false;  // the bonus plays on under it
    ui::AddPhrase(banner->node(), "Text", "target_reached", {0.5f, 0.5f}, {600.0f, 120.0f}, {},
                  64.0f, true, ui::kGold);
}

// One page serves both kinds of limit. The title, the offer, the item count and the accepting
// action all branch on the level's limitation, so a new kind of limit needs a case in each of
// them.
void BuildNoMoreMoves(host::Node& panel) {
    // The card's own title is left empty because the title depends on the limit and is built
    // below.
    host::Node& card = ui::AddCard(panel, 560.0f, "");
    // The title for the level's kind of limit.
    host::UIRect* titles = ui::AddRect(card, "Titles");
    // Both titles are built at the same place, each under its own holder, so they would overlap if
    // the masks did not hide one.
    for (const Limitation limitation : {Limitation::Moves, Limitation::Time}) {
        host::UIRect* holder = ui::AddRect(titles->node(), std::string(LimitationName(limitation)));
        // The mask lists the limitations its holder is for, here a single one.
        holder->node().AddComponent<Zarvo::LimitationMask>(std::vector<Limitation>{limitation});
        ui::AddPhrase(holder->node(), "Title",
                      limitation == Limitation::Time ? "out_of_time" : "out_of_moves", {0.5f, 1.0f},
                      {560.0f, 80.0f}, {0.0f, -66.0f}, 56.0f, true, ui::kGold);
    }
    // The offer names the item it costs and how many the player holds.
    host::UILabel* offer = ui::AddLabel(card, "Offer", "", {0.5f, 1.0f}, {560.0f, 160.0f},
                                        {0.0f, -230.0f}, 40.0f, false);
    // The list names the phrases the function below may use, the item names included, and the
    // function picks the phrase and its values from the current level.
    offer->node().AddComponent<Zarvo::FormattedLabel>(
        std::vector<std::string>{"offer_moves", "offer_time", "item_move_name", "item_time_name"},
        [] {
            // The same test decides the item name here and the item counted in ExtraItems, so the
            // offer can't name one item and count the other.
            const bool time = TimeLimited();
            const char* item = time ? "item_time_name" : "item_move_name";
            LocalizationAssistant* phrases = LocalizationAssistant::main;
            // On a level limited by moves this gives the phrase "offer_moves" with "extra" from
            // kExtraMoves, "item" from the phrase "item_move_name" and "count" from the "move"
            // items held. Without a localization assistant the bare key stands in for the item's
            // name.
            return Zarvo::FormattedLabel::Text{
                time ? "offer_time" : "offer_moves",
                {{"extra", std::to_string(time ? SessionAssistant::kExtraSeconds
                                               : SessionAssistant::kExtraMoves)},
                 {"item", phrases ? (*phrases)[item] : std::string(item)},
                 {"count", std::to_string(ExtraItems())}}};
        });
    ui::AddButton(card, "GiveUp", "button_give_up", {0.5f, 0.0f}, {250.0f, 110.0f},
                  {-140.0f, 100.0f}, SessionActions::DeclineExtraLimit);
    // Accepting repeats the check of the level's limitation in SessionActions, so the button needs
    // no knowledge of which item is spent.
    host::UIButton* more =
        ui::AddButton(card, "More", "button_play_on", {0.5f, 0.0f}, {250.0f, 110.0f},
                      {140.0f, 100.0f}, SessionActions::AcceptExtraLimit);
    // Greyed while the player has no item to pay with.
    more->node().AddComponent<ViewBinding>([more] { more->interactable = ExtraItems() > 0; });
}

// One panel serves two pages, "YouWin" and "YouWinBestScore"; they differ only in the title, which
// is chosen from the page currently shown.
void BuildWin(host::Node& panel) {
    host::Node& card = ui::AddCard(panel, 700.0f, "win_title");
    // Relies on AddCard having made a child named "Title" that holds a ZidaLabel, as it gets a
    // title key here. The result is used without a check, so renaming that child breaks this page.
    auto* title = card.Find("Title")->GetComponent<ZidaLabel>();
    title->node().AddComponent<ViewBinding>([title] {
        const bool best =
            Zarvo::UIAssistant::main && Zarvo::UIAssistant::main->currentPage == "YouWinBestScore";
        const char* key = best ? "win_best_title" : "win_title";
        // The label is rebuilt only when its key changes, so repeated runs of the binding cost one
        // comparison. The comparison is by text, as `key` is assigned from a literal.
        if (title->key == key) return;
        title->key = key;
        title->UpdateLabel();
    });
    AddScoreStars(card, -200.0f);
    AddScore(card, -330.0f);
    ui::AddPhrase(card, "Best", "best_score", {0.5f, 1.0f}, {560.0f, 60.0f}, {0.0f, -410.0f}, 36.0f,
                  false, ui::kSoft, host::TextAlign::Center, {{"score", "BestScore"}});
    ui::AddButton(card, "Levels", "button_levels", {0.5f, 0.0f}, {250.0f, 110.0f},
                  {-140.0f, 100.0f}, SessionActions::Quit);
    host::UIButton* next =
        ui::AddButton(card, "Next", "button_next", {0.5f, 0.0f}, {250.0f, 110.0f}, {140.0f, 100.0f},
                      SessionActions::PlayNextLevel);
    // Greyed on the last level, where PlayNextLevel would have no level to open.
    next->node().AddComponent<ViewBinding>([next] { next->interactable = HasNextLevel(); });
}

void BuildLose(host::Node& panel) {
    host::Node& card = ui::AddCard(panel, 640.0f, "lose_title");
    // The goal block takes two lines of 62, so it reaches from -150 down to -274, and the score at
    // -350 is placed to clear it.
    LevelTexts::AddGoal(card, -150.0f, ui::kSoft);
    AddScore(card, -350.0f);
    ui::AddButton(card, "Levels", "button_levels", {0.5f, 0.0f}, {250.0f, 110.0f},
                  {-140.0f, 100.0f}, SessionActions::Quit);
    host::UIButton* retry =
        ui::AddButton(card, "Retry", "button_retry", {0.5f, 0.0f}, {250.0f, 110.0f},
                      {140.0f, 100.0f}, SessionActions::RestartLevel);
    // On this page the device's back key means "Retry", not the level list.
    retry->node().AddComponent<Zarvo::AndroidBackButton>();
}

}  // namespace Zarvo
