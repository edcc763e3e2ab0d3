/*
 * Checks the connection overlay: it stays up over page changes, swaps its connecting view for a
 * message and slides out of the way. The fixture hangs the overlay's panel under the UIAssistant's
 * node but on no page, and wires a ConnectionView on a separate node to the parts. Calls on the
 * view start clips on the panel, Settle steps the scene until CPanel::uiAnimation is back at zero,
 * and the final position tells which clip ran.
 */
#include "ui/connection_view.hpp"

#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/scene.hpp"
#include "host/ui_label.hpp"
#include "ui/cpanel.hpp"
#include "ui/ui_assistant.hpp"

#include <gtest/gtest.h>

namespace Zarvo {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Both clips start at the origin and differ in where they end, so a position means something only
// after Settle.
host::AnimationClip Slide(const char* name, float y) {
    host::AnimationClip clip;
    clip.name = name;
    clip.length = 0.2f;
    host::AnimationTrack track;
    track.position = {{0.0f, {0, 0, 0}}, {0.2f, {0, y, 0}}};
    clip.tracks.push_back(track);
    return clip;
}

struct ConnectionViewTest : ::testing::Test {
    ConnectionViewTest() {
        host::Node* root = scene.CreateNode("UI");
        ui = root->AddComponent<UIAssistant>();
        host::Node* other = scene.CreateNode("Other", root);
        otherPanel = other->AddComponent<CPanel>();
        panelNode = scene.CreateNode("Connection", root);
        anim = panelNode->AddComponent<host::Animation>();
        anim->AddClip(Slide("Maximize", 0.0f));
        anim->AddClip(Slide("Minimize", -500.0f));
        panel = panelNode->AddComponent<CPanel>();
        connecting = scene.CreateNode("Connecting", panelNode);
        message = scene.CreateNode("Message", panelNode);
        label = message->AddComponent<host::UILabel>();
        // Starts inactive, so Show has to switch the panel on itself.
        panelNode->SetActive(false);
        view = scene.CreateNode("ConnectionView")->AddComponent<ConnectionView>();
        view->connectionView = connecting;
        view->messageView = message;
        view->messageLabel = label;
        UIAssistant::Page a, b;
        a.name = "A";
        // Page A owns the other panel and page B owns none, so going from A to B hides a panel
        // while the overlay belongs to neither.
        a.panels.emplace_back(otherPanel);
        b.name = "B";
        ui->pages = {a, b};
        scene.Step(kFrame);
    }
    void Settle() {
        // 120 frames are two seconds, ten times the clip length. The cap keeps a count that never
        // falls from hanging the test.
        for (int i = 0; i < 120 && CPanel::uiAnimation > 0; ++i)
            scene.Step(kFrame);
    }

    host::Scene scene{1};
    UIAssistant* ui = nullptr;
    CPanel* otherPanel = nullptr;
    host::Node* panelNode = nullptr;
    host::Animation* anim = nullptr;
    CPanel* panel = nullptr;
    host::Node* connecting = nullptr;
    host::Node* message = nullptr;
    host::UILabel* label = nullptr;
    ConnectionView* view = nullptr;
};

TEST_F(ConnectionViewTest, ShowPutsTheOverlayUpFrozenAcrossPageChanges) {
    view->Show();
    EXPECT_TRUE(panelNode->activeSelf());
    // The frozen state is what lets the panel stay up through the two page changes below, though
    // no page lists it.
    EXPECT_TRUE(panel->freez);
    EXPECT_TRUE(connecting->activeSelf());
    EXPECT_FALSE(message->activeSelf());
    EXPECT_EQ(CPanel::uiAnimation, 0);  // nothing to wait for
    ui->ShowPage("A");
    Settle();
    ui->ShowPage("B");
    Settle();
    EXPECT_TRUE(panelNode->activeSelf());

    view->Hide();
    Settle();
    EXPECT_FALSE(panelNode->activeSelf());
}

TEST_F(ConnectionViewTest, MessageReplacesTheConnectingViewAndMaximisesFirst) {
    view->Show();
    view->Minimize();
    EXPECT_TRUE(view->minimized());
    // The minimise clip has to end first, since a maximise asked for while it plays is ignored.
    Settle();
    EXPECT_FLOAT_EQ(panelNode->localPosition.y, -500.0f);

    view->ShowMessage("No connection");
    // The flag and the views change within the call, while the position needs the clip to run, so
    // it is checked after Settle.
    EXPECT_FALSE(view->minimized());
    EXPECT_TRUE(message->activeSelf());
    EXPECT_FALSE(connecting->activeSelf());
    EXPECT_EQ(label->text, "No connection");
    Settle();
    EXPECT_FLOAT_EQ(panelNode->localPosition.y, 0.0f);

    view->Close();
    EXPECT_EQ(label->text, "");
    EXPECT_TRUE(connecting->activeSelf());
    EXPECT_FALSE(message->activeSelf());
}

TEST_F(ConnectionViewTest, MinimiseIsIgnoredWhileAClipPlays) {
    view->Show();
    view->Minimize();
    view->Maximize();  // the minimise clip is still playing
    // The call was dropped and not queued, so the view still counts as minimised.
    EXPECT_TRUE(view->minimized());
}

}  // namespace
}  // namespace Zarvo
