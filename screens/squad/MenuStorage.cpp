/*
 * Shows what the user owns on tabs, players on one and bag goods by category on the others, and
 * lets cards be opened or marked for sale. Rows carry only an id and a category: binding looks the
 * record up in the shared user data and hands over to setCardItem, which draws whatever depends on
 * the tab, the chosen info, sell mode and player state. The same drawing step serves later
 * refreshes without a rebuild. The list waits for the player states from the server unless a tab
 * change builds it first. Two id-to-price maps hold the sale selection and feed the counters.
 */
#include "screens/squad/MenuStorage.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/PictureNames.h"
#include "core/state/Server.h"
#include "engine/Director.h"
#include "engine/LabelBMFont.h"
#include "engine/LabelTTF.h"
#include "engine/Log.h"
#include "getUserPlayerState_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuFormation.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

// Text ids indexed by tab number, so both arrays must keep the order of the tabs. An id below 1 in
// cardCategaryName gives an empty name in showEmptyMsg.
const int cardDescs[6] = {0, 416, 417, 418, 419, 420};
const int cardCategaryName[6] = {-1, 434, 435, 436, 437, 420};

// Holds a position in cardInfoKinds_ for each tab, not the info kind itself. Being static, it
// outlives the screen, so a reopened storage shows the info chosen last.
int MenuStorage::s_cardInfoType[MenuStorage::kTabCount] = {0, 0, 0, 0, 0, 0};

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using QuorvelLib::Actor;
using QuorvelLib::string_format;

constexpr int kPlayersTab = 1;
constexpr int kCommodityTab = 5;
constexpr int kColumns = 5;
constexpr int kCommodityColumns = 1;
constexpr int kNoAddAnimation = -1;
// Row categories by tab: players, then the goods category of each goods tab.
constexpr int kTabCategory[MenuStorage::kTabCount] = {-1,
                                                      0,
                                                      ks::CategoryType::Exp,
                                                      ks::CategoryType::Uniform,
                                                      ks::CategoryType::Money,
                                                      ks::CategoryType::Commodity};
// A player state is a bit set: a value in the low four bits means in use, and the two bits above
// mean training and locked. For example, 0x21 is in use and locked at once.
constexpr int8_t kInUseBits = 0x0F;
constexpr int8_t kTrainingBit = 0x10;
constexpr int8_t kLockedBit = 0x20;

constexpr int kEmptySellText = 438;
// This text is a pattern that showEmptyMsg fills with the category name of the tab.
constexpr int kEmptyText = 439;
constexpr int kCountText = 441;
constexpr int kLevelText = 440;
constexpr int kFlairText = 1531;
constexpr int kBusyText = 433;

constexpr const char* kCommodityPictures = "res/images/card";
constexpr const char* kCachedProfiles = "datas/res/images/profiles";
constexpr const char* kProfileAddress = "/ferv/playerProfile/";

const engine::Color3B kWhite{255, 255, 255};
const engine::Color3B kRed{255, 0, 0};

// Returns a pointer into the shared team data, not a copy, or null when the user has no player
// with this id. Callers must check it, because a row or a remembered id can outlast its player.
ks::Player* teamPlayer(int id) {
    auto& players = ui::data()->getUserTeam().Players;
    auto found = players.find(id);
    return found == players.end() ? nullptr : &found->second;
}

ks::Goods* bagGoods(int id) {
    auto& bag = ui::data()->getBag();
    auto found = bag.find(id);
    return found == bag.end() ? nullptr : &found->second;
}

// No entry counts as 0.
int stateOf(int playerId) {
    // The states are keyed by player id and come from the server, so before the first reply a
    // player may count as 0, which is free to sell.
    const auto& states = ui::data()->getPlayerStates();
    auto found = states.find(playerId);
    return found == states.end() ? 0 : found->second;
}

// A layout may use either label class, so the color is set through whichever type the node really
// has. A null node or another type is left alone.
void paintLabel(engine::Node* label, const engine::Color3B& color) {
    if (auto* ttf = dynamic_cast<engine::LabelTTF*>(label))
        ttf->setColor(color);
    else if (auto* bm = dynamic_cast<engine::LabelBMFont*>(label))
        bm->setColor(color);
}

