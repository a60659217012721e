/*
 * Lets the player pick a server and opens the user screen for it. The shared server grid is filled
 * with a count per server taken from the current account, and the server id stored in each cell
 * leads from a tap to the next screen. Choosing replaces this scene, while going back pops it.
 */
#include "screens/account/MenuSwitchServer.h"

#include "core/base/ScreenHelpers.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/account/AccountForms.h"
#include "screens/account/MenuSwitchUser.h"
#include "screens/account/ServerGrid.h"

namespace ferv {

namespace {

using namespace AccountForms;

}  // namespace

bool MenuSwitchServer::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    playActionWithTimes("server", 1);
    initServerList();
    return true;
}

void MenuSwitchServer::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerControlEventHandle("onSelect", &MenuSwitchServer::onSelect);
    registerMenuEventHandle("onBack", &MenuSwitchServer::onBack);
}

// Users are not grouped by server, so the whole list is walked: with users on servers 3, 3 and 5
// the result is 2 for server 3 and 0 for server 4. Without a current account it is 0.
int MenuSwitchServer::getUserNumInServer(int serverId) {
    const GlobalData::AccountRecord* account = currentAccount();
    if (account == nullptr) return 0;
    int count = 0;
    for (const auto& entry : account->Users)
        if (entry.second.ServerId == serverId) ++count;
    return count;
}

void MenuSwitchServer::initServerList() {
    // The lambda may hold this, because fill calls it only while it builds the cells and does not
    // keep it.
    servergrid::fill(getControlByName<QuorvelLib::ZelkGrid>("grid"), this,
                     data()->getCrtSelectServer(),
                     [this](int serverId) { return getUserNumInServer(serverId); });
}

void MenuSwitchServer::onSelect(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* cell =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (cell == nullptr) return;
    // Creation is split because the user screen's onInit already reads the server id for its title
    // and its list.
    MenuSwitchUser* users = MenuSwitchUser::create_noinit();
    if (users == nullptr) return;
    users->setServerId(cell->getGUID());
    if (users->doinit() == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::replaceScene(users);
}

void MenuSwitchServer::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
