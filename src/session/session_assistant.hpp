#pragma once

#include "grid/int2.hpp"
#include "grid/level_profile.hpp"
#include "grid/pair.hpp"
#include "host/component.hpp"
#include "host/random.hpp"
#include "host/routine.hpp"
#include "host/weak.hpp"

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Zarvo {

class AdMobUIManager;
class Chip;
class Slot;

/// One attempt at one level: its score, moves or seconds left, target counters and end
/// flags, the counters that Routines watch to notice change, and the designer tables of the
/// match engine and the board builder. Reached through `main`.
class SessionAssistant : public host::Component {
  public:
    /// The advertising hooks, found at creation on the node named "Admob" (may be empty).
    host::Weak<AdMobUIManager> Admob;

    /// One match found by an analyser.
    struct Solution {
        std::int32_t count = 0;
        std::int32_t potential = 0;
        /// Colour id of the match.
        std::int32_t id = 0;
        /// The chips of the match, the analysed chip first. Valid within the frame the
        /// solution was made in; chips may be gone later.
        std::vector<Chip*> chips;
        std::int32_t x = 0;
        std::int32_t y = 0;
        bool v = false;  ///< a vertical line of at least 3 through the analysed cell
        bool h = false;  ///< a horizontal line of at least 3 through the analysed cell
        bool q = false;  ///< a 2 x 2 square match
    };

    /// One row of the power-up table: a match of this shape creates `chip`.
    struct Combinations {
        std::int32_t priority = 0;
        std::string chip;
        bool horizontal = true;
        bool vertical = true;
        bool square = false;
        std::int32_t minCount = 4;
    };

    /// One entry of the chip catalogue (designer data).
    struct ChipInfo {
        /// Chip type the entry describes ("SimpleChip", "Stone", ...).
        std::string name;
        /// Template name in the content pool.
        std::string contentName;
        /// One template per colour: the colour name is appended to `contentName`.
        bool color = true;
        std::string shirtName;
    };

    /// One entry of the blocker catalogue (designer data).
    struct BlockInfo {
        std::string name;
        std::string contentName;
        std::string shirtName;
        /// Most layers the blocker can have.
        std::int32_t levelCount = 0;
        /// The blocker's cell can hold a chip.
        bool chip = false;
    };

    static SessionAssistant* main;

    /// What one "move" item, and one "time" item, adds when the limit has run out.
    static constexpr std::int32_t kExtraMoves = 5;
    static constexpr std::int32_t kExtraSeconds = 15;

    /// Points per unit of score weight.
    static constexpr std::int32_t scoreC = 10;

    std::int32_t blockCountTotal = 0;
    std::int32_t jellyCountTotal = 0;
    /// 2 x 2 square matches exist (designer setting).
    bool squareCombination = true;
    /// The power-up table, sorted by ascending priority at creation.
    std::vector<Combinations> combinations;
    std::vector<ChipInfo> chipInfos;
    std::vector<BlockInfo> blockInfos;
    std::vector<Solution> solutions;
    /// Counter behind GetMovementID.
    std::int32_t lastMovementId = 0;
    /// The `lastMovementId` at which the resolution loop last analysed the board.
    std::int32_t analysedMovementId = 0;
    /// Moves left.
    std::int32_t movesCount = 0;
    /// Player moves made in this session.
    std::int32_t swapEvent = 0;
    /// Chips still to collect, by real colour.
    std::array<std::int32_t, 6> countOfEachTargetCount{};
    /// Seconds of game time left.
    float timeLeft = 0.0f;
    /// One per board event; Routines compare it to notice that something happened.
    std::int32_t eventCount = 0;
    std::int32_t score = 0;
    /// Logical colour i is shown as real colour colorMask[i] in this play.
    std::array<std::int32_t, 6> colorMask{};
    /// Sugar drops brought down so far.
    std::int32_t targetSugarDropsCount = 0;
    /// Sugar drops the generators still have to release.
    std::int32_t creatingSugarDropsCount = 0;
    /// The session runs: gravity acts and the board can come to rest.
    bool isPlaying = false;
    bool outOfLimit = false;
    bool reachedTheTarget = false;
    std::int32_t creatingSugarTask = 0;
    bool firstChipGeneration = false;
    /// Resolution passes that found at least one match.
    std::int32_t matchCount = 0;
    std::int32_t stars = 0;
    bool targetRoutineIsOver = false;
    bool limitationRoutineIsOver = false;
    /// The out-of-limit offer is on screen.
    bool wait = false;
    std::int32_t count = 0;
    /// A swap is under way; one at a time.
    bool swaping = false;
    /// The player may act.
    bool iteraction = true;

    /// Clears the session's state on `main` for a new play of LevelProfile::main; nothing
    /// without a main.
    static void Reset();

    /// Begins play of the board just built with the level's goal and limit: stops every
    /// Routine of a previous session, parks the camera, sets `isPlaying`, counts the blocks,
    /// prepares the target counters (colour targets through `colorMask`, sugar drops to
    /// release) and starts the limitation, target, BaseSession, hint, shuffle, resolution and
    /// weed Routines; then slides the board into view and shows the page "Field".
    void StartSession(FieldTarget sessionType, Limitation limitationType);

    /// Playing and no chip busy: the board is at rest.
    bool CanIWait() const;
    /// At rest, and nothing has landed or moved since the resolution loop last analysed the
    /// board: the cascade of the last move is over, not just paused between two passes.
    bool BoardSettled() const;
    /// eventCount += 1.
    void EventCounter();
    /// lastMovementId += 1, returned: the first id after Reset is 1.
    std::int32_t GetMovementID();
    std::int32_t GetMovesCount() const { return movesCount; }
    /// The share of the limit left: seconds or moves left over the level's limit; 1 for any
    /// other limitation, 0 without a level or with a limit that is not positive.
    float GetResource() const;

    // --- match engine ---
    /// A candidate swap of two neighbouring chips, as move search lists it.
    struct Move {
        Utils::int2 from;
        Utils::int2 to;
        /// The best match the swap would make; empty for a move that only mixes.
        std::optional<Solution> solution;
        /// How good the swap is: the best match potential of each of the two cells after
        /// it, plus 100 when the two chips mix.
        std::int32_t potencial = 0;
    };

    /// A row of the mix table: swapping chips of the two types of `pair` (in either order)
    /// runs `function` on the chip of type `pair.a`, with the other chip as its argument.
    struct Mix {
        Utils::Pair<> pair;
        std::string function;

        /// Whether `pair` is (x, y) in either order.
        bool Compare(std::string_view x, std::string_view y) const;
        /// The first row of the session's `mixes` for (x, y) in either order; nullptr when
        /// there is none (or no session).
        static const Mix* FindMix(std::string_view x, std::string_view y);
        static bool ContainsThisMix(std::string_view x, std::string_view y);
    };

    /// The mix table; the first row that fits a pair wins.
    std::vector<Mix> mixes;
    /// Picks the hint among the listed moves. Cosmetic, so it never draws from the scene's
    /// generator that decides the game.
    host::Random hintRandom{0x68696e74};

    /// The line match through the cell (both axes merged when they cross), or none. A
    /// universal chip tries every colour, lines and squares, and keeps the best.
    std::optional<Solution> MatchAnaliz(const Slot* slot);
    /// The 2 x 2 squares containing the cell merged into one match, or none; never while
    /// `squareCombination` is off.
    std::optional<Solution> MatchSquareAnaliz(const Slot* slot);
    /// Every line and square match of the board, once per cell it passes through, in cell
    /// order; overlaps included.
    std::vector<Solution> FindSolutions();
    /// Resolves matches: the largest potentials first, each cell used once; scores, hits
    /// blockers and jelly, destroys the chips and creates the power-up of the first fitting
    /// row of `combinations` in the most recently moved simple chip's cell. Sorts the list.
    /// Nothing while not playing.
    void MatchSolutions(std::vector<Solution>& solutions);
    /// The resolution loop: 0.2 s of game time after chips landed or moved, analyses the
    /// board (noting `analysedMovementId`) and resolves what it finds, for as long as the
    /// session's Routines run.
    host::Routine FindingSolutionsRoutine();

    /// The player's swap of `a` onto `b`: checks that a swap is allowed now, animates it over
    /// `swap_duration` seconds of game time and lets it stand only when it makes a match
    /// (or `onlyForMatching`); otherwise the chips travel back at no cost. Chips that mix go
    /// to MixChips instead. `byAI` plays while the player is locked out and costs no move
    /// (a mix still costs one). Run it as a Routine of this component.
    host::Routine SwapByPlayerRoutine(host::Weak<Chip> a, host::Weak<Chip> b, bool onlyForMatching,
                                      bool byAI);
    /// Starts SwapByPlayerRoutine on this component.
    void SwapByPlayer(Chip* a, Chip* b, bool onlyForMatching, bool byAI);
    /// The same with the chips of the cells at `move.from` and `move.to`, when both exist.
    void SwapByPlayer(const Move& move, bool onlyForMatching, bool byAI);
    /// Trial exchange of the chips of the cells at `move.from` and `move.to`: no stamp, no
    /// animation, no sound; a second call restores the board.
    void AnalizSwap(const Move& move);
    /// Exchanges two chips between their cells with fresh movement stamps and no animation;
    /// nothing for a missing chip, the same chip twice, a chip off the board or a blocked
    /// cell. The chips travel once the session plays.
    void Swap(Chip* a, Chip* b);
    /// The mix of the moved chip `a` with `b`: the chip of the row's first type takes `b`'s
    /// cell, the other is hidden unscored, and the row's operation runs on the first.
    void MixChips(Chip* a, Chip* b);

    /// Every swap of two linked neighbours that would match or mix: rightward pairs in cell
    /// order, then upward pairs. Empty without an active board or a level. Leaves the board
    /// as it was.
    std::vector<Move> FindMoves();
    /// Flashes the chips of the match of a randomly listed move until the next event.
    void ShowHint();
    /// The hint timer: once per event, after 5 s of game time with the board at rest.
    host::Routine ShowingHintRoutine();
    /// The watcher: once per event, after 1 s at rest, shuffles a board without moves.
    host::Routine ShuffleRoutine();
    /// One shuffle, pausing play: the board shrinks, its chips are exchanged until it has a
    /// move and no match, and it grows back (real time, so a frozen game still shuffles).
    /// Does nothing when moves exist and `f` is false. After 101 repair passes that found no
    /// playable board the level is lost and play stays paused.
    host::Routine Shuffle(bool f);
    /// One random exchange pass over `slots`; sugar drops and blocked cells stay. Counts
    /// one event.
    void RawShuffle(const std::vector<Slot*>& slots);
    // --- end match engine ---

    // --- blockers ---
    /// The weed Routine: once the whole cascade of each move that stood has settled, adds the
    /// moves since the last weed destruction to the growths owed and lets the weed grow.
    /// Ends when no weed is left (a board without weed: after its first second).
    host::Routine IllnessRoutine();
    // --- end blockers ---

    // --- session ---
    /// Bombs the bonus phase of this session turned moves or seconds into.
    std::int32_t bonusBombs = 0;

    /// The session's top-level state machine: waits for the target or the limitation
    /// Routine to end, then leads through the target page and the bonus phase to the win,
    /// or to the lose page. Publishes its states as "Status (Base)".
    host::Routine BaseSession();
    /// Watches the goal and the score every 0.33 s of game time until both are met or the
    /// limit ran out; sets `reachedTheTarget` when the goal and the first-star score are
    /// met, then `targetRoutineIsOver`. `failed` may be empty.
    host::Routine TargetSession(std::function<bool()> success, std::function<bool()> failed);
    /// The success test of a goal on the live board; empty for a goal outside the six.
    std::function<bool()> SuccessTest(FieldTarget target);
    /// Counts the moves down; once they are gone and the board rests, offers extra moves
    /// ("NoMoreMoves") unless the target is reached; declined, sets `outOfLimit` and
    /// `limitationRoutineIsOver`.
    host::Routine MovesLimitation();
    /// Takes one second off `timeLeft` at once and then every second of game time, but only
    /// while the time scale is exactly 1; warns at 5 s and less; then as MovesLimitation.
    /// Ends as soon as the target Routine is over.
    host::Routine TimeLimitation();
    /// The offer taken: while playing and owning a "move" item, spends it for 5 moves and
    /// goes back to the board. Otherwise nothing and the offer stays.
    void AddExtraMoves();
    /// The same with a "time" item for 15 seconds.
    void AddExtraTime();
    /// The offer declined: back to the board, where the session ends as lost.
    void Continue();

    /// Whether leaving now, to the level list or to this level's start page, costs a life:
    /// play runs, the player has made a move, and the target is not reached yet. The pages
    /// ask before such a leave.
    bool LeavingCostsALife() const;
    /// Leave for the next level's start page; nothing while a panel animates.
    void PlayNextLevel();
    /// Leave for this level's start page again; nothing while a panel animates.
    void RestartLevel();
    /// Leave for the level list: stops every Routine of the session at once.
    void Quit();
    /// Leaves the level (QuitCoroutine), then opens the start page of `level`.
    host::Routine PlayLevelRoutine(std::int32_t level);
    /// Ends play, slides the board away and removes it, shows "Loading" and half a second
    /// of real time later "LevelList".
    host::Routine QuitCoroutine();

    /// The chip of every power-up on the board.
    std::vector<Chip*> FindPowerups();
    /// Sets the board's power-ups off one at a time, each once the board has rested for
    /// half a second after the previous one.
    host::Routine CollapseAllPowerups();
    /// The bonus phase: the board's power-ups, then every move left (every started three
    /// seconds on a time-limited level) as a new bomb, in batches of at most 8.
    host::Routine BurnLastMovesToPowerups();
    /// The win payout: one life, the next level unlocked when this was the furthest, the
    /// best score kept, "FirstPass" set, the profile written and the page "YouWin".
    host::Routine YouWin();
    /// The lose ending: spends a life, ends play, hides the board, shows "YouLose".
    void ShowLosePopup();
    /// "YouWinBestScore" when `score` beats the stored best (which it then becomes),
    /// otherwise "YouWin".
    void ShowYouWinPopup();
    /// Stars of `score` on `level`: 0 to 3 by its thresholds.
    static std::int32_t StarsFor(const LevelProfile& level, std::int32_t score);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    /// A level left after the player's first move costs a life; a won one never does.
    void SpendLifeOnLeaving();
    host::Routine LimitOffer();
    int pauseListener_ = 0;

  public:
    // --- end session ---

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
};

}  // namespace Zarvo