// Card buttons carry the id of their player or goods as tag, set when the row is bound. A sender
// that is not a node gives -1.
int senderTag(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

std::string decimal(long long value) { return std::to_string(value); }

}  // namespace

// The info kinds that each tab cycles through, in tab order. For players, 2 is the level, 3 the
// rank and 6 the flair; for goods, 1 is the sale price, 2 the quantity, 3 the rank and 5 the
// training value. No list may be empty, since currentInfoKind takes front() and onSwitchInfo
// divides by the size.
MenuStorage::MenuStorage() : cardInfoKinds_{{0}, {2, 3, 6}, {5, 3}, {2, 3}, {1, 3}, {0}} {}

// Prepares the screen without filling the list; that happens in onPlayerStates once the call sent
// here is answered. The filter box and the select-all box are fetched before enableSaleMode, which
// reads the current tab through the counters and unchecks the select-all box.
bool MenuStorage::onInit() {
    loadCCB(kLayoutFile);
    playActionWithTimes(string_format("cardFilter%d", kPlayersTab), 1);
    currentFilter_ = getControlByName<QuorvelLib::ZelkCheckBox>("playerCard");
    if (currentFilter_) currentFilter_->setCheckedNoEvent(true);
    ui::setLabelText(this, "labelCardDesc", ui::textOf(cardDescs[kPlayersTab]));
    selectAllBox_ = getControlByName<QuorvelLib::ZelkCheckBox>("btnSelectAll");
    enableSaleMode(false);
    refreshCounters();
    ui::showControl(this, "empty", false);
    if (QuorvelLib::ZelkGrid* cards = grid())
        cards->registerEvent(10242, this, &MenuStorage::onListDataBind);
    // The states decide which cards are masked, marked or sellable, so they are asked for each
    // time the screen is initialised.
    tr::getUserPlayerState::Request request;
    fillEnvelope(request);
    sendBackgroundCall(kGetUserPlayerState, request);
    AnalyticsManager::sharedAnalyticsManager()->onEventNP("ENTER_STORAGE_COUNT");
    return true;
}

void MenuStorage::registerCallBackFuncs() {
    // The handler names are matched as strings, so renaming one here also means renaming it in the
    // layout. Some names are registered twice, once as menu event and once as control event,
    // because the two kinds of sender are dispatched separately.
    MenuCommon::registerCallBackFuncs();
    // The screen's own button is a menu item, the bag widget's a control.
    registerMenuEventHandle("onDilatation", &MenuCommon::onDilatation);
    registerControlEventHandle("onDilatation", &MenuStorage::onDilatationControl);
    registerMenuEventHandle("onBack", &MenuStorage::onBack);
    registerMenuEventHandle("onFilter", &MenuStorage::onFilter);
    registerMenuEventHandle("onSellMode", &MenuStorage::onSellMode);
    registerMenuEventHandle("onUseCommodity", &MenuStorage::onUseCommodity);
    registerMenuEventHandle("onSelectAll", &MenuStorage::onSelectAll);
    registerMenuEventHandle("onSaleAll", &MenuStorage::onAskSaleAll);
    registerMenuEventHandle("onFormation", &MenuStorage::onFormation);
    registerMenuEventHandle("onCardPlayer", &MenuStorage::onCardPlayer);
    registerMenuEventHandle("onCardGoods", &MenuStorage::onCardGoods);
    // The cards' own buttons are controls.
    registerControlEventHandle("onCardPlayer", &MenuStorage::onCardPlayerControl);
    registerControlEventHandle("onCardGoods", &MenuStorage::onCardGoodsControl);
    registerMenuEventHandle("onCardDetail", &MenuStorage::onCardDetail);
    registerMenuEventHandle("onHideDetailBtn", &MenuStorage::onHide);
    registerMenuEventHandle("onSwitchInfo", &MenuStorage::onSwitchInfo);
}

