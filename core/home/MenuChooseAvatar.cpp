/*
 * Loads the avatar catalogue, spreads it over one grid per tier and sends the user's choice to the
 * server. onInit hides the content and asks for the catalogue; solveFinished stores the reply in
 * GlobalData, fills the free grid from there and reveals the content. The other grids are filled
 * when their tabs are pressed. A pick leaves its id in selectedAvatarId_ and its price in the
 * scene value under kPrizeKey, and onAvatarSet reads both when the server accepts, so they have to
 * be set before the request goes out.
 */
#include "core/home/MenuChooseAvatar.h"

#include <memory>
#include <string>
#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Saturate.h"
#include "core/state/Server.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "getAvatarSystem_types.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/TextManager.h"
#include "setAvatar_types.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

constexpr int kTierCount = 4;
constexpr int kColumns = 3;
constexpr float kReverseSpace = 40.f;
// The free tier appears at once; the others slide in.
constexpr int kFreeAddAnimation = -1;
constexpr int kTierAddAnimation = 3;
constexpr int kPriceText = 141;
constexpr int kFreeNameText = 142;
constexpr int kBuyMessageText = 139;
constexpr int kBuyTitleText = 140;
// The three lists share one index, the avatar's AType, so the tab, page and grid of a tier must
// stand at the same position. The spellings are the names looked up in the layout.
const char* const kTabs[kTierCount] = {"btnFree", "btnElite", "btnStar", "btnLengend"};
const char* const kPages[kTierCount] = {"l0", "l1", "l2", "l3"};
const char* const kGrids[kTierCount] = {"grd0", "grd1", "grd2", "grd3"};

using ui::setTouch;
using ui::textOf;

// A catalogue row: the avatar's picture from its three sources, its price
// and whether it is owned.
QuorvelLib::ZelkItemDataPtr avatarRow(const Avatar& avatar) {
    auto row = std::make_shared<QuorvelLib::ZelkItemData>();
    row->setCCBFile(MenuChooseAvatar::kRowFile);
    // onSelect reads this id back from the row to know which avatar was picked.
    row->setGUID(avatar.Id);
    // The name comes from the server and becomes a path and a URL; a name
    // that is not a plain file name gets no picture at all.
    const PictureSources sources = PictureNames::sources(
        "res/images/profiles", QuorvelLib::FileManager::getPathInCache("datas/res/images/profiles"),
        Server::sharedServer()->getHostIp() + "/ferv/playerProfile/", avatar.Name);
    row->append("avatar.BoundleFilePath", sources.bundleFile.c_str());
    row->append("avatar.LocalFilePath", sources.localFile.c_str());
    row->append("avatar.Url", sources.url.c_str());
    // The price shows only on a row that is not owned and costs at least 1. An avatar with price 0
    // that is not owned shows no price, yet still gets the secret node and counts as locked.
    row->append("prizeNode.Visible", avatar.Prize >= 1 && !avatar.Owned);
    row->append("prize.String",
                QuorvelLib::safe_format(textOf(kPriceText), {int(avatar.Prize)}).c_str());
    // The plain number and the owned flag travel with the row beside the display text, because
    // onSelect decides from them and not from the formatted label.
    row->append("prize", static_cast<int>(avatar.Prize));
    row->append("isUnlocked", avatar.Owned);
    row->append("click.Visible", avatar.Owned);
    row->append("secret.Visible", !avatar.Owned);
    const std::string name =
        avatar.AType == AvatarType::FREE ? textOf(kFreeNameText) : avatar.PlayerName;
    row->append("name.String", name.c_str());
    return row;
}

}  // namespace

bool MenuChooseAvatar::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    for (int i = 0; i < kTierCount; ++i) {
        auto* tab = getControlByName<QuorvelLib::ZelkCheckBox>(kTabs[i]);
        if (tab != nullptr) tab->setLinkTab(getControlByName(kPages[i]));
    }
    auto* free = getControlByName<QuorvelLib::ZelkCheckBox>(kTabs[0]);
    // Checked without an event, so onFree does not run here; the free grid is filled when the
    // catalogue arrives.
    if (free != nullptr) free->setCheckedNoEvent(true);
    engine::Node* marker = getControlByName("curChoice");
    if (marker != nullptr && free != nullptr) marker->setPositionY(free->getPositionY());
    // Hidden until a reply handled in solveFinished reveals it, so the empty grids are not seen
    // while the catalogue loads.
    if (engine::Node* content = getControlByName("root")) content->setVisible(false);
    getAvatarSystem();
    return true;
}

