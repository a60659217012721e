// The client state's entry to the duel mini-games of the card battle.
#include "core/state/GlobalData.h"
#include "core/state/StateScreens.h"
#include "engine/Log.h"

namespace ferv {

void GlobalData::computeRoundScore(int, double, const kickvale::structs::RoundRecord&) {}

void GlobalData::playMiniGame(MiniGameDelegate* delegate, std::shared_ptr<APlayer> player) {
    if (StateScreens* screens = StateScreens::installed())
        screens->playMiniGame(delegate, std::move(player));
    else
        engine::log("mini-game: no screens to open one");
}

}  // namespace ferv