QuorvelLib::ZelkGrid* MenuStorage::grid() const {
    return getControlByName<QuorvelLib::ZelkGrid>("cardGrid");
}

// The tab number is the tag of the checked filter box. A missing box or a tag outside 0 to
// kTabCount - 1 falls back to the players tab, which keeps the result usable as an index into the
// per-tab arrays.
int MenuStorage::getCurrentTab() const {
    const int tab = currentFilter_ ? currentFilter_->getTag() : kPlayersTab;
    return tab >= 0 && tab < kTabCount ? tab : kPlayersTab;
}

// Sell mode overrides the user's choice with kind 1, the price. Otherwise the stored position
// picks the kind, and a position outside the tab's list gives its first kind.
int MenuStorage::currentInfoKind() const {
    if (sellMode_) return 1;
    const int tab = getCurrentTab();
    const std::vector<int>& kinds = cardInfoKinds_[tab];
    const int at = s_cardInfoType[tab];
    return at >= 0 && at < static_cast<int>(kinds.size()) ? kinds[at] : kinds.front();
}

// ---- The grid ----------------------------------------------------------------

void MenuStorage::setCardGrid() {
    // Rebuilds all rows of the current tab from the shared data. Use refreshRows instead when only
    // the look of the existing cards changes, as that keeps the scroll position.
    QuorvelLib::ZelkGrid* cards = grid();
    if (!cards || !cards->getItemContainer()) return;
    const int tab = getCurrentTab();
    std::vector<QuorvelLib::ZelkItemDataPtr> rows;
    if (tab == kPlayersTab) {
        for (auto& entry : ui::data()->getUserTeam().Players) {
            auto row = std::make_shared<QuorvelLib::ZelkItemData>();
            row->setCCBFile(kCardRowFile);
            // The id is the link back to the record. Binding, refreshing and scrolling all find
            // the player or goods through it.
            row->setGUID(entry.first);
            // Category 0 marks a player row; onListDataBind and setCardItem both tell players from
            // goods by it.
            row->setCategory(0);
            row->setSortValue(ui::data()->getPlayerSortValue(entry.second));
            rows.push_back(row);
        }
    } else {
        for (auto& entry : ui::data()->getBag()) {
            const ks::Goods& goods = entry.second;
            // Only goods of this tab's category get a row. On tab 3, for example, only Uniform
            // entries pass.
            if (goods.Category != kTabCategory[tab]) continue;
            auto row = std::make_shared<QuorvelLib::ZelkItemData>();
            row->setGUID(entry.first);
            row->setCategory(goods.Category);
            if (tab == kCommodityTab) {
                row->setCCBFile(kCommodityRowFile);
                row->append("name.String", goods.Name.c_str());
                row->append("desc.String", goods.Brief.c_str());
                row->append("num.String", decimal(goods.Quantity).c_str());
            } else {
                row->setCCBFile(kCardRowFile);
                row->setSortValue(goods.Rank);
            }
            rows.push_back(row);
        }
    }
    // Commodity rows are wide entries with name and description, one to a line, while cards stand
    // five to a line.
    cards->setColsCount(tab == kCommodityTab ? kCommodityColumns : kColumns);
    ui::prepareList(cards, this,
                    ui::ListSetup().clear().withClip(true).animation(
                        static_cast<QuorvelLib::AnimationAddType>(kNoAddAnimation)));
    cards->addItems(rows, true, false);
    // Brings the card the user last tapped or opened back into view after a rebuild. If that
    // player is gone, the list starts at the top.
    if (tab == kPlayersTab && teamPlayer(lastPlayerId_))
        cards->gotoToItem(lastPlayerId_);
    else
        cards->goTop();
    showEmptyMsg(rows.empty());
}

// Called by the grid when a cell needs its content. The row's category selects the binder, and a
// row with a negative id or category is left unbound.
void MenuStorage::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    QuorvelLib::ZelkItemData* row = cell ? cell->getLinkItemData() : nullptr;
    if (!row || row->getGUID() < 0 || row->getCategory() < 0) return;
    if (row->getCategory() == 0)
        bindPlayerRow(cell, row->getGUID());
    else if (row->getCategory() == ks::CategoryType::Commodity)
        bindCommodityRow(cell, row->getGUID());
    else
        bindGoodsRow(cell, row->getGUID());
}

