/*
 * Counts how long the board has been quiet and, once that is long enough, turns one listed move
 * into a text command for PlayActions. Act decides on the count that Watch left behind, so a
 * caller that skips Watch gets no moves.
 */
#include "app/bot_player.hpp"

#include "app/play_actions.hpp"
#include "grid/level_profile.hpp"
#include "session/session_assistant.hpp"

#include <algorithm>

namespace app {

using Move = Zarvo::SessionAssistant::Move;

BotPlayer::BotPlayer(std::string kind, std::uint64_t seed)
    : kind_(std::move(kind)), random_(seed ^ 0x626f74u) {}

void BotPlayer::Watch(const Zarvo::SessionAssistant& session) {
    rest_ = session.CanIWait() && !session.swaping ? rest_ + 1 : 0;
}

void BotPlayer::Act(Zarvo::SessionAssistant& session, PlayActions& actions, host::Scene& scene) {
    // Declining does not end the call: the checks below still run in the same frame.
    if (session.wait) actions.Do("decline", session, scene);
    const Zarvo::LevelProfile* level = Zarvo::LevelProfile::main.get();
    if (!level || rest_ < kRestFramesBeforeAMove || !session.iteraction) return;
    const bool resourceLeft = level->limitation == Zarvo::Limitation::Time ? session.timeLeft > 0.0f
                                                                           : session.movesCount > 0;
    if (!resourceLeft) return;
    const std::vector<Move> moves = session.FindMoves();
    // With an empty list max_element would return end(), which must not be dereferenced.
    if (moves.empty()) return;
    const Move* move = nullptr;
    if (kind_ == "random") {
        move = &moves[static_cast<std::size_t>(
            random_.Range(0, static_cast<std::int32_t>(moves.size())))];
    } else {
        // The first of the best, so a seed always plays the same game.
        move = &*std::max_element(moves.begin(), moves.end(), [](const Move& a, const Move& b) {
            return a.potencial < b.potencial;
        });
    }
    actions.Do("swap " + std::to_string(move->from.x) + ' ' + std::to_string(move->from.y) + ' ' +
                   std::to_string(move->to.x) + ' ' + std::to_string(move->to.y),
               session, scene);
    // The count starts again whatever became of the swap, so the next attempt waits for another 30
    // resting frames.
    rest_ = 0;
}

}  // namespace app
