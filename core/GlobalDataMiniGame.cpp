// The client state's entry to the duel mini-games of the card battle.
#include "core/GlobalData.h"
#include "engine/Random.h"
#include "match/MiniGames.h"
#include "quorvel/scene/Director.h"

namespace ferv {

void GlobalData::computeRoundScore(int, double, const kickvale::structs::RoundRecord&) {}

// Draws one of three duel games, prepares it and pushes it as a scene.
void GlobalData::playMiniGame(MiniGameDelegate* delegate, std::shared_ptr<APlayer> player) {
    miniGameBase* game = nullptr;
    switch (engine::Random::nextInt(0, 2)) {
        case 0:
            game = miniGameBalance::create_noinit();
            break;
        case 1:
            game = miniGamePowerBar::create_noinit();
            break;
        // Takes any draw other than 0 or 1, so one of the games is always asked for.
        default:
            game = miniGameTouch123::create_noinit();
            break;
    }
    if (game == nullptr) return;
    // The delegate and player go in before onInit, which may need them; a game whose onInit fails
    // is not pushed.
    game->setDelegate(delegate);
    game->setPlayer(std::move(player));
    if (!game->onInit()) return;
    QuorvelLib::Director::pushScene(game);
}

}  // namespace ferv