// Puts the player's card into the cell, then lets setCardItem draw the changing parts. Each lookup
// tolerates a missing control, so a layout without one of them still gets its state drawn.
void MenuStorage::bindPlayerRow(QuorvelLib::ZelkItem* cell, int guid) {
    ks::Player* player = teamPlayer(guid);
    if (!player) return;
    Actor* holder = cell->getControlByName<Actor>("cardActor");
    engine::Node* node = holder ? holder->getControlByName("nodeCard") : nullptr;
    Actor* card = setPlayerCard(this, node, *player, false, false, false, false);
    if (engine::Node* button = card ? card->getControlByName("btnCardPlayer") : nullptr) {
        // onCardPlayer reads this tag to learn which player was tapped.
        button->setTag(guid);
        // A tutorial step points at this footballer's card.
        if (player->UniqueID == kTutorialUniqueId) regeisterControl("btnCardPlayer", button);
    }
    setCardItem(cell);
}

// Name, description and quantity were already attached to the row in setCardGrid. Only the button
// tag and the picture are left to do here.
void MenuStorage::bindCommodityRow(QuorvelLib::ZelkItem* cell, int guid) {
    ks::Goods* goods = bagGoods(guid);
    if (!goods) return;
    if (engine::Node* button = cell->getControlByName("btnUseCommodity")) button->setTag(guid);
    if (auto* icon = cell->getControlByName<QuorvelLib::ZelkWebImage>("icon")) {
        // The name comes from the server and becomes a path and an address:
        // a name that is not a plain file name gets no picture and no file
        // is looked at for it.
        if (PictureNames::isBaseName(goods->Profile)) {
            const std::string packaged = PictureNames::join(kCommodityPictures, goods->Profile);
            // A picture shipped with the app wins and needs no address. Otherwise the icon gets
            // the address on the server together with the local places for the same name.
            if (QuorvelLib::FileManager::isFileExist(packaged)) {
                icon->setUrl("");
                icon->setBoundleFilePath(packaged);
                icon->setLocalFilePath(QuorvelLib::FileManager::getFullPath(packaged));
            } else {
                const PictureSources sources = PictureNames::sources(
                    kCommodityPictures, QuorvelLib::FileManager::getPathInCache(kCachedProfiles),
                    Server::sharedServer()->getHostIp() + kProfileAddress, goods->Profile);
                icon->setUrl(sources.url);
                icon->setLocalFilePath(sources.localFile);
                icon->setBoundleFilePath(sources.bundleFile);
            }
        } else {
            icon->setUrl("");
            icon->setBoundleFilePath("");
            icon->setLocalFilePath("");
        }
        // Every branch above sets all three sources before this call, so none is left over from an
        // earlier binding of the same icon.
        icon->updateContent();
    }
    setCardItem(cell);
}

void MenuStorage::bindGoodsRow(QuorvelLib::ZelkItem* cell, int guid) {
    ks::Goods* goods = bagGoods(guid);
    if (!goods) return;
    Actor* holder = cell->getControlByName<Actor>("cardActor");
    engine::Node* node = holder ? holder->getControlByName("nodeCard") : nullptr;
    Actor* card = setGoodsCard(this, node, *goods);
    if (engine::Node* button = card ? card->getControlByName("btnCardGoods") : nullptr)
        button->setTag(guid);
    setCardItem(cell);
}

