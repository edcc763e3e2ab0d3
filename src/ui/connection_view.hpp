#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

#include <string>

namespace host {
class Node;
class UILabel;
}  // namespace host

namespace Zarvo {

class CPanel;

/// The overlay shown while the game talks to a store or an ad network: the panel named
/// "Connection", frozen while up so page changes leave it alone. It shows either a "waiting
/// for the connection" view or a message, and can be minimised to get out of the way.
class ConnectionView : public host::Component {
  public:
    static ConnectionView* main;

    /// Clip names on the "Connection" panel's player.
    std::string maximizingClipName = "Maximize";
    std::string minimizingClipName = "Minimize";
    /// The "connecting" view and the message view, children of the panel.
    host::Weak<host::Node> connectionView;
    host::Weak<host::Node> messageView;
    /// Where ShowMessage writes its text (inside the message view).
    host::Weak<host::UILabel> messageLabel;

    /// Puts the panel up at once, maximised, frozen, with the connecting view showing.
    void Show();
    /// Takes the panel down and resets both views.
    void Hide();
    void Close();
    /// Plays the minimising or maximising clip, unless the panel is playing a clip.
    void Minimize();
    void Maximize();
    /// Replaces the connecting view by `text` (maximising first when minimised).
    void ShowMessage(const std::string& text);

    bool minimized() const { return minimized_; }

    void Awake() override;
    void OnDestroy() override;

  private:
    CPanel* Panel() const;
    void ResetViews();

    bool minimized_ = false;
};

}  // namespace Zarvo
