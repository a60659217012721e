#include "screens/account/MenuSwitchServer.h"

#include <memory>
#include <string>
#include <vector>

#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/account/AccountForms.h"
#include "screens/account/MenuSwitchUser.h"

namespace ferv {

namespace {

using namespace AccountForms;

constexpr int kNoAddAnimation = -1;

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

int MenuSwitchServer::getUserNumInServer(int serverId) {
    const GlobalData::AccountRecord* account = currentAccount();
    if (account == nullptr) return 0;
    int count = 0;
    for (const auto& entry : account->Users)
        if (entry.second.ServerId == serverId) ++count;
    return count;
}

void MenuSwitchServer::initServerList() {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("grid");
    if (grid == nullptr || grid->getItemContainer() == nullptr) return;
    grid->setColsCount(kColumns);
    const int selected = data()->getCrtSelectServer();
    std::vector<QuorvelLib::ZelkItemDataPtr> cells;
    for (const auto& entry : data()->getId2ServerList()) {
        const auto& server = entry.second;
        if (server.Host.empty()) continue;
        const int users = getUserNumInServer(server.Id);
        auto cell = std::make_shared<QuorvelLib::ZelkItemData>();
        cell->setCCBFile(kCellFile);
        cell->append("name.String", server.Name.c_str());
        cell->append("bgSelect.Visible", server.Id == selected);
        cell->append("selected.Visible", server.Id == selected);
        cell->append("bgNormal.Visible", server.Id != selected);
        cell->append("nodeNum.Visible", users >= 1);
        cell->append("num.String", std::to_string(users).c_str());
        cell->setGUID(server.Id);
        cells.push_back(cell);
    }
    grid->clear();
    grid->setAnimationAddType(kNoAddAnimation);
    grid->getItemContainer()->setEventHolder(this);
    grid->goTop();
    grid->addItems(cells, false, false);
}

void MenuSwitchServer::onSelect(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* cell =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (cell == nullptr) return;
    MenuSwitchUser* users = MenuSwitchUser::create_noinit();
    if (users == nullptr) return;
    users->setServerId(cell->getGUID());
    if (users->doinit() == nullptr) return;
    setTouch(false);
    QuorvelLib::Director::replaceScene(users);
}

void MenuSwitchServer::onBack(engine::Ref*) {
    setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