// Draws everything on a card that can change while its row stays: the info shown, the detail
// button, the sale mark and the state marks. It reads the current tab, sell mode and selections,
// so those must be updated before it is called.
void MenuStorage::setCardItem(QuorvelLib::ZelkItem* cell) {
    QuorvelLib::ZelkItemData* row = cell ? cell->getLinkItemData() : nullptr;
    if (!row) return;
    const int guid = row->getGUID();
    const int kind = currentInfoKind();
    Actor* actor = cell->getControlByName<Actor>("cardActor");
    if (actor) actor->playActionWithTimes(string_format("info%d", kind), 1);
    // At most one card shows the detail button, the one whose id is detailCardId_. Changing that
    // id therefore means refreshing both the old and the new card.
    ui::showControl(cell, "btnDetail", guid == detailCardId_);

    if (row->getCategory() != 0) {
        ks::Goods* goods = bagGoods(guid);
        if (!goods) return;
        if (kind == 1) ui::setLabelText(actor, "money", decimal(goods->MoneyValue));
        if (kind == 2) {
            ui::setLabelText(actor, "type", ui::textOf(kCountText));
            ui::setLabelText(actor, "level", decimal(goods->Quantity));
        }
        if (kind == 3 && actor)
            setCardRank(this, actor->getControlByName("nodeRank"), goods->Rank, -1, false, false);
        // The training value goes into the same label as the sale price; the info kind decides
        // which of the two is shown.
        if (kind == 5) ui::setLabelText(actor, "money", decimal(goods->TrainValue));
        // Goods have no player state, so all state marks are hidden.
        for (const char* name : {"mask", "using", "training", "locked"})
            ui::showControl(actor, name, false);
        ui::showControl(cell, "selected", sellMode_ && goodsToSell_.count(guid) != 0);
    } else {
        ks::Player* player = teamPlayer(guid);
        if (!player) return;
        const int state = stateOf(guid);
        if (sellMode_) {
            // The same calculation fills the selection in onCardPlayer and onSelectAll, so the
            // price on the card matches the sum in the counters.
            ui::setLabelText(actor, "money",
                             decimal(caulatePlayerPrice(player->Rank, player->Level)));
            // Any state above 0 masks the card, the same condition under which onCardPlayer
            // refuses to select it.
            ui::showControl(actor, "mask", state > 0);
            ui::showControl(cell, "selected", playersToSell_.count(guid) != 0);
        } else {
            if (kind == 3 && actor)
                setCardRank(this, actor->getControlByName("nodeRank"), player->Rank,
                            player->RankMax, false, false);
            if (kind == 6) {
                ui::setLabelText(actor, "type", ui::textOf(kFlairText));
                ui::setLabelText(actor, "level", decimal(ui::data()->getPlayerFlair(*player)));
                // The level info uses this label too and may have painted it red, so the color is
                // set back to white here.
                if (actor) paintLabel(actor->getControlByName("level"), kWhite);
            }
            if (kind == 2) {
                ui::setLabelText(actor, "type", ui::textOf(kLevelText));
                ui::setLabelText(actor, "level", decimal(player->Level));
                // White means the player is still below the user's own level. With a user at level
                // 12, a player at 11 is white and one at 12 is red.
                const bool below = player->Level < ui::data()->getUserbase().Level;
                if (actor) paintLabel(actor->getControlByName("level"), below ? kWhite : kRed);
            }
            ui::showControl(actor, "mask", false);
            ui::showControl(cell, "selected", false);
        }
        // Only one state mark is shown, with in use before training before locked. State 0x31
        // shows only "using", 0x30 only "training" and 0x20 only "locked".
        const bool inUse = (state & kInUseBits) != 0;
        const bool training = (state & kTrainingBit) != 0 && !inUse;
        ui::showControl(actor, "using", inUse);
        ui::showControl(actor, "training", training);
        ui::showControl(actor, "locked", (state & kLockedBit) != 0 && !inUse && !training);
    }

    if (kind == 1 || kind == 5 || sellMode_) {
        engine::Node* money = actor ? actor->getControlByName("money") : nullptr;
        engine::Node* frame = actor ? actor->getControlByName("nodeMoney") : nullptr;
        // Fits the frame to the amount just written: a label at x 20 with a width of 45 makes it
        // 65 wide. This has to follow the label texts, and the height stays as it was.
        if (money && frame)
            frame->setContentSize(
                engine::Size(money->getPositionX() + money->getContentSize().width,
                             frame->getContentSize().height));
    }
}

