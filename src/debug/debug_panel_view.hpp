#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace host {
class Node;
class UIButton;
class UILabel;
}  // namespace host

namespace Zarvo {

/// The debug panel on screen: a tab that unlocks it and, unlocked, a sheet over the top of
/// the screen with the controls, a toggle per category, the command buttons and the lines of
/// the shown categories, newest at the bottom (the wheel scrolls back). It redraws only when
/// the panel's registries change.
class DebugPanelView : public host::Component {
  public:
    /// Most lines the sheet shows (fewer where the screen has no room for them).
    static constexpr int kLines = 16;

    host::Weak<host::Node> unlockPanel;
    host::Weak<host::Node> sheet;
    host::Weak<host::Node> categoryContent;
    host::Weak<host::Node> commandContent;
    host::Weak<host::Node> logContent;
    host::Weak<host::UIButton> deflogButton;
    std::vector<host::Weak<host::UILabel>> lines;

    /// Lines scrolled back from the newest.
    int scroll = 0;

    void Update() override;

  private:
    void Refresh();
    void SyncButtons();
    void SyncLines();

    std::uint64_t shown_ = ~std::uint64_t{0};
    int shownScroll_ = 0;
    std::map<std::string, host::Weak<host::UIButton>> categoryButtons_;
    std::map<std::string, host::Weak<host::UIButton>> commandButtons_;
};

/// The panel's widgets in `layer` (a layer of the interface over every page), viewing the
/// DebugPanel that exists; nothing when none does.
void BuildDebugPanelView(host::Node& layer);

}  // namespace Zarvo
