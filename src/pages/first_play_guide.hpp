#pragma once

#include "grid/int2.hpp"
#include "host/component.hpp"
#include "host/math.hpp"
#include "host/routine.hpp"
#include "host/weak.hpp"

#include <optional>

namespace host {
class Node;
class UIImage;
}  // namespace host

namespace Zarvo {

class SessionAssistant;

/// Shows a new player what to do on the first play of level 1: the level's goal on a card
/// over the board, then a hand that swipes the move the session's move search rates best,
/// again and again until the player's first move. Neither stops the pointer, so the player
/// swipes through them. The first move made in level 1 is stored (ProfileAssistant's
/// kFirstMoveKey) and the guide never shows again; a player who has won a level never sees
/// it. It only reads the board and draws nothing of the game's randomness, so a game plays
/// the same with it as without.
class FirstPlayGuide : public host::Component {
  public:
    /// Seconds of real time the goal card stays up while nothing is pressed.
    static constexpr double kGoalSeconds = 3.5;
    /// Seconds of real time of one swipe of the hand, pause after it included.
    static constexpr double kSwipeSeconds = 2.4;
    /// Where the fingertip sits in the hand's picture, as fractions of its box from the
    /// bottom left: the point placed on the chips.
    static constexpr host::Vector2 kFingertip{0.35f, 0.88f};

    /// The goal card and the hand, built by BuildFirstPlayGuide; each is shown only while
    /// its turn has come and the page "Field" is up and settled.
    host::Weak<host::Node> goal;
    host::Weak<host::UIImage> hand;

    /// Hides the card and the hand.
    void HideAll();

    void Start() override;

  private:
    struct Swipe {
        Utils::int2 from;
        Utils::int2 to;
    };

    host::Routine Guide();
    /// Whether the guide has nothing left to show: a move made in level 1 before, a level
    /// won, or no profile to remember it in.
    static bool Learned();
    /// The best-rated move of a board at rest, when there is one.
    static std::optional<Swipe> PickSwipe(SessionAssistant& session);
    /// Puts the hand `t` seconds into a swipe; false when a cell of it is gone.
    bool PoseHand(const Swipe& swipe, double t);
};

/// The guide's layer over the board: the goal card (the level's goal and limit, and how to
/// play) and the hand, both transparent to the pointer, and the FirstPlayGuide that runs
/// them.
void BuildFirstPlayGuide(host::Node& layer);

}  // namespace Zarvo