// Redraws only rows that have a cell at the moment. The others get the current look when they are
// bound.
void MenuStorage::refreshRows() {
    QuorvelLib::ZelkGrid* cards = grid();
    if (!cards || !cards->getItemContainer()) return;
    for (const QuorvelLib::ZelkItemDataPtr& row : cards->getItemContainer()->getItemDatas())
        if (row && row->getLinkItem()) setCardItem(row->getLinkItem());
}

// Does nothing when the grid has no cell for the id, which also covers a detailCardId_ of -1.
void MenuStorage::refreshRowOf(int guid) {
    QuorvelLib::ZelkGrid* cards = grid();
    if (QuorvelLib::ZelkItem* cell = cards ? cards->getItemByGuid(guid) : nullptr)
        setCardItem(cell);
}

void MenuStorage::showEmptyMsg(bool show) {
    ui::showControl(this, "empty", show);
    if (!show) return;
    if (sellMode_) {
        ui::setLabelText(this, "empty", ui::textOf(kEmptySellText));
        return;
    }
    const int nameId = cardCategaryName[getCurrentTab()];
    const std::string name = nameId < 1 ? std::string() : ui::textOf(nameId);
    ui::setLabelText(this, "empty", ui::formatText(kEmptyText, {name}));
}

// Count and sum come from the selection of the current tab. The sum is a long long so that many
// int prices can be added without overflow. Call it after every change to a selection.
void MenuStorage::refreshCounters() {
    const auto& selection = getCurrentTab() == kPlayersTab ? playersToSell_ : goodsToSell_;
    long long sum = 0;
    for (const auto& entry : selection) sum += entry.second;
    ui::setLabelText(this, "numCard", decimal(static_cast<long long>(selection.size())));
    ui::setLabelText(this, "softMoney", decimal(sum));
}

// ---- Tabs, info and sell mode ------------------------------------------------

void MenuStorage::onFilter(engine::Ref* sender) {
    auto* box = dynamic_cast<QuorvelLib::ZelkCheckBox*>(sender);
    if (!box || box == currentFilter_) return;
    // Sell mode ends while the old tab is still current. Both selections are emptied by that, so a
    // selection never carries over to another tab.
    if (auto* sell = getControlByName<QuorvelLib::ZelkCheckBox>("modeSell"))
        sell->setChecked(false);
    // The box may have been unchecked already; sell mode ends either way.
    if (sellMode_) enableSaleMode(false);
    // Everything below reads the tab through currentFilter_, so it has to change first.
    currentFilter_ = box;
    const int tab = getCurrentTab();
    playActionWithTimes(string_format("cardFilter%d", tab), 1);
    setCardGrid();
    ui::setLabelText(this, "labelCardDesc", ui::textOf(cardDescs[tab]));
}

void MenuStorage::onSwitchInfo(engine::Ref*) {
    const int tab = getCurrentTab();
    const int count = static_cast<int>(cardInfoKinds_[tab].size());
    // Steps to the next info and wraps around: with three kinds, position 2 becomes 3 % 3 = 0. The
    // second modulo keeps the result from going negative.
    s_cardInfoType[tab] = ((s_cardInfoType[tab] + 1) % count + count) % count;
    refreshRows();
}

void MenuStorage::onSellMode(engine::Ref* sender) {
    auto* box = dynamic_cast<QuorvelLib::ZelkCheckBox*>(sender);
    enableSaleMode(box != nullptr && box->getChecked());
}

// Switches the controls and redraws the cards. sellMode_ is set first because refreshRows draws by
// it, and leaving the mode drops both selections before that redraw so no card stays marked.
void MenuStorage::enableSaleMode(bool on) {
    sellMode_ = on;
    ui::showControl(this, "nodeSellCount", on);
    ui::showControl(this, "btnSellAll", on);
    ui::showControl(this, "btnSelectAll", on);
    ui::showControl(this, "labelCardDesc", !on);
    ui::showControl(this, "btnSwitchInfo", !on);
    if (!on) {
        playersToSell_.clear();
        goodsToSell_.clear();
        if (selectAllBox_) selectAllBox_->setCheckedNoEvent(false);
        refreshCounters();
    }
    refreshRows();
}

