/*
 * Decides whether leaving a level needs a question, and builds the page that asks it. Ask either
 * performs the leave at once or stores it in asked_ and opens the page; Confirm later performs
 * whatever is stored. The page holds a title and a button for each leave, and bindings compare
 * them with asked_ to show one of each. Because of this shared value, asked_ must be set before
 * the page is shown.
 */
#include "pages/quit_confirm.hpp"

#include "host/node.hpp"
#include "host/ui_button.hpp"
#include "host/ui_label.hpp"
#include "host/ui_rect.hpp"
#include "pages/session_actions.hpp"
#include "session/session_assistant.hpp"
#include "ui/android_back_button.hpp"
#include "ui/ui_assistant.hpp"
#include "ui/ui_kit.hpp"
#include "ui/view_binding.hpp"

#include <array>
#include <string>

namespace Zarvo {

namespace {

// The one place where a leave becomes an action, used both for a free leave and for a confirmed
// one, so the two can't drift apart.
void Go(QuitConfirm::Leave leave) {
    if (leave == QuitConfirm::Leave::SameLevel) {
        SessionActions::RestartLevel();
    } else {
        SessionActions::Quit();
    }
}

// One node per leave, the one asked about shown: each holds its own phrase, so every
// language file is checked for both.
struct PerLeave {
    QuitConfirm::Leave leave;
    // Names the node of the title and also that of the button, which live under different parents.
    const char* name;
};
// The index into this table is also the index into the node arrays given to ShowAskedOnly, so
// those arrays must be filled in this order.
constexpr std::array<PerLeave, 2> kLeaves{{
    {QuitConfirm::Leave::LevelList, "Quit"},
    {QuitConfirm::Leave::SameLevel, "Restart"},
}};

// The binding is attached to the parent, which stays out of the switching, and copies the array
// because the caller's is local. Each run sets both nodes, so the one shown for an earlier
// question is hidden again.
void ShowAskedOnly(host::Node& parent, const std::array<host::Node*, 2>& nodes) {
    parent.AddComponent<ViewBinding>([nodes] {
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            nodes[i]->SetActive(kLeaves[i].leave == QuitConfirm::asked());
        }
    });
}

}  // namespace

void QuitConfirm::Ask(Leave leave) {
    const SessionAssistant* session = SessionAssistant::main;
    // Without a session there is no life to lose, and without the interface assistant no page
    // could ask, so both cases leave directly.
    if (!session || !session->LeavingCostsALife() || !UIAssistant::main) {
        Go(leave);
        return;
    }
    asked_ = leave;
    UIAssistant::main->ShowPage("QuitConfirm");
}

void QuitConfirm::Confirm() {
    // Both leave buttons call this same handler; asked_ tells them apart.
    Go(asked_);
}

void QuitConfirm::Back() {
    // Returns to "Pause" by name, as the pause page is where the question comes from. asked_ is
    // left as it is, since the next Ask that opens the page overwrites it.
    if (UIAssistant::main) UIAssistant::main->ShowPage("Pause");
}

void BuildQuitConfirm(host::Node& panel) {
    // No title is given to the card because the title depends on the leave and is built in the
    // loop below.
    host::Node& card = ui::AddCard(panel, 560.0f, "");
    host::UIRect* titles = ui::AddRect(card, "Titles");
    std::array<host::Node*, 2> titleNodes{};
    for (std::size_t i = 0; i < kLeaves.size(); ++i) {
        const bool quit = kLeaves[i].leave == QuitConfirm::Leave::LevelList;
        host::UIRect* holder = ui::AddRect(titles->node(), kLeaves[i].name);
        ui::FitOneLine(*ui::AddPhrase(holder->node(), "Title",
                                      quit ? "quit_confirm_title" : "restart_confirm_title",
                                      {0.5f, 1.0f}, {560.0f, 80.0f}, {0.0f, -66.0f}, 56.0f, true,
                                      ui::kGold)
                            ->label);
        // The holder is stored and not the phrase, so switching it takes the whole title along.
        titleNodes[i] = &holder->node();
    }
    ShowAskedOnly(titles->node(), titleNodes);

    // The life at stake, as the store and the level's start page draw it.
    ui::AddImage(card, "Life", "heart", {0.5f, 1.0f}, {120.0f, 120.0f}, {-45.0f, -200.0f});
    ui::AddLabel(card, "Minus", "-1", {0.5f, 1.0f}, {110.0f, 80.0f}, {75.0f, -200.0f}, 60.0f, true,
                 ui::kCream, host::TextAlign::Left);
    ui::AddPhrase(card, "Text", "quit_confirm_life", {0.5f, 1.0f}, {560.0f, 100.0f},
                  {0.0f, -320.0f}, 40.0f, false, ui::kCream);

    host::UIButton* back = ui::AddButton(card, "Back", "button_back", {0.5f, 0.0f},
                                         {250.0f, 110.0f}, {-140.0f, 100.0f}, QuitConfirm::Back);
    // The device's back key takes the answer that spends nothing.
    back->node().AddComponent<AndroidBackButton>();
    host::UIRect* leaves = ui::AddRect(card, "Leave");
    std::array<host::Node*, 2> leaveNodes{};
    for (std::size_t i = 0; i < kLeaves.size(); ++i) {
        const bool quit = kLeaves[i].leave == QuitConfirm::Leave::LevelList;
        // Both buttons stand on the same spot beside "Back", so exactly one may be active; the
        // binding below sees to that.
        leaveNodes[i] =
            &ui::AddButton(leaves->node(), kLeaves[i].name, quit ? "button_quit" : "button_restart",
                           {0.5f, 0.0f}, {250.0f, 110.0f}, {140.0f, 100.0f}, QuitConfirm::Confirm)
                 ->node();
    }
    ShowAskedOnly(leaves->node(), leaveNodes);
}

}  // namespace Zarvo
