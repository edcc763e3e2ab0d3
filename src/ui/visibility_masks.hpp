#pragma once

#include "grid/level_profile.hpp"
#include "host/component.hpp"

#include <cstdint>
#include <string>
#include <vector>

namespace Zarvo {

/// Shows its node's direct children only while a piece of game state says so; the children
/// are the part of the page it governs.
class ChildrenMask : public host::Component {
  public:
    /// Makes every direct child active (`v`) or inactive.
    void SetVisible(bool v);
    /// Computes the visibility and applies it.
    virtual void Refresh() = 0;

    void OnEnable() override { Refresh(); }
};

/// Shows its children while the player's count of one item compares as asked with `value`
/// ("seed" EqualGreater 100: only with at least 100 seeds). Follows every counter refresh.
class ItemMask : public ChildrenMask {
  public:
    enum class ComparisonOperator {
        Less = 0,
        Greater = 1,
        Equal = 2,
        EqualLess = 3,
        EqualGreater = 4
    };

    ItemMask(std::string item, ComparisonOperator op, std::int32_t compared)
        : itemID(std::move(item)), mustBe(op), value(compared) {}

    std::string itemID;
    ComparisonOperator mustBe = ComparisonOperator::Greater;
    std::int32_t value = 0;

    /// Whether `count` compares with `value` as `mustBe` asks.
    bool Passes(std::int32_t count) const;
    void Refresh() override;

    void Start() override;
    void OnDestroy() override;

  private:
    int listener_ = 0;
};

/// Shows its children while the selected level's target is one of `visibleMask`.
class ModeMask : public ChildrenMask {
  public:
    explicit ModeMask(std::vector<FieldTarget> visible) : visibleMask(std::move(visible)) {}
    std::vector<FieldTarget> visibleMask;
    void Refresh() override;
};

/// Shows its children while the selected level's limit is one of `visibleMask`.
class LimitationMask : public ChildrenMask {
  public:
    explicit LimitationMask(std::vector<Limitation> visible) : visibleMask(std::move(visible)) {}
    std::vector<Limitation> visibleMask;
    void Refresh() override;
};

}  // namespace Zarvo
