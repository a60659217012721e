// The fragments screen: its tabs, the collected and collecting lists, the
// exchanges and where to get a fragment. The clone list and the split grid
// live in MenuFragmentCards.cpp.
#include "screens/squad/MenuFragment.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/ScreenHelpers.h"
#include "core/home/MenuMain.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "getFriends_types.h"
#include "getTargetClub_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/StringUtils.h"
#include "screens/modes/MenuChapter.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/SquadControls.h"
#include "usePieces_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using QuorvelLib::string_format;
using QuorvelLib::ZelkItemData;
using QuorvelLib::ZelkItemDataPtr;

constexpr int kGroupCount = 4;
// The title of group g is text 200 + g, so the texts of the groups must have consecutive numbers,
// 200 to 203.
constexpr int kGroupTitleText = 200;
constexpr int kCompletableTitleText = 215;
constexpr int kTipText = 209;
constexpr int kNoStageText = 1510;
constexpr int kNotReachedText = 1511;
constexpr int kNormalModeText = 735;
constexpr int kHardModeText = 736;
constexpr int kCountKeyText = 204;
constexpr float kListEndSpace = 30.f;
constexpr int kNoAddAnimation = -1;
constexpr int kManyAt = 10;
// Carries the number of general fragments from the request to its reply, where it is reported to
// analytics.
constexpr const char* kGeneralUsedKey = "gsused";
constexpr const char* kStageKey = "satgeId";
constexpr const char* kModeKey = "mode";

// Returns a pointer into the bag itself, so changes through it are lasting, and it must not be
// used after its entry is erased.
ks::Goods* bagGoods(int id) {
    auto& bag = ui::data()->getBag();
    auto found = bag.find(id);
    return found == bag.end() ? nullptr : &found->second;
}

// A fragment with a Package of at least one, holding that many pieces.
bool isCollected(const ks::Goods& goods) {
    return goods.Package > 0 && goods.Quantity >= goods.Package;
}

// The badge shows one digit at most: 9 stays "9", while 10 and more become "9+".
std::string countText(long long n) { return n >= kManyAt ? "9+" : std::to_string(n); }

std::string piecesText(const ks::Goods& goods) {
    return string_format("%d/%d", goods.Quantity, goods.Package);
}

// The general fragments an exchange would use now, and the cover.
std::string generalText(const ks::Goods& goods, int cover, int general) {
    const long long missing =
        std::max<long long>(0, static_cast<long long>(goods.Package) - goods.Quantity);
    // Limited by what is held, what is missing and what the rate covers. Package 50, Quantity 30,
    // cover 15 and 8 general fragments give "8/15".
    const long long used = std::min<long long>(
        {static_cast<long long>(general), missing, static_cast<long long>(cover)});
    return string_format("%lld/%d", std::max<long long>(used, 0), cover);
}

// A title row is given no GUID here, unlike a fragment row. onListDataBind and onExchangeAll rely
// on the GUID to find the goods of a row.
ZelkItemDataPtr titleRow(int text) {
    auto row = std::make_shared<ZelkItemData>();
    row->setCCBFile(MenuFragment::kTitleRowFile);
    row->append("title.String", ui::textOf(text).c_str());
    return row;
}

ZelkItemDataPtr fragmentRow(ks::Goods& goods, const char* timeline) {
    auto row = std::make_shared<ZelkItemData>();
    row->setCCBFile(MenuFragment::kFragmentRowFile);
    // The GUID is the goods id. The handlers look the goods up by it in the bag, so a row does not
    // depend on a pointer that may no longer be valid.
    row->setGUID(goods.Id);
    row->append("#animation", timeline);
    row->append("name.String", goods.Name.c_str());
    row->append("num.String", piecesText(goods).c_str());
    ui::data()->setPieceData(goods, row.get(), "card");
    return row;
}