void MenuChooseAvatar::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuChooseAvatar::onBack);
    registerMenuEventHandle("onFree", &MenuChooseAvatar::onFree);
    registerMenuEventHandle("onElite", &MenuChooseAvatar::onElite);
    registerMenuEventHandle("onStar", &MenuChooseAvatar::onStar);
    registerMenuEventHandle("onLengend", &MenuChooseAvatar::onLengend);
    registerControlEventHandle("onSelect", &MenuChooseAvatar::onSelect);
}

void MenuChooseAvatar::getAvatarSystem() {
    tr::getAvatarSystem::Request request;
    fillEnvelope(request);
    request.__set_FreeOnly(false);
    sendStandardCall(kGetAvatarSystem, request);
}

// Serves both an owned avatar and a purchase. The request carries the id but no price; the price
// stays on the client for the deduction in onAvatarSet.
void MenuChooseAvatar::selectAvatar() {
    tr::setAvatar::Request request;
    fillEnvelope(request);
    request.__set_AvatarId(selectedAvatarId_);
    sendStandardCall(kSetAvatar, request);
}

void MenuChooseAvatar::initAvatars(int tier) {
    // The tier indexes the fixed arrays below, so a value outside 0 to 3 has to stop here.
    if (tier < 0 || tier >= kTierCount) return;
    QuorvelLib::ZelkGrid* grids[kTierCount];
    for (int i = 0; i < kTierCount; ++i) {
        grids[i] = getControlByName<QuorvelLib::ZelkGrid>(kGrids[i]);
        if (grids[i] == nullptr) continue;
        grids[i]->setColsCount(kColumns);
        grids[i]->setReverseSpaceSize(kReverseSpace);
    }
    QuorvelLib::ZelkGrid* grid = grids[tier];
    if (grid == nullptr || grid->getItemContainer() == nullptr) return;
    // Each tier is filled once per screen.
    if (grid->getItemContainer()->getItemsCount() > 0) return;

    // Owned avatars first, each group by ascending id (the map's order).
    std::vector<QuorvelLib::ZelkItemDataPtr> rows[kTierCount];
    const auto& avatars = GlobalData::sharedGlobalData()->getAvatarSystem().Avatars;
    // Two passes over the same map give the order without a sort. With ids 3 and 8 owned and 5
    // not, the first pass adds 3 and 8 and the second adds 5.
    for (bool owned : {true, false}) {
        for (const auto& entry : avatars) {
            const Avatar& avatar = entry.second;
            if (avatar.Owned != owned) continue;
            // Only the four tiers have a grid.
            if (avatar.AType < 0 || avatar.AType >= kTierCount) continue;
            rows[avatar.AType].push_back(avatarRow(avatar));
        }
    }
    // Clipping, animation type and event holder are set before addItems, so they are in place when
    // the rows are added.
    grid->clear();
    grid->setWithClip(true);
    grid->setAnimationAddType(tier == AvatarType::FREE ? kFreeAddAnimation : kTierAddAnimation);
    grid->getItemContainer()->setEventHolder(this);
    grid->goTop();
    grid->addItems(rows[tier], false, false);
}

// ---- Callbacks ------------------------------------------------------------------------

void MenuChooseAvatar::onBack(engine::Ref*) {
    setTouch(false);
    QuorvelLib::Director::popScene();
}

// Common to the four tab callbacks: moves the marker to the height of the pressed tab, then fills
// its grid if needed. A sender that is not a node leaves the marker where it is, but the grid is
// still filled.
void MenuChooseAvatar::onTab(engine::Ref* sender, int tier) {
    engine::Node* marker = getControlByName("curChoice");
    auto* tab = dynamic_cast<engine::Node*>(sender);
    if (marker != nullptr && tab != nullptr) marker->setPositionY(tab->getPositionY());
    initAvatars(tier);
}

void MenuChooseAvatar::onFree(engine::Ref* sender) { onTab(sender, AvatarType::FREE); }
void MenuChooseAvatar::onElite(engine::Ref* sender) { onTab(sender, AvatarType::ELITE); }
void MenuChooseAvatar::onStar(engine::Ref* sender) { onTab(sender, AvatarType::STAR); }
void MenuChooseAvatar::onLengend(engine::Ref* sender) { onTab(sender, AvatarType::LENGEND); }

