#pragma once

namespace host {
class Node;
}

namespace Zarvo {

/// Leaving a level from the pause page. A leave after the player's first move and before the
/// target is reached costs a life, so such a leave asks first, on the page "QuitConfirm"; a
/// free one happens at once. Game time stays frozen while the question is up.
class QuitConfirm {
  public:
    /// Where the player leaves for.
    enum class Leave { LevelList, SameLevel };

    /// The pause page's "Quit" (LevelList) and "Restart" (SameLevel): at once when leaving
    /// is free, otherwise the page "QuitConfirm" asks.
    static void Ask(Leave leave);
    /// The answer "leave anyway": the leave asked for, done as an unasked one is.
    static void Confirm();
    /// The answer "back": the pause page again; nothing is spent.
    static void Back();
    /// The leave the page asks about.
    static Leave asked() { return asked_; }

  private:
    static inline Leave asked_ = Leave::LevelList;
};

/// The page "QuitConfirm" on its panel node: the leave asked about and that it loses a life;
/// back to the pause page (also the device's back key), or leave anyway.
void BuildQuitConfirm(host::Node& panel);

}  // namespace Zarvo