// The fragments of the bag that pass the test, by group from 3 down and
// inside a group by rank and pieces.
std::vector<std::vector<ks::Goods*>> byGroup(const std::vector<ks::Goods*>& fragments) {
    std::vector<std::vector<ks::Goods*>> groups(kGroupCount);
    for (ks::Goods* goods : fragments) {
        // A rank without a group gives -1 and its goods are left out of the result.
        const int group = MenuFragment::rankGroup(goods->Rank);
        if (group >= 0) groups[static_cast<size_t>(group)].push_back(goods);
    }
    for (auto& group : groups)
        std::stable_sort(group.begin(), group.end(), [](const ks::Goods* a, const ks::Goods* b) {
            return sortGoodsByRank(*a, *b);
        });
    return groups;
}

// Gives -1 for a sender that is not a node; onMode rejects that value as a tab.
int senderTag(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    return node ? node->getTag() : -1;
}

}  // namespace

// Higher rank first, then more pieces: rank 7 with 2 pieces comes before rank 5 with 40. Equal
// goods compare false both ways, as the sort requires.
bool sortGoodsByRank(const ks::Goods& a, const ks::Goods& b) {
    if (a.Rank != b.Rank) return a.Rank > b.Rank;
    return a.Quantity > b.Quantity;
}

// The result is an index into the vectors of byGroup and an offset for the title text, so a new
// group also needs a larger kGroupCount and a title.
int MenuFragment::rankGroup(int rank) {
    switch (rank) {
        case 0:
        case 1:
            return 0;
        case 2:
        case 5:
            return 1;
        case 7:
            return 2;
        case 9:
            return 3;
        default:
            return -1;
    }
}

// The rate is a percentage of Package, rounded down: 50 pieces at 30 give 15, and 25 pieces at 30
// give 7. A rank without a rate, or a Package below one, is not covered at all.
int MenuFragment::jokerCover(const ks::Goods& goods, const std::map<int8_t, int8_t>& rates) {
    auto rate = rates.find(goods.Rank);
    if (rate == rates.end() || goods.Package <= 0) return 0;
    // Multiplied as long long so that a large Package cannot overflow before the division.
    return static_cast<int>(static_cast<long long>(goods.Package) * rate->second / 100);
}

// Tells whether general fragments can close the gap now. With Package 50, Quantity 35 and cover
// 15, holding 20 general fragments is enough; holding 10 reaches just 45 and fails. Goods already
// collected return false, as do goods whose DropOut is not positive.
bool MenuFragment::isCompletable(const ks::Goods& goods, int cover, int general) {
    // A Package below one is never made, whatever is held.
    if (goods.DropOut <= 0 || goods.Package <= 0 || goods.Quantity >= goods.Package) return false;
    const long long missing = static_cast<long long>(goods.Package) - goods.Quantity;
    const long long filled = std::min<long long>(
        {static_cast<long long>(cover), missing, static_cast<long long>(general)});
    return goods.Quantity + std::max<long long>(filled, 0) >= goods.Package;
}

// Gives back the reference taken in onInit, which keeps the tips alive while they are not on the
// screen.
MenuFragment::~MenuFragment() {
    if (tipsItem_) tipsItem_->release();
}

// The layout is loaded first because the lookups below search its controls. Missing controls are
// skipped, so the screen still opens without them.
bool MenuFragment::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    showGeneralFragNum();
    // The handlers are registered before the lists are filled further down, so the first rows are
    // bound through them as well.
    if (QuorvelLib::ZelkList* collected = list("list1"))
        collected->registerEvent(10242, this, &MenuFragment::onListDataBind);
    if (QuorvelLib::ZelkList* collecting = list("list2"))
        collecting->registerEvent(10242, this, &MenuFragment::onListDataBind);
    if (QuorvelLib::ZelkGrid* grid = splitGrid())
        grid->registerEvent(10242, this, &MenuFragment::onGridDataBind);
    for (int tab = 1; tab <= 4; ++tab) {
        engine::Node* page = getControlByName(string_format("tab%d", tab));
        // The four pages are moved to the same place and each is linked to its check box, which
        // makes them work as tabs.
        if (page) page->setPosition(engine::Vec2(0.f, 0.f));
        auto* box = getControlByName<QuorvelLib::ZelkCheckBox>(string_format("checkBox%d", tab));
        if (box) box->setLinkTab(page);
    }
    // Checked without an event, so onMode does not run while the screen is still being set up.
    if (auto* first = getControlByName<QuorvelLib::ZelkCheckBox>("checkBox1"))
        first->setCheckedNoEvent(true);
    // These two lists are filled at once. The clone list and the split grid are left to onMode.
    initCollectedList();
    initCollectingList();
    tipsItem_ = QuorvelLib::Actor::create(kTipsFile, this);
    // The tips have no parent until onGeneralFragDetail adds them, so the screen keeps a reference
    // of its own.
    if (tipsItem_) tipsItem_->retain();
    return true;
}