// Takes the choice from the data of the row around the pressed control. An owned avatar is sent at
// once; another one first passes the diamond check and the purchase dialog, whose answer arrives
// in SolveConfirmDialogResult.
void MenuChooseAvatar::onSelect(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    QuorvelLib::ZelkItemData* row = QuorvelLib::ZelkItem::findParentZelkItemData(node);
    if (row == nullptr) return;
    QuorvelLib::VariantPtr unlocked = row->getValue("isUnlocked");
    QuorvelLib::VariantPtr prize = row->getValue("prize");
    // A row without the flag counts as not owned, and one without a price counts as costing 0.
    const bool owned = unlocked != nullptr && unlocked->getBoolValue();
    const int price = prize != nullptr ? prize->getIntValue() : 0;
    // Remembered before the dialog opens, because the dialog's answer brings back a dialog id and
    // a button code but not the avatar.
    selectedAvatarId_ = row->getGUID();
    if (owned) {
        // A price left from a cancelled purchase must not be charged for this one.
        getIntValues()[kPrizeKey] = 0;
        selectAvatar();
        return;
    }
    if (!checkIsDiamondEnough(node, price, true)) return;
    getIntValues()[kPrizeKey] = price;
    const std::string title = textOf(kBuyTitleText);
    const std::string message = QuorvelLib::safe_format(textOf(kBuyMessageText), {price});
    ConfirmDialog::confirm(title.c_str(), message.c_str(), ConfirmDialog::kClose, kBuyButton, this,
                           kBuyDialogGuid, 0);
}

void MenuChooseAvatar::SolveConfirmDialogResult(int guid, int buttonCode, int) {
    // Both values are checked, so closing the dialog without buying sends nothing.
    if (guid != kBuyDialogGuid || buttonCode != kBuyButton) return;
    setTouch(false);
    // Takes the dialog away before the request is sent. The chooser itself is popped in
    // onAvatarSet, after the server has accepted.
    QuorvelLib::Director::popScene();
    selectAvatar();
}

// ---- Replies ----------------------------------------------------------------------------

void MenuChooseAvatar::onAvatarSet(HttpResponce* record) {
    tr::setAvatar::Response reply;
    if (!readReply(record, reply)) return;
    // A refusal: the server took no diamonds and set nothing.
    if (reply.Result != 0) {
        ConfirmDialog::confirm("", reply.Message.c_str(), ConfirmDialog::kOk, nullptr, 0, 0);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    const auto& avatars = data->getAvatarSystem().Avatars;
    auto chosen = avatars.find(selectedAvatarId_);
    // The reply is not used to identify the avatar; the id remembered at the pick must still be in
    // the catalogue, which supplies the picture name for the records below.
    if (chosen == avatars.end()) {
        engine::log("avatar: the chosen avatar %d is not in the catalogue; nothing applied",
                    selectedAvatarId_);
        return;
    }
    const Avatar avatar = chosen->second;
    data->getUserbase().__set_Profile(avatar.Name);
    GlobalData::LoginInfo& login = data->getAccountSystem().ActiveLoginInfo;
    login.__set_Profile(avatar.Name);
    login.__set_ProfileId(avatar.Id);
    data->saveAccountSystem();
    int32_t& diamonds = data->getUserbase().HardMoney;
    // The price is 0 for an avatar that was already owned, so nothing is taken then. For a
    // purchase at 300 the sum added is -300, widened to 64 bits before the negation.
    addSaturated(diamonds, -static_cast<int64_t>(getIntValues()[kPrizeKey]));
    setTouch(false);
    QuorvelLib::Director::popScene();
}

void MenuChooseAvatar::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kSetAvatar)) {
        onAvatarSet(record);
    } else if (isReplyOf(record, kGetAvatarSystem)) {
        tr::getAvatarSystem::Response reply;
        if (!readReply(record, reply)) return;
        // Stored first, because initAvatars reads the catalogue from GlobalData and not from the
        // reply.
        GlobalData::sharedGlobalData()->getAvatarSystem().__set_Avatars(reply.Avatars);
        initAvatars(AvatarType::FREE);
    } else {
        return;
    }
    engine::Node* content = getControlByName("root");
    // Content that is already visible ends the method here, so the fade-in is not repeated by
    // later replies.
    if (content == nullptr || content->isVisible()) return;
    content->setVisible(true);
    // The content is shown in either case; the animation is left out while a web lock is still
    // counted.
    if (getWebLockCount() <= 0) playActionWithTimes("fadein", 1);
}

}  // namespace ferv
