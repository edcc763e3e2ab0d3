/*
 * Drives the "Connection" panel, looked up anew through UIAssistant on each call, so a missing
 * panel is tolerated. Show puts the panel up with the connecting view; ShowMessage then swaps in
 * the message view but does not put the panel up itself, so Show has to come first. minimized_
 * remembers which pose was last asked for, which lets ShowMessage bring a minimised panel back.
 */
#include "ui/connection_view.hpp"

#include "host/animation.hpp"
#include "host/node.hpp"
#include "host/ui_label.hpp"
#include "ui/cpanel.hpp"
#include "ui/ui_assistant.hpp"

namespace Zarvo {

ConnectionView* ConnectionView::main = nullptr;

namespace {
void SetActive(const host::Weak<host::Node>& node, bool value) {
    if (host::Node* n = node.get()) n->SetActive(value);
}
}  // namespace

void ConnectionView::Awake() {
    main = this;
}

void ConnectionView::OnDestroy() {
    // A newer instance may have replaced this one in main, and its pointer must survive this
    // destruction.
    if (main == this) main = nullptr;
}

CPanel* ConnectionView::Panel() const {
    return UIAssistant::main ? UIAssistant::main->FindPanel("Connection") : nullptr;
}

void ConnectionView::Show() {
    CPanel* panel = Panel();
    if (!panel) return;
    panel->SetVisible(true, true);
    // Straight to the maximised pose, no clip to wait for; after SetVisible, whose own clip
    // pose would otherwise win.
    if (host::Animation* anim = panel->anim; anim && anim->HasClip(maximizingClipName)) {
        anim->Play(maximizingClipName);
        anim->SetTime(maximizingClipName, anim->length(maximizingClipName));
    }
    // After SetVisible: becoming active clears the freeze.
    panel->freez = true;
    // The maximised pose was set here without going through Maximize, so the flag is brought in
    // line by hand.
    minimized_ = false;
    SetActive(connectionView, true);
    SetActive(messageView, false);
}

void ConnectionView::Hide() {
    if (CPanel* panel = Panel()) panel->SetVisible(false, false);
    ResetViews();
}

void ConnectionView::Close() {
    Hide();
}

void ConnectionView::ResetViews() {
    minimized_ = false;
    SetActive(connectionView, true);
    SetActive(messageView, false);
    if (host::UILabel* label = messageLabel.get()) label->text.clear();
}

void ConnectionView::Minimize() {
    CPanel* panel = Panel();
    // A call during a running clip is dropped before minimized_ changes, so the flag flips only
    // together with a clip request.
    if (!panel || panel->isPlaying()) return;
    panel->PlayClip(minimizingClipName);
    minimized_ = true;
}

void ConnectionView::Maximize() {
    CPanel* panel = Panel();
    if (!panel || panel->isPlaying()) return;
    panel->PlayClip(maximizingClipName);
    minimized_ = false;
}

void ConnectionView::ShowMessage(const std::string& text) {
    if (minimized_) Maximize();
    SetActive(messageView, true);
    SetActive(connectionView, false);
    if (host::UILabel* label = messageLabel.get()) label->text = text;
}

}  // namespace Zarvo
