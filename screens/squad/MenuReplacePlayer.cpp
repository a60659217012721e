#include "screens/squad/MenuReplacePlayer.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

void MenuReplacePlayer::Show(kickvale::structs::Userteam* team,
                             kickvale::structs::TeamFormation* formation,
                             kickvale::structs::Player* slotPlayer, int position, bool captainMode,
                             bool guildMode) {
    MenuReplacePlayer* screen = create_noinit();
    if (screen == nullptr) return;
    screen->team_ = team;
    screen->formation_ = formation;
    screen->slotPlayer_ = slotPlayer;
    screen->position_ = position;
    screen->captainMode_ = captainMode;
    screen->guildMode_ = guildMode;
    if (screen->doinit() == nullptr) return;
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::pushScene(screen);
}

bool MenuReplacePlayer::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

void MenuReplacePlayer::onBack(engine::Ref*) {
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