// ---- Cards -------------------------------------------------------------------

void MenuStorage::onCardPlayer(engine::Ref* sender) {
    const int guid = senderTag(sender);
    ks::Player* player = teamPlayer(guid);
    if (!player) return;
    lastPlayerId_ = guid;
    if (sellMode_) {
        // The detail button moves to the tapped card. The new id is stored before the previous
        // card is refreshed, otherwise that card would keep its button.
        const int previous = detailCardId_;
        detailCardId_ = guid;
        if (previous != guid) refreshRowOf(previous);
        // erase tells whether the card was selected, so one call both tests and deselects. It
        // comes before the state check, which lets a card that became busy after its selection
        // still be taken out.
        if (playersToSell_.erase(guid) != 0) {
            if (playersToSell_.empty() && selectAllBox_) selectAllBox_->setCheckedNoEvent(false);
        } else if (stateOf(guid) > 0) {
            showRiseUpMsg(dynamic_cast<engine::Node*>(sender), ui::textOf(kBusyText), RiseUpMsgText,
                          false);
        } else {
            playersToSell_[guid] = caulatePlayerPrice(player->Rank, player->Level);
        }
        refreshRowOf(guid);
        refreshCounters();
        return;
    }
    QuorvelLib::ZelkTutorial::setTutorialParam("HasSelectTrainingPlayer", 1);
    ui::data()->setCurPlayer(*player);
    // The mode is static and set before the screen is created: 2 for a tap outside sell mode, 1
    // from the detail button in onCardDetail.
    MenuPlayerDetail::s_openMode = 2;
    // Touch is switched off only once the new screen exists, so a failed create leaves this one
    // usable.
    if (MenuPlayerDetail* detail = MenuPlayerDetail::create()) {
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(detail);
    }
}

// Works like onCardPlayer, but goods have no state that could refuse the selection, and the price
// is the entry's MoneyValue.
void MenuStorage::onCardGoods(engine::Ref* sender) {
    const int guid = senderTag(sender);
    ks::Goods* goods = bagGoods(guid);
    if (!goods) return;
    if (sellMode_) {
        const int previous = detailCardId_;
        detailCardId_ = guid;
        if (previous != guid) refreshRowOf(previous);
        if (goodsToSell_.erase(guid) != 0) {
            if (goodsToSell_.empty() && selectAllBox_) selectAllBox_->setCheckedNoEvent(false);
        } else {
            goodsToSell_[guid] = goods->MoneyValue;
        }
        refreshRowOf(guid);
        refreshCounters();
        return;
    }
    ui::data()->setCurGoods(*goods);
    if (MenuGoodsDetail* detail = MenuGoodsDetail::create()) {
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(detail);
    }
}

// Opens the card that shows the detail button, found by detailCardId_ rather than by the sender.
// This leaves the sale selection alone, while tapping the card itself would toggle it.
void MenuStorage::onCardDetail(engine::Ref*) {
    if (getCurrentTab() == kPlayersTab) {
        ks::Player* player = teamPlayer(detailCardId_);
        if (!player) return;
        lastPlayerId_ = detailCardId_;
        ui::data()->setCurPlayer(*player);
        MenuPlayerDetail::s_openMode = 1;
        if (MenuPlayerDetail* detail = MenuPlayerDetail::create()) {
            ui::setTouch(false);
            QuorvelLib::Director::pushScene(detail);
        }
        return;
    }
    ks::Goods* goods = bagGoods(detailCardId_);
    if (!goods) return;
    ui::data()->setCurGoods(*goods);
    if (MenuGoodsDetail* detail = MenuGoodsDetail::create()) {
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(detail);
    }
}

// Hides the button directly on its cell and then forgets the card. When the cell does not exist,
// resetting the id is enough, since a later binding compares against it.
void MenuStorage::onHide(engine::Ref*) {
    if (detailCardId_ <= 0) return;
    QuorvelLib::ZelkGrid* cards = grid();
    if (QuorvelLib::ZelkItem* cell = cards ? cards->getItemByGuid(detailCardId_) : nullptr)
        ui::showControl(cell, "btnDetail", false);
    detailCardId_ = -1;
}