// Binds the names used by the layouts to handlers. The names have to match the layout files, and a
// method may be called differently: "onSplit" runs onSplitConfirm.
void MenuFragment::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuFragment::onBack);
    registerMenuEventHandle("onMode", &MenuFragment::onMode);
    registerMenuEventHandle("onExchange", &MenuFragment::onExchange);
    registerMenuEventHandle("onGet", &MenuFragment::onGet);
    registerMenuEventHandle("onExchangeAll", &MenuFragment::onExchangeAll);
    registerMenuEventHandle("onSplit", &MenuFragment::onSplitConfirm);
    registerMenuEventHandle("onGeneralFragDetail", &MenuFragment::onGeneralFragDetail);
    registerMenuEventHandle("onFragDetail", &MenuFragment::onFragDetail);
    registerMenuEventHandle("onHide", &MenuFragment::onHide);
    registerMenuEventHandle("onCardPlayer", &MenuFragment::onCardPlayer);
    // The card's own button is a control.
    registerControlEventHandle("onCardPlayer", &MenuFragment::onCardPlayerControl);
    registerMenuEventHandle("onClone", &MenuFragment::onClone);
    registerMenuEventHandle("onCloneDetail", &MenuFragment::onCloneDetail);
    registerMenuEventHandle("onCardDetail", &MenuFragment::onCardDetail);
    registerMenuEventHandle("onHideDetailBtn", &MenuFragment::onHideDetailBtn);
}

QuorvelLib::ZelkList* MenuFragment::list(const char* name) const {
    return getControlByName<QuorvelLib::ZelkList>(name);
}

QuorvelLib::ZelkGrid* MenuFragment::splitGrid() const {
    return getControlByName<QuorvelLib::ZelkGrid>("cardGrid");
}

// Has to be called again whenever the stored number changes, as onPiecesUsed does; the label does
// not follow by itself.
void MenuFragment::showGeneralFragNum() {
    ui::setLabelText(this, "GeneralFragNum", std::to_string(ui::data()->getGeneralFragNum()));
}

void MenuFragment::fillList(QuorvelLib::ZelkList* target, std::vector<ZelkItemDataPtr>& rows,
                            bool sort) {
    // A missing list or container leaves the screen as it was.
    if (!target || !target->getItemContainer()) return;
    // The old rows are cleared before the new ones are added, so the same call serves the first
    // fill and each later refresh.
    ui::prepareList(target, this,
                    ui::ListSetup().spaceAtEnd(kListEndSpace).clear().animation(kNoAddAnimation));
    target->goTop();
    target->addItems(rows, sort, false);
}

// ---- The two fragment lists ------------------------------------------------------

void MenuFragment::initCollectedList() {
    // These pointers refer to entries of the bag, which is not changed while the rows are built.
    std::vector<ks::Goods*> fragments;
    long long obtainable = 0;
    for (auto& entry : ui::data()->getBag()) {
        ks::Goods& goods = entry.second;
        if (goods.Category != ks::CategoryType::Piece || !isCollected(goods)) continue;
        fragments.push_back(&goods);
        // Counts whole exchanges, not kinds of fragment: 120 pieces with a Package of 50 add 2.
        // isCollected has already ruled out a Package of zero, so the division is defined.
        obtainable += goods.Quantity / goods.Package;
    }
    // The empty note and the number badge are complementary, so exactly one of the two is asked to
    // show.
    ui::showControl(this, "empty1", obtainable < 1);
    ui::showControl(this, "numItem1", obtainable > 0);
    ui::setLabelText(this, "num1", countText(obtainable));
    std::vector<ZelkItemDataPtr> rows;
    const auto groups = byGroup(fragments);
    // Runs from group 3 down to 0. A group without members gets no title.
    for (int group = kGroupCount - 1; group >= 0; --group) {
        const auto& members = groups[static_cast<size_t>(group)];
        if (members.empty()) continue;
        rows.push_back(titleRow(kGroupTitleText + group));
        for (ks::Goods* goods : members) rows.push_back(fragmentRow(*goods, "collected"));
    }
    fillList(list("list1"), rows, false);
}

