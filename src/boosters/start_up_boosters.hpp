#pragma once

#include "grid/level_profile.hpp"
#include "host/component.hpp"
#include "host/routine.hpp"
#include "host/weak.hpp"

#include <string>
#include <vector>

namespace host {
class Node;
class UIButton;
class UIImage;
}  // namespace host

namespace Zarvo {

/// A start-up booster's toggle on the level's start page: equipped boosters go in the `bag`
/// and are spent when the board is built. With none of it left a press opens the store.
class SUBoosterButton : public host::Component {
  public:
    explicit SUBoosterButton(std::string item) : boosterItemId(std::move(item)) {}

    /// The item ids equipped for the next level, each once.
    static std::vector<std::string> bag;

    std::string boosterItemId;
    host::Weak<host::Node> selected;
    host::Weak<host::Node> unselected;
    std::vector<Limitation> limitationMask;
    host::Weak<host::UIButton> button;

    bool equiped() const { return _equiped; }
    void SetEquiped(bool value);
    void OnClick();

    /// The effect objects of the bag's boosters, made children of `parent` (the board).
    static void Generate(host::Node& parent);

    void Awake() override;
    void OnEnable() override;

  private:
    bool _equiped = true;
};

/// Locks its start-up booster below level `unlockFrom`: the locked picture, no presses, and
/// a booster left equipped is taken off.
class SUBoosterLocker : public host::Component {
  public:
    static constexpr std::int32_t kDefaultUnlockFrom = 5;
    std::int32_t unlockFrom = kDefaultUnlockFrom;
    host::Weak<host::UIImage> icon;
    std::string unlockedIcon;
    std::string lockedIcon = "locked";
    host::Weak<host::UIButton> button;
    host::Weak<SUBoosterButton> sub;
    host::Weak<host::Node> selected;
    host::Weak<host::Node> unselected;

    /// Whether the selected level is below `unlockFrom`.
    bool Locked() const;
    void Refresh();

    void Start() override;
    void OnEnable() override;

  private:
    bool started_ = false;
};

/// The effect of a start-up booster on the board: waves that follow the use of the level's
/// limit, the first as soon as the board rests. It pays for its booster when it starts.
class SUBoosterWaves : public host::Component {
  public:
    SUBoosterWaves(std::string item, int waves)
        : itemId(std::move(item)), total(waves), count(waves) {}

    std::string itemId;
    int total;
    int count;

    void Start() override;

  protected:
    virtual host::Routine Wave() = 0;

  private:
    host::Routine Waves();
};

/// Four waves of a simple bomb and a cross bomb.
class SUBoosterBombs : public SUBoosterWaves {
  public:
    SUBoosterBombs() : SUBoosterWaves("bombs", 4) {}

  protected:
    host::Routine Wave() override;
};

/// Four waves of a rainbow heart.
class SUBoosterRainbow : public SUBoosterWaves {
  public:
    SUBoosterRainbow() : SUBoosterWaves("rainbow", 4) {}

  protected:
    host::Routine Wave() override;
};

/// Ten ladybirds of random colours from above the board, one a wave.
class SUBoosterLadybird : public SUBoosterWaves {
  public:
    SUBoosterLadybird() : SUBoosterWaves("ladybird", 10) {}

  protected:
    host::Routine Wave() override;
};

class ContentAssistant;
/// "SUBoosterBombs", "SUBoosterRainbow" and "SUBoosterLadybird" in the content pool.
void RegisterStartUpBoosterTemplates(ContentAssistant& content);

}  // namespace Zarvo
