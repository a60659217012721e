#include "screens/account/MenuCleanServerList.h"

#include <memory>
#include <vector>

#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/account/AccountForms.h"

namespace ferv {

namespace {

using namespace AccountForms;

constexpr int kNoAddAnimation = -1;

void showSelected(QuorvelLib::ZelkItem* cell, bool selected) {
    if (cell == nullptr) return;
    if (engine::Node* node = cell->getControlByName("bgSelect")) node->setVisible(selected);
    if (engine::Node* node = cell->getControlByName("bgNormal")) node->setVisible(!selected);
    if (engine::Node* node = cell->getControlByName("selected")) node->setVisible(selected);
}

}  // namespace

bool MenuCleanServerList::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    initServerList();
    return true;
}

void MenuCleanServerList::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerControlEventHandle("onSelect", &MenuCleanServerList::onSelect);
    registerMenuEventHandle("onBack", &MenuCleanServerList::onBack);
}

void MenuCleanServerList::initServerList() {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("grdServers");
    if (grid == nullptr || grid->getItemContainer() == nullptr) return;
    grid->setColsCount(kColumns);
    std::vector<QuorvelLib::ZelkItemDataPtr> cells;
    for (const auto& entry : data()->getId2ServerList()) {
        const auto& server = entry.second;
        if (server.Host.empty()) continue;
        auto cell = std::make_shared<QuorvelLib::ZelkItemData>();
        cell->setCCBFile(kCellFile);
        cell->append("name.String", server.Name.c_str());
        cell->append("selected.Visible", false);
        cell->append("nodeNum.Visible", false);
        cell->setGUID(server.Id);
        cells.push_back(cell);
    }
    grid->clear();
    grid->setFullInit(true);
    grid->setAnimationAddType(kNoAddAnimation);
    grid->getItemContainer()->setEventHolder(this);
    grid->goTop();
    grid->addItems(cells, false, false);
    selectServer(data()->getCrtSelectServer());
}

void MenuCleanServerList::selectServer(int id) {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("grdServers");
    const int previous = data()->getCrtSelectServer();
    if (grid != nullptr && previous >= 0) showSelected(grid->getItemByGuid(previous), false);
    data()->setCrtSelectServer(id);
    if (grid != nullptr) showSelected(grid->getItemByGuid(id), true);
}

void MenuCleanServerList::onSelect(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* cell =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (cell != nullptr) selectServer(cell->getGUID());
}

void MenuCleanServerList::onBack(engine::Ref*) {
    setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