// Splits the uncollected fragments into those that general fragments can complete now, shown first
// under one title, and the rest, shown by group. It depends on the bag and on the number of
// general fragments, so it is rebuilt when either changes.
void MenuFragment::initCollectingList() {
    const int general = ui::data()->getGeneralFragNum();
    const auto& rates = ui::data()->getGlobalVals().JokerRate;
    std::vector<ks::Goods*> completable;
    std::vector<ks::Goods*> others;
    long long count = 0;
    for (auto& entry : ui::data()->getBag()) {
        ks::Goods& goods = entry.second;
        // The opposite of the test in initCollectedList, so a piece appears in one of the two
        // lists and not in both.
        if (goods.Category != ks::CategoryType::Piece || isCollected(goods)) continue;
        ++count;
        // Each fragment is tested against the whole stock of general fragments, so two rows may
        // both be ready although the stock suffices for just one of them.
        if (isCompletable(goods, jokerCover(goods, rates), general))
            completable.push_back(&goods);
        else
            others.push_back(&goods);
    }
    ui::showControl(this, "empty2", count < 1);
    ui::showControl(this, "numItem2", count > 0);
    ui::setLabelText(this, "num2", countText(count));

    std::vector<ZelkItemDataPtr> rows;
    std::vector<ks::Goods*> ready;
    // The groups are joined into one run: the order by group, rank and pieces stays, but the
    // titles between them are dropped.
    const auto readyGroups = byGroup(completable);
    for (int group = kGroupCount - 1; group >= 0; --group)
        for (ks::Goods* goods : readyGroups[static_cast<size_t>(group)]) ready.push_back(goods);
    if (!ready.empty()) {
        rows.push_back(titleRow(kCompletableTitleText));
        for (ks::Goods* goods : ready) {
            ZelkItemDataPtr row = fragmentRow(*goods, "collectedJoker");
            row->append("generalFrags.String",
                        generalText(*goods, jokerCover(*goods, rates), general).c_str());
            rows.push_back(row);
        }
    }
    const auto groups = byGroup(others);
    for (int group = kGroupCount - 1; group >= 0; --group) {
        const auto& members = groups[static_cast<size_t>(group)];
        if (members.empty()) continue;
        rows.push_back(titleRow(kGroupTitleText + group));
        for (ks::Goods* goods : members) {
            // The timeline depends on whether the goods name any place to get them from.
            ZelkItemDataPtr row =
                fragmentRow(*goods, goods->inClubs.empty() ? "collecting" : "collectingGet");
            // onGet finds the goods through the tag of the pressed button, not through the row.
            row->append("btnGet.Tag", goods->Id);
            const bool player = goods->DropOut > 0;
            if (player)
                row->append("generalFrags.String",
                            generalText(*goods, jokerCover(*goods, rates), general).c_str());
            // Goods with no positive DropOut cannot be completed with general fragments, so the
            // text and the count for these are hidden.
            row->append("jokerDesc.Visible", player);
            row->append("generalFrags.Visible", player);
            rows.push_back(row);
        }
    }
    fillList(list("list2"), rows, false);
}

// Runs for each row as it is bound to a cell. A title row finds no goods and is left alone.
void MenuFragment::onListDataBind(engine::Ref* sender) {
    auto* cell = dynamic_cast<QuorvelLib::ZelkItem*>(sender);
    ZelkItemData* row = cell ? cell->getLinkItemData() : nullptr;
    ks::Goods* goods = row ? bagGoods(row->getGUID()) : nullptr;
    if (!goods) return;
    if (auto* bar = cell->getControlByName<QuorvelLib::ZelkProgressBar>("progress")) {
        // The bar's tag is its full length; a Package below one fills nothing.
        const float full = static_cast<float>(bar->getTag());
        // With a full length of 200, 30 of 50 pieces give 120.
        float length = 0.f;
        if (goods->Package > 0)
            length =
                full * static_cast<float>(goods->Quantity) / static_cast<float>(goods->Package);
        // Clamped because Quantity may exceed Package: 120 of 50 pieces still show a full bar.
        bar->setLength(std::max(0.f, std::min(length, full)));
    }
    if (engine::Node* exchange = cell->getControlByName("btnExchange"))
        regeisterControl("btnExchange", exchange);
}

// ---- Tabs and tips -----------------------------------------------------------------

void MenuFragment::onMode(engine::Ref* sender) {
    const int tab = senderTag(sender);
    // Rebuilds a tab only when it is marked as out of date, so switching between unchanged tabs
    // costs nothing and keeps their rows. The bounds test comes first because the tag is used as
    // an index.
    if (tab < 0 || tab >= static_cast<int>(tabDirty_.size()) ||
        !tabDirty_[static_cast<size_t>(tab)])
        return;
    tabDirty_[static_cast<size_t>(tab)] = false;
    switch (tab) {
        case 0:
            initCollectedList();
            break;
        case 1:
            initCollectingList();
            break;
        case 2:
            initCloneList();
            break;
        // The bounds test above leaves this case to the tabs after the third.
        default:
            initSplitGrid();
            break;
    }
}

void MenuFragment::onFragDetail(engine::Ref* sender) {
    ZelkItemData* row =
        QuorvelLib::ZelkItem::findParentZelkItemData(dynamic_cast<engine::Node*>(sender));
    ks::Goods* goods = row ? bagGoods(row->getGUID()) : nullptr;
    if (!goods) return;
    // The current goods are set before the detail screen is created, so they are in place when it
    // starts up.
    ui::data()->setCurGoods(*goods);
    if (MenuGoodsDetail* detail = MenuGoodsDetail::create()) {
        // Touch is switched off just before the scene changes, which keeps a second tap from
        // pushing another screen.
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(detail);
    }
}

void MenuFragment::onGeneralFragDetail(engine::Ref* sender) {
    auto* control = dynamic_cast<engine::Node*>(sender);
    if (!tipsItem_ || !control) return;
    ui::setLabelText(tipsItem_, "string", ui::textOf(kTipText));
    if (engine::Node* tips = tipsItem_->getControlByName("tips")) {
        const engine::Size size = control->getContentSize();
        // The middle of two opposite corners in world space is the centre of the control wherever
        // it sits in the layout: corners (100, 40) and (160, 80) give (130, 60).
        const engine::Vec2 origin = control->convertToWorldSpace(engine::Vec2(0.f, 0.f));
        const engine::Vec2 corner =
            control->convertToWorldSpace(engine::Vec2(size.width, size.height));
        tips->setPosition(engine::Vec2((origin.x + corner.x) / 2.f, (origin.y + corner.y) / 2.f));
    }
    // A node can have one parent at a time, so tips that are still showing are taken off before
    // they are added again.
    if (tipsItem_->getParent()) tipsItem_->removeFromParent();
    addChild(tipsItem_);
}

void MenuFragment::onHide(engine::Ref*) {
    // Only detaches the tips; the reference from onInit keeps them for the next time.
    if (tipsItem_ && tipsItem_->getParent()) tipsItem_->removeFromParent();
}

// ---- Exchanges -----------------------------------------------------------------------

void MenuFragment::onExchange(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // Room for one card is checked before anything is sent, and without it the exchange stops
    // here.
    if (!checkBagCapacity(node, 1, true)) return;
    ZelkItemData* row = QuorvelLib::ZelkItem::findParentZelkItemData(node);
    ks::Goods* goods = row ? bagGoods(row->getGUID()) : nullptr;
    if (!goods) return;
    // The gap that general fragments have to fill: 35 of 50 pieces need 15, while a collected
    // fragment has a negative gap and uses 0.
    const long long missing = static_cast<long long>(goods->Package) - goods->Quantity;
    sendUsePieces({goods->Id}, static_cast<int>(std::max<long long>(0, missing)));
}

void MenuFragment::onExchangeAll(engine::Ref* sender) {
    if (!checkBagCapacity(dynamic_cast<engine::Node*>(sender), 1, true)) return;
    QuorvelLib::ZelkList* collected = list("list1");
    if (!collected || !collected->getItemContainer()) return;
    std::vector<int32_t> ids;
    // The ids come from the rows on show. Title rows are dropped by the GUID test, and rows whose
    // goods have left the bag by the lookup.
    for (const ZelkItemDataPtr& row : collected->getItemContainer()->getItemDatas())
        if (row->getGUID() > 0 && bagGoods(row->getGUID())) ids.push_back(row->getGUID());
    if (ids.empty()) return;
    // Collected fragments need no general fragments.
    sendUsePieces(ids, 0);
}

// The ids go into the request, while the number of general fragments is stored on the screen until
// onPiecesUsed reads it for analytics.
void MenuFragment::sendUsePieces(const std::vector<int32_t>& ids, int generalUsed) {
    getIntValues()[kGeneralUsedKey] = generalUsed;
    tr::usePieces::Request request;
    fillEnvelope(request);
    request.__set_GoodsIdList(ids);
    sendStandardCall(kUsePieces, request);
}

void MenuFragment::pushRewards(const ks::structRewards& rewards) {
    // The rewards are handed over before the result screen is created, so its setup can already
    // use them.
    MenuFragResult::setRewards(rewards);
    if (MenuFragResult* result = MenuFragResult::create()) {
        ui::setTouch(false);
        QuorvelLib::Director::pushScene(result);
    }
}

// Applies an accepted exchange to the client state and then refreshes the screen. Until the reply
// arrives the bag and the team are unchanged, so a refused exchange needs no undoing.
void MenuFragment::onPiecesUsed(HttpResponce* record) {
    tr::usePieces::Response reply;
    if (!readReply(record, reply)) return;
    // A positive result is refused with the server's message, a negative one ends without a
    // message, and zero goes on.
    if (reply.Result > 0) {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
        return;
    }
    if (reply.Result != 0) return;
    AnalyticsManager* analytics = AnalyticsManager::sharedAnalyticsManager();
    analytics->onEventNP("STAR_EXCHANGE_COUNT");
    const int used = getIntValues()[kGeneralUsedKey];
    if (used > 0) {
        // Both strings are held in variables because the calls below take plain character
        // pointers, which must stay valid until they return.
        const std::string key = ui::textOf(kCountKeyText);
        const std::string value = std::to_string(used);
        analytics->onEvent("USE_STAR_COUNT", {key.c_str(), value.c_str()});
        analytics->onEvent("USE_STAR_AMMOUNT_COUNT", {key.c_str(), value.c_str()});
    }
    ks::structRewards rewards;
    auto& team = ui::data()->getUserTeam().Players;
    // The new players go into the team and into the rewards, which feed the result screen.
    for (const auto& entry : reply.PlayersGot) {
        team[entry.first] = entry.second;
        rewards.Players[entry.first] = entry.second;
    }
    for (const auto& entry : reply.Goods2Remove) {
        ks::Goods* goods = bagGoods(entry.first);
        if (!goods) continue;
        // The reply holds the number of pieces to take away, not what is left: 120 minus 100
        // leaves 20.
        goods->__set_Quantity(goods->Quantity - entry.second);
        // Goods used up leave the bag. The pointer is dead after the erase, so this must stay its
        // last use.
        if (goods->Quantity < 1) ui::data()->getBag().erase(entry.first);
    }
    // The reply holds the new total, so it replaces the stored number instead of being subtracted
    // from it.
    ui::data()->setGeneralFragNum(reply.Joker);
    showGeneralFragNum();
    // Both lists are rebuilt after the bag and the general number are updated, since either can
    // move a fragment from one list to the other.
    initCollectedList();
    initCollectingList();
    QuorvelLib::ZelkTutorial::setTutorialParam("HasExchanged", 1);
    pushRewards(rewards);
}

// ---- Where to get a fragment -------------------------------------------------------------

void MenuFragment::onGet(engine::Ref* sender) {
    ks::Goods* goods = bagGoods(senderTag(sender));
    if (!goods) return;
    if (goods->inClubs.empty()) {
        showAutoReleseMsgBox(ui::textOf(kNoStageText), RiseUpMsgText);
        return;
    }
    // A place the user can already reach starts a chain of two requests: the target club first,
    // then the friends, and the reply to the second opens the chapter.
    if (ui::data()->findStageHasGoods(*goods)) {
        tr::getTargetClub::Request request;
        fillEnvelope(request);
        request.__set_PieceUniqueId(goods->UniqueID);
        sendStandardCall(kGetTargetClub, request);
        return;
    }
    // The value packs three numbers. For 12051 the last digit is 1, which selects the hard mode
    // text, 12051 / 1000 gives 12, and 12051 / 10 % 100 gives 5. A last digit of 0 selects the
    // normal mode text.
    const int v = goods->inClubs.front();
    const std::string mode = ui::textOf(v % 10 == 0 ? kNormalModeText : kHardModeText);
    showAutoReleseMsgBox(ui::formatText(kNotReachedText, {mode, v / 1000, v / 10 % 100}),
                         RiseUpMsgText);
}

void MenuFragment::onTargetClub(HttpResponce* record) {
    tr::getTargetClub::Response reply;
    if (!readReply(record, reply)) return;
    if (reply.Result != 0) return;
    tr::getFriends::Request request;
    fillEnvelope(request);
    // The stage and the mode travel with the request as extra values and are read back from its
    // record in onFriends, so nothing has to be stored on the screen in between.
    const Params extras = {{kStageKey, std::to_string(reply.targetClubId)},
                           {kModeKey, std::to_string(reply.clubMode)}};
    sendStandardCall(kGetFriends, request, &extras);
}

void MenuFragment::onFriends(HttpResponce* record) {
    tr::getFriends::Response reply;
    if (!readReply(record, reply)) return;
    // A refused list of friends does not stop the way to the chapter; the friends known so far are
    // kept.
    if (reply.Result == 0) {
        std::vector<ks::structUserBriefBase> friends = reply.Friends;
        std::set<int32_t> known;
        for (const auto& friendBase : reply.Friends) known.insert(friendBase.Id);
        // A guild member who is also a friend is added once: insert() reports false for an id
        // already seen. Friends stay in front, guild members follow.
        for (const auto& guildFriend : reply.GuildFriends)
            if (known.insert(guildFriend.Id).second) friends.push_back(guildFriend);
        ui::data()->setFriends(friends);
    }
    const auto& values = record->getKeyValues();
    auto stage = values.find(kStageKey);
    auto mode = values.find(kModeKey);
    // The stage and the mode are stored before the chapter screen is created, so they are in place
    // when it starts. A value missing from the record leaves the stored one unchanged.
    if (stage != values.end()) ui::data()->setDirectStageId(std::atoi(stage->second.c_str()));
    if (mode != values.end())
        ui::data()->setCurGameMode(
            static_cast<ks::MatchMode::type>(std::atoi(mode->second.c_str())));
    MenuChapter* chapter = MenuChapter::create();
    // Checked before the scenes are touched, so a failed creation leaves the user on this screen.
    if (!chapter) return;
    ui::setTouch(false);
    QuorvelLib::Director::popSceneToFirstAndPush<MenuMain>(chapter);
}

// ---- Replies and leaving -------------------------------------------------------------------

void MenuFragment::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kUsePieces))
        onPiecesUsed(record);
    else if (isReplyOf(record, kDisassemblyPlayers))
        onSplitDone(record);
    else if (isReplyOf(record, kCopyPlayer))
        onCloned(record);
    else if (isReplyOf(record, kGetTargetClub))
        onTargetClub(record);
    else if (isReplyOf(record, kGetFriends))
        onFriends(record);
    else
        MenuCommon::solveFinished(record);
}

void MenuFragment::onBack(engine::Ref*) {
    // Switched off before the scene is popped, as in the places that push one.
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
