#include "screens/squad/MenuPlayerUpdate.h"

#include "engine/Director.h"
#include "quorvel/scene/Director.h"

namespace ferv {

void MenuPlayerUpdate::EnterPlayerUpdateMenu(int playerId) {
    MenuPlayerUpdate* screen = MenuPlayerUpdate::create();
    if (screen == nullptr) return;
    screen->setTargetPlayerId(playerId);
    engine::Director::getInstance()->setTouchEnabled(false);
    QuorvelLib::Director::pushScene(screen);
}

bool MenuPlayerUpdate::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv
