/*
 * Makes a game user from a chosen avatar and server and logs it in. The onInitAvatars callback
 * fills the grid; taps and the server picker leave their choices in the global data, where the
 * quick start reads them. onQuickStarted builds newUser_ from the reply, then logs in at once or,
 * when CrtAccountId_ is set, calls sendBind; onBound files the user under that account and logs
 * in. newUser_ and CrtAccountId_ survive a failed binding, so the next tap can resume there.
 */
#include "screens/account/MenuCreateNewPlayer.h"

#include <memory>
#include <vector>

#include "bindUser_types.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/VisitLog.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/ReplyStrings.h"
#include "engine/Director.h"
#include "quickStart_types.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/DeviceId.h"
#include "quorvel/util/NodeEffects.h"
#include "quorvel/util/SoundUtils.h"
#include "screens/account/AccountForms.h"
#include "screens/account/MenuAccountEnter.h"
#include "screens/account/MenuCleanServerList.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;
using namespace AccountForms;

constexpr int kAddAnimation = 2;
constexpr float kFloatDistance = 8.f;
constexpr float kFloatSpeed = 1.f;

// Progress numbers for the visit log. A request step is reported only after its call was sent, a
// reply step only after the reply was accepted.
constexpr int32_t kStepQuickStart = 70;
constexpr int32_t kStepQuickStarted = 80;
constexpr int32_t kStepBind = 90;
constexpr int32_t kStepNewLogin = 100;
constexpr int32_t kStepBound = 110;

bool partnerAccounts() { return data()->getPackageSpecial().Use3rdAccount; }

}  // namespace

bool MenuCreateNewPlayer::onInit() {
    loadCCB(kLayoutFile);
    ui::setLabel(this, "crtServer", data()->getServerNameById(data()->getDefaultServer()));
    QuorvelLib::SoundUtils::switchMusic(kMusic, -1);
    // With partner accounts the other way in is hidden, and the account type comes from the
    // package instead of the GT_VRX default.
    if (partnerAccounts()) {
        ui::showControl(this, "btnOther", false);
        CrtAccountType_ = packageGType();
    }
    return true;
}

void MenuCreateNewPlayer::onEnterExt() {
    MenuCommon::onEnterExt();
    // Replaces the default server's name set in onInit with the selected one, so a choice made in
    // the picker shows here.
    ui::setLabel(this, "crtServer", data()->getServerNameById(data()->getCrtSelectServer()));
}

void MenuCreateNewPlayer::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerCallFuncHandle("onInitAvatars", &MenuCreateNewPlayer::onInitAvatars);
    registerControlEventHandle("onSelect", &MenuCreateNewPlayer::onSelect);
    registerMenuEventHandle("onChooseServer", &MenuCreateNewPlayer::onChooseServer);
    registerMenuEventHandle("onQuickStart", &MenuCreateNewPlayer::onQuickStart);
    registerMenuEventHandle("onOther", &MenuCreateNewPlayer::onOther);
}

// ---- Avatars -----------------------------------------------------------------------

void MenuCreateNewPlayer::onInitAvatars(engine::Node*) { initAvatars(); }

// Builds one cell per free avatar, grays the cells and lights the first through selectByGuid. The
// avatar id is the cell's key: a tap yields it, and getItemByGuid finds the cell by it.
void MenuCreateNewPlayer::initAvatars() {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("grdFreeAvatar");
    if (grid == nullptr || grid->getItemContainer() == nullptr) return;
    grid->setColsCount(kColumns);
    std::vector<QuorvelLib::ZelkItemDataPtr> cells;
    // -1 stands for no free avatar found, so ids are taken to be zero or more; in that case
    // nothing is selected.
    int first = -1;
    for (auto& entry : data()->getAvatarSystem().Avatars) {
        const Avatar& avatar = entry.second;
        if (avatar.AType != AvatarType::FREE) continue;
        auto cell = std::make_shared<QuorvelLib::ZelkItemData>();
        cell->setCCBFile(kCellFile);
        data()->setAvatarData(avatar.Name.c_str(), cell.get(), nullptr);
        cell->append("frame0.Visible", false);
        cell->setGUID(avatar.Id);
        cells.push_back(cell);
        if (first < 0) first = avatar.Id;
    }
    grid->clear();
    grid->setFullInit(true);
    grid->setAnimationAddType(kAddAnimation);
    grid->getItemContainer()->setEventHolder(this);
    grid->goTop();
    grid->addItems(cells, false, false);
    // Graying works on a cell's item, so it comes after addItems; a cell that has no item is
    // passed over.
    for (const auto& cell : cells) {
        if (QuorvelLib::ZelkItem* item = grid->getItemByGuid(cell->getGUID()))
            QuorvelLib::shaderGray(item);
    }
    if (first >= 0) selectByGuid(first);
}

// Moves the highlight from the old cell to the new one. CrtSelectId_ changes last, so an id the
// grid cannot find is not recorded.
void MenuCreateNewPlayer::selectByGuid(int id) {
    if (id == CrtSelectId_) return;
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("grdFreeAvatar");
    if (grid == nullptr) return;
    if (CrtSelectId_ >= 0) {
        QuorvelLib::ZelkItem* old = grid->getItemByGuid(CrtSelectId_);
        if (old == nullptr) return;
        // flowNode set the marker moving. Stopping it alone would leave it wherever it happened to
        // be, so its position is put back as well.
        if (engine::Node* marker = old->getControlByName("nodeSelect")) {
            marker->stopAllActions();
            marker->setPosition(engine::Vec2(0.f, 0.f));
        }
        QuorvelLib::shaderGray(old);
    }
    QuorvelLib::ZelkItem* cell = grid->getItemByGuid(id);
    if (cell == nullptr) return;
    if (engine::Node* marker = cell->getControlByName("nodeSelect"))
        QuorvelLib::flowNode(marker, kFloatDistance, kFloatSpeed);
    QuorvelLib::resetShaderGray(cell);
    CrtSelectId_ = id;
}

void MenuCreateNewPlayer::onSelect(engine::Ref* sender, unsigned) {
    QuorvelLib::ZelkItemData* cell =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    if (cell == nullptr) return;
    selectByGuid(cell->getGUID());
    // onQuickStarted later copies this id into the new user's ProfileId.
    data()->setSelectProfile(cell->getGUID());
}

// ---- Buttons ---------------------------------------------------------------------------

void MenuCreateNewPlayer::onChooseServer(engine::Ref*) {
    MenuCleanServerList* picker = MenuCleanServerList::create();
    // Tested before touch is switched off, so a failed create leaves the screen as it was.
    if (picker == nullptr) return;
    ui::setTouch(false);
    QuorvelLib::Director::pushScene(picker);
}

void MenuCreateNewPlayer::onOther(engine::Ref*) {
    MenuAccountEnter* entry = MenuAccountEnter::create();
    if (entry == nullptr) return;
    ui::showControl(this, "grdFreeAvatar", false);
    ui::setTouch(false);
    QuorvelLib::Director::replaceScene(entry);
}

void MenuCreateNewPlayer::onQuickStart(engine::Ref*) {
    // A user made here whose binding failed is bound again, not made twice.
    if (newUser_.UserId >= 0 && !CrtAccountId_.empty()) {
        // Say the first tap made user 42 and the binding failed: newUser_ still holds 42 and the
        // account id is set, so this tap sends the binding alone.
        sendBind();
        return;
    }
    tr::quickStart::Request request;
    request.__set_ServerId(static_cast<int16_t>(data()->getCrtSelectServer()));
    request.__set_UUID(QuorvelLib::getUserUID());
    request.__set_ClientInfo(makeClientInfo());
    // A negative id means that no request went out, so no step is reported.
    if (sendStandardCall(kQuickStart, request) < 0) return;
    VisitLog::sendStep(kStepQuickStart);
}

void MenuCreateNewPlayer::sendBind() {
    tr::bindUser::Request request;
    request.__set_UserId(newUser_.UserId);
    request.__set_GUID(CrtAccountId_);
    request.__set_GType(CrtAccountType_);
    // The token goes along only for an account that is already stored; otherwise the field stays
    // unset.
    auto account = data()->getAccountSystem().Accounts.find(CrtAccountId_);
    if (account != data()->getAccountSystem().Accounts.end())
        request.__set_Token(account->second.Token);
    request.__set_ClientInfo(makeClientInfo());
    if (sendStandardCall(kBindUser, request) < 0) return;
    VisitLog::sendStep(kStepBind);
}

// ---- Replies ---------------------------------------------------------------------------

void MenuCreateNewPlayer::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kQuickStart))
        onQuickStarted(record);
    else if (isReplyOf(record, kBindUser))
        onBound(record);
}

void MenuCreateNewPlayer::onQuickStarted(HttpResponce* record) {
    tr::quickStart::Response reply;
    if (!readReply(record, reply)) return;
    // Both tokens must pass before newUser_ changes. A refused reply therefore cannot make the
    // next tap believe that a user exists.
    if (!ReplyStrings::acceptToken("new player", "game token", reply.NewGameToken) ||
        !ReplyStrings::acceptToken("new player", "account token", reply.AccountToken)) {
        refuseReply();
        return;
    }
    VisitLog::sendStep(kStepQuickStarted);
    GlobalData* d = data();
    // A fresh record drops the fields an earlier attempt may have left.
    newUser_ = GlobalData::LoginInfo();
    newUser_.__set_UserId(reply.UserId);
    newUser_.__set_GameToken(reply.NewGameToken);
    newUser_.__set_AccountId("");
    newUser_.__set_ProfileId(d->getSelectProfile());
    d->getAccountSystem().__set_DefaultAccountToken(reply.AccountToken);
    d->saveAccountSystem();
    newUser_.__set_ServerId(static_cast<int16_t>(d->getCrtSelectServer()));
    AnalyticsManager::sharedAnalyticsManager()->AppCpaRegister({{"userid", d->getServerUDID()}});
    // Filled in before the test below, so a partner account goes on to the binding.
    if (partnerAccounts()) CrtAccountId_ = d->getAccountId();
    if (!CrtAccountId_.empty()) {
        sendBind();
        return;
    }
    GlobalData::LoginInfo user = newUser_;
    d->login(user, false);
    VisitLog::sendStep(kStepNewLogin);
}

void MenuCreateNewPlayer::onBound(HttpResponce* record) {
    tr::bindUser::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* d = data();
    // The account goes into newUser_ before addAccountUser, so the filed user and the copy given
    // to login both carry it.
    newUser_.__set_AccountId(CrtAccountId_);
    newUser_.__set_GType(CrtAccountType_);
    GlobalData::AccountRecord account;
    auto stored = d->getAccountSystem().Accounts.find(CrtAccountId_);
    if (stored != d->getAccountSystem().Accounts.end()) {
        // Starting from the stored record keeps its other fields, such as the token; a new record
        // gets just the id and type.
        account = stored->second;
    } else {
        account.__set_GUID(CrtAccountId_);
        account.__set_GType(CrtAccountType_);
    }
    d->addAccountUser(account, newUser_);
    GlobalData::LoginInfo user = newUser_;
    d->login(user, false);
    VisitLog::sendStep(kStepBound);
}

}  // namespace ferv
