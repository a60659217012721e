/*
 * Lists the current account's users on one server and switches to one of them or starts a new one.
 * The server id must be set before initialisation, which builds the list from it. A tap on a cell
 * only reveals its login button; the login itself starts from that button and finds the user
 * through the id in the cell's data. Creating a user logs the current one out and leaves the whole
 * scene stack.
 */
#include "screens/account/MenuSwitchUser.h"

#include <memory>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "screens/account/AccountForms.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuSwitchServer.h"

namespace ferv {

namespace {

using namespace AccountForms;

constexpr int kNoAddAnimation = -1;

// Swaps a cell between its information and its login button. A null cell is accepted, so the first
// selection needs no special case.
void showLoginButton(QuorvelLib::ZelkItem* cell, bool shown) {
    if (cell == nullptr) return;
    if (engine::Node* node = cell->getControlByName("infoNode")) node->setVisible(!shown);
    if (engine::Node* node = cell->getControlByName("btnLogin")) node->setVisible(shown);
}

}  // namespace

bool MenuSwitchUser::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    playActionWithTimes("user", 1);
    setLabel(this, "serverName", ui::data()->getServerNameById(ServerId_));
    initUserList();
    return true;
}

void MenuSwitchUser::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuSwitchUser::onBack);
    registerMenuEventHandle("onLogin", &MenuSwitchUser::onLogin);
    registerControlEventHandle("onSelectUser", &MenuSwitchUser::onSelectUser);
    registerControlEventHandle("onCreateNewUser", &MenuSwitchUser::onCreateNewUser);
}

// Collects the cells first and hands them to the grid in one go. The cell for a new user is pushed
// before the account is looked at, so it is there even without an account or without users on this
// server.
void MenuSwitchUser::initUserList() {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("grid");
    if (grid == nullptr || grid->getItemContainer() == nullptr) return;
    std::vector<QuorvelLib::ZelkItemDataPtr> cells;
    auto fresh = std::make_shared<QuorvelLib::ZelkItemData>();
    fresh->setCCBFile(kCellFile);
    fresh->append("#animation", "new");
    fresh->setGUID(kNewCellId);
    cells.push_back(fresh);
    if (const GlobalData::AccountRecord* account = currentAccount()) {
        for (const auto& entry : account->Users) {
            const GlobalData::LoginInfo& user = entry.second;
            if (user.ServerId != ServerId_) continue;
            auto cell = std::make_shared<QuorvelLib::ZelkItemData>();
            cell->setCCBFile(kCellFile);
            cell->append("#animation", "user");
            cell->append("name.String", user.UserName.c_str());
            ui::data()->setAvatarData(user.Profile.c_str(), cell.get(), nullptr);
            cell->setGUID(user.UserId);
            cells.push_back(cell);
        }
    }
    grid->setColsCount(kColumns);
    ui::fillList(grid, this, cells,
                 ui::ListSetup().clear().animation(kNoAddAnimation).allAtOnce(true));
}

// The old cell is reset before the new one is shown. This order matters when the same cell is
// tapped twice: it is hidden, then shown, and stays selected; the other way round it would lose
// its button.
void MenuSwitchUser::onSelectUser(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItem* cell =
        QuorvelLib::ZelkItem::findParentZelkItem(dynamic_cast<engine::Node*>(sender));
    if (cell == nullptr) return;
    showLoginButton(selected_, false);
    showLoginButton(cell, true);
    selected_ = cell;
}

// The user comes from the cell around the pressed button, not from selected_.
void MenuSwitchUser::onLogin(engine::Ref* sender) {
    QuorvelLib::ZelkItemData* cell =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (cell == nullptr) return;
    const int userId = cell->getGUID();
    GlobalData* d = ui::data();
    // Logging in the user who is already active would change nothing, so a dialog answers instead.
    if (userId == d->getAccountSystem().ActiveLoginInfo.UserId) {
        showDialog(kActiveUserTitle, kActiveUserText, ConfirmDialog::kOk, nullptr, 0);
        return;
    }
    GlobalData::LoginInfo* info = d->getLoginInfoByUserId(userId);
    if (info == nullptr) return;
    // A copy: the login rewrites the list the record lives in.
    GlobalData::LoginInfo user = *info;
    d->login(user, true);
}

void MenuSwitchUser::onCreateNewUser(engine::Ref*, unsigned) {
    GlobalData* d = ui::data();
    // A copy taken before the logout, so the account id and type passed to the next screen do not
    // depend on what logout leaves in the active record.
    const GlobalData::LoginInfo active = d->getAccountSystem().ActiveLoginInfo;
    d->logout();
    MenuCreateNewPlayer* next = MenuCreateNewPlayer::create();
    if (next == nullptr) return;
    next->setCrtAccountId(active.AccountId);
    next->setCrtAccountType(active.GType);
    // Set after the logout and before the new scene runs, so the new user is made on the server
    // shown here.
    d->setCrtSelectServer(ServerId_);
    ui::setTouch(false);
    QuorvelLib::Director::popAllAndRunWithScene(next);
}

// The server screen replaced itself with this one and is no longer on the stack, so a new one is
// created. A plain pop would leave the switch altogether.
void MenuSwitchUser::onBack(engine::Ref*) {
    MenuSwitchServer* servers = MenuSwitchServer::create();
    if (servers == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::replaceScene(servers);
}

}  // namespace ferv