void MenuStorage::onSelectAll(engine::Ref* sender) {
    auto* box = dynamic_cast<QuorvelLib::ZelkCheckBox*>(sender);
    const int tab = getCurrentTab();
    // Unchecking empties the selection of the current tab only; a sender that is not a check box
    // does the same.
    if (!box || !box->getChecked()) {
        (tab == kPlayersTab ? playersToSell_ : goodsToSell_).clear();
        refreshRows();
        refreshCounters();
        return;
    }
    if (tab == kPlayersTab) {
        for (auto& entry : ui::data()->getUserTeam().Players) {
            // Players with a state of 1 or more are skipped, as they are for a single tap. Cards
            // already selected keep their stored price.
            if (stateOf(entry.first) >= 1 || playersToSell_.count(entry.first)) continue;
            playersToSell_[entry.first] = caulatePlayerPrice(entry.second.Rank, entry.second.Level);
            refreshRowOf(entry.first);
        }
    } else if (tab == 2 || tab == 4) {
        // Uniforms and commodities are never sold all at once.
        for (auto& entry : ui::data()->getBag()) {
            if (entry.second.Category != kTabCategory[tab] || goodsToSell_.count(entry.first))
                continue;
            goodsToSell_[entry.first] = entry.second.MoneyValue;
            refreshRowOf(entry.first);
        }
    }
    refreshCounters();
}

// ---- Player states, entering and leaving -------------------------------------------

void MenuStorage::onPlayerStates(HttpResponce* record) {
    tr::getUserPlayerState::Response reply;
    // An unreadable reply or a nonzero result keeps the states already held and leaves the list as
    // it is.
    if (!readReplyUnlocked(record, reply)) return;
    if (reply.Result != 0) return;
    ui::data()->setPlayerStates(reply.PlayersState);
    // From now on onEnterExt may rebuild the list; before this it leaves the list to this reply.
    hasPlayerStates_ = true;
    setCardGrid();
    QuorvelLib::ZelkTutorial::setTutorialParam("HasGetPlayerState", 1);
}

// Replies are told apart by the call they answer. Whatever this screen did not ask for goes on to
// the base class.
void MenuStorage::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kGetUserPlayerState))
        onPlayerStates(record);
    else if (isReplyOf(record, kSellGoodsPlayers))
        onSold(record);
    else if (isReplyOf(record, kUseCommodity))
        onCommodityUsed(record);
    else
        MenuCommon::solveFinished(record);
}

void MenuStorage::showBagCapacity() {
    MenuCommon::showBagCapacity();
    if (Actor* widget = getBagWidget()) widget->playActionWithTimes("brown", 1);
}

void MenuStorage::onEnterExt() {
    MenuCommon::onEnterExt();
    showSoftMoney(false);
    showBagCapacity();
    // Other tabs keep their list when the screen is entered, and so does the players tab until its
    // states have arrived.
    if (getCurrentTab() != kPlayersTab || !hasPlayerStates_) return;
    // A card that went into a formation, a room or a lock while a screen
    // above was open is no longer for sale.
    const auto& states = ui::data()->getPlayerStates();
    // erase returns the following entry, so the iterator is advanced by hand only when nothing was
    // removed.
    for (auto it = playersToSell_.begin(); it != playersToSell_.end();) {
        if (states.count(it->first)) {
            it = playersToSell_.erase(it);
            refreshCounters();
        } else {
            ++it;
        }
    }
    setCardGrid();
}

void MenuStorage::onFormation(engine::Ref*) {
    MenuFormation* formation = MenuFormation::create();
    if (!formation) return;
    ui::setTouch(false);
    // The formation screen takes the place of this one, unlike the detail screens, which are
    // pushed on top and return here.
    QuorvelLib::Director::replaceScene(formation);
}

void MenuStorage::onBack(engine::Ref*) {
    QuorvelLib::ZelkTutorial::setTutorialParam("HasBackFromStorage", 1);
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
