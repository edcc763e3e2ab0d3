#pragma once

#include "host/component.hpp"
#include "host/weak.hpp"

#include <cstdint>

namespace host {
class Node;
class UIButton;
class UILabel;
}  // namespace host

namespace Zarvo {

/// The plain level list: a grid of buttons for the open levels (1 to the profile's
/// `current_level`, as far as levels are registered), each with its number and the stars of
/// its best score, a page of `kPerPage` at a time. A press opens the level's start page
/// (Level::LoadLevel). Rebuilt whenever it shows and whenever the open levels or the best
/// scores change.
class LevelListView : public host::Component {
  public:
    static constexpr int kColumns = 4;
    static constexpr int kRows = 5;
    static constexpr int kPerPage = kColumns * kRows;

    /// Where the buttons go, and the paging controls.
    host::Weak<host::Node> grid;
    host::Weak<host::UIButton> previous;
    host::Weak<host::UIButton> next;
    host::Weak<host::UILabel> pageLabel;

    /// Levels the player may open now: 1 to this number.
    static std::int32_t OpenLevels();
    /// The page shown, from 0.
    int page() const { return page_; }
    /// Shows page `index` (clamped to the pages there are).
    void ShowPage(int index);

    void OnEnable() override;
    void Update() override;

  private:
    void Rebuild();
    /// The button of `level` at place `slot` of a page showing `count` buttons.
    void AddButton(host::Node& parent, std::int32_t level, int slot, int count);
    /// A cheap fingerprint of what the grid shows (open levels and their best scores).
    std::int64_t Signature() const;

    int page_ = -1;
    std::int64_t shown_ = -1;
};

}  // namespace Zarvo
