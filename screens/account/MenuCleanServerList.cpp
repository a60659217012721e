/*
 * Lets the player pick a server by tapping its cell and keeps the choice in the global data.
 * Opening fills the grid and marks the server already selected; a tap finds its cell and hands the
 * cell's id to the same selectServer. Going back just pops the scene, since the tap has already
 * stored the choice.
 */
#include "screens/account/MenuCleanServerList.h"

#include <optional>

#include "core/base/ScreenHelpers.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/account/AccountForms.h"
#include "screens/account/ServerGrid.h"

namespace ferv {

namespace {

using namespace AccountForms;

// Kept in the row, so that a pooled cell shows it whenever the row comes into
// view; a row on screen is shown again at once.
void showSelected(QuorvelLib::ZelkItemData* row, bool selected) {
    // The lookup by id may find no row, and then there is nothing to mark.
    if (row == nullptr) return;
    row->append("bgSelect.Visible", selected);
    row->append("bgNormal.Visible", !selected);
    row->append("selected.Visible", selected);
    if (row->getLinkItem() != nullptr) row->rebindItem(nullptr);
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
    servergrid::fill(grid, this, std::nullopt, nullptr);
    selectServer(data()->getCrtSelectServer());
}

void MenuCleanServerList::selectServer(int id) {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("grdServers");
    // The old id must be read before setCrtSelectServer overwrites it. On opening, old and new are
    // the same, say 3: row 3 is unmarked and then marked, so the unmarking has to come first.
    const int previous = data()->getCrtSelectServer();
    if (grid != nullptr && previous >= 0) showSelected(grid->getItemDataByGuid(previous), false);
    data()->setCrtSelectServer(id);
    if (grid != nullptr) showSelected(grid->getItemDataByGuid(id), true);
}

void MenuCleanServerList::onSelect(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* cell =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (cell != nullptr) selectServer(cell->getGUID());
}

void MenuCleanServerList::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
