/*
 * Asks the server which cards the user has collected, then draws each dictionary entry face up or
 * face down by testing a bit string. The player page is built when the reply arrives, while the
 * three goods pages are built from their tab handlers. Both kinds of page read illustrated_, which
 * solveFinished() fills. Each row carries its dictionary key as GUID and 0 or 1 as category, and
 * onDetail() relies on that pair to find the card again.
 */
#include "screens/squad/MenuCollection.h"

#include <memory>
#include <vector>

#include "core/base/ScreenHelpers.h"
#include "core/state/GlobalData.h"
#include "engine/Director.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "screens/squad/SquadControls.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using QuorvelLib::ZelkItemData;
using QuorvelLib::ZelkItemDataPtr;

constexpr const char* kPlayerFace = "res/uis/card/CardPlayer.ccbi";
constexpr const char* kGoodsFace = "res/uis/card/CardGoods.ccbi";
constexpr float kReverseSpace = 20.f;
constexpr int kColumns = 4;
constexpr float kRowInterval = 30.f;
constexpr int kNoAddAnimation = -1;
constexpr int kNotCollectedText = 144;
// kTabs and kPages are parallel: entry i of one is linked to entry i of the other in onInit(), so
// they must be reordered together.
const char* const kTabs[4] = {"playerCard", "moneyCard", "girlCard", "suitCard"};
const char* const kPages[4] = {"n0", "n1", "n2", "n3"};

// Makes the row of a card not collected: only the back is visible and both holders are hidden. The
// category is 0 for players and 1 for goods, and it tells onDetail() which dictionary the id
// belongs to.
ZelkItemDataPtr faceDown(int id, int category) {
    auto row = std::make_shared<ZelkItemData>();
    row->setCCBFile(MenuCollection::kRowFile);
    row->setGUID(id);
    row->setCategory(category);
    row->append("back.Visible", true);
    row->append("playerHolder.Visible", false);
    row->append("goodsHolder.Visible", false);
    return row;
}

}  // namespace

bool MenuCollection::isCollected(const std::string& bits, long long n) {
    if (n < 0) return false;
    // For n = 10 the byte is 10 / 8 = 1 and the bit is 10 % 8 = 2, so the string needs at least
    // two bytes and its second must have 0x04 set. A string that ends earlier means not collected,
    // so an empty one gives false for every n.
    const unsigned long long byte = static_cast<unsigned long long>(n) / 8;
    if (byte >= bits.size()) return false;
    return ((static_cast<unsigned char>(bits[byte]) >> (n % 8)) & 1u) != 0;
}

bool MenuCollection::onInit() {
    loadCCB(kLayoutFile);
    for (int i = 0; i < 4; ++i) {
        if (auto* tab = getControlByName<QuorvelLib::ZelkCheckBox>(kTabs[i]))
            tab->setLinkTab(getControlByName(kPages[i]));
    }
    if (auto* players = getControlByName<QuorvelLib::ZelkCheckBox>(kTabs[0]))
        players->setCheckedNoEvent(true);
    setShouldRenderParent(false);
    // The request goes out last, once the tabs are linked; the player grid gets its rows from the
    // reply and not here.
    getCardConfig();
    return true;
}

void MenuCollection::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    registerMenuEventHandle("onBack", &MenuCollection::onBack);
    registerMenuEventHandle("onPlayer", &MenuCollection::onPlayer);
    registerMenuEventHandle("onSponsor", &MenuCollection::onSponsor);
    registerMenuEventHandle("onGirl", &MenuCollection::onGirl);
    registerMenuEventHandle("onSuit", &MenuCollection::onSuit);
    registerControlEventHandle("onDetail", &MenuCollection::onDetail);
}

void MenuCollection::getCardConfig() {
    tr::getIllustrated::Request request;
    fillEnvelope(request);
    sendStandardCall(kGetIllustrated, request);
}

void MenuCollection::solveFinished(HttpResponce* record) {
    // Replies to other calls belong to the base class. If this one can't be read, illustrated_
    // keeps its former content and no page is drawn.
    if (!isReplyOf(record, kGetIllustrated)) {
        MenuCommon::solveFinished(record);
        return;
    }
    tr::getIllustrated::Response reply;
    if (!readReply(record, reply)) return;
    // The record must be stored before initPlayers(), which tests every player against it.
    illustrated_ = reply.UserIllustrated;
    initPlayers();
    ui::showControl(this, "percentNode", true);
    ui::setLabelText(
        this, "gotCount",
        QuorvelLib::string_format(
            "%d / %d", static_cast<int>(illustrated_.PlayerCount),
            static_cast<int>(GlobalData::sharedGlobalData()->getGlobalVals().PlayersDic.size())));
}

// Called just before addItems() on both kinds of page, so they share the same four columns and
// spacing. The caller has already checked that the grid and its container exist.
void MenuCollection::setUpGrid(QuorvelLib::ZelkGrid* grid) {
    grid->setColsCount(kColumns);
    grid->setRowInterval(kRowInterval);
    ui::prepareList(grid, this,
                    ui::ListSetup()
                        .spaceAtEnd(kReverseSpace)
                        .clear()
                        .withClip(true)
                        .animation(kNoAddAnimation));
    grid->goTop();
}

// Walks the whole player dictionary, so the grid shows cards the user lacks as well. It has no
// check for existing rows and therefore builds its list anew on each reply.
void MenuCollection::initPlayers() {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>("gridPlayer");
    if (!grid || !grid->getItemContainer()) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ZelkItemDataPtr> rows;
    for (auto& entry : data->getPlayersDic()) {
        ks::Player& player = entry.second;
        ZelkItemDataPtr row;
        if (isCollected(illustrated_.IllustratedPlayer, player.UniqueID)) {
            // The card face is an item of its own, nested in the row's playerHolder. The outer row
            // has the album layout, the id and the category; the face has the player layout and
            // data.
            ZelkItemData face;
            data->setPlayerCardData(player, &face, "");
            face.append("state.Visible", false);
            face.append("property.Animation",
                        QuorvelLib::string_format("property%d_big", player.Property).c_str());
            face.append("advance.Visible", false);
            face.setCCBFile(kPlayerFace);
            row = std::make_shared<ZelkItemData>();
            row->setCCBFile(kRowFile);
            row->setGUID(entry.first);
            row->setCategory(0);
            row->append<ZelkItemData>("playerHolder.Item", face);
            row->append("playerHolder.Visible", true);
            row->append("back.Visible", false);
        } else {
            row = faceDown(entry.first, 0);
        }
        // Face-down rows get a sort value too, so the value doesn't depend on whether the player
        // is collected.
        row->setSortValue(data->getPlayerSortValue(player));
        rows.push_back(row);
    }
    setUpGrid(grid);
    grid->addItems(rows, true, false);
}

void MenuCollection::initGoodsPage(const char* gridName, int category) {
    auto* grid = getControlByName<QuorvelLib::ZelkGrid>(gridName);
    if (!grid || !grid->getItemContainer()) return;
    if (grid->getItemContainer()->getItemsCount() > 0) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    std::vector<ZelkItemDataPtr> rows;
    for (auto& entry : data->getGoodsDic()) {
        ks::Goods& goods = entry.second;
        // The dictionary holds goods of other categories as well; each page takes only its own.
        if (goods.Category != category) continue;
        // Goods are marked by their kind, as a tap tests them.
        if (!isCollected(illustrated_.IllustratedGoods, goods.UniqueID)) {
            // The row is identified by the dictionary key, while the collected bit is numbered by
            // UniqueID. onDetail() finds the goods by the key first and then tests the UniqueID.
            rows.push_back(faceDown(entry.first, 1));
            continue;
        }
        ZelkItemData face;
        data->setGoodsCardData(goods, &face, "");
        face.setCCBFile(kGoodsFace);
        auto row = std::make_shared<ZelkItemData>();
        row->setCCBFile(kRowFile);
        row->setGUID(entry.first);
        row->setCategory(1);
        row->append<ZelkItemData>("goodsHolder.Item", face);
        row->append("back.Visible", false);
        row->append("goodsHolder.Visible", true);
        rows.push_back(row);
    }
    setUpGrid(grid);
    grid->addItems(rows, true, false);
}

// The three goods pages differ only in the grid name and the category they filter by.
void MenuCollection::initSponsors() { initGoodsPage("gridSponsor", ks::CategoryType::Money); }
void MenuCollection::initGirls() { initGoodsPage("gridAVGirl", ks::CategoryType::Exp); }
void MenuCollection::initSuits() { initGoodsPage("gridSuit", ks::CategoryType::Uniform); }

// Only the tab animation is needed, because the reply handler fills the player grid.
void MenuCollection::onPlayer(engine::Ref*) { playActionWithTimes("cardFilter1", 1); }

void MenuCollection::onSponsor(engine::Ref*) {
    playActionWithTimes("cardFilter2", 1);
    initSponsors();
}

void MenuCollection::onGirl(engine::Ref*) {
    playActionWithTimes("cardFilter3", 1);
    initGirls();
}

void MenuCollection::onSuit(engine::Ref*) {
    playActionWithTimes("cardFilter4", 1);
    initSuits();
}

// Opens the detail of a collected card. An id missing from its dictionary or a card not collected
// falls through both branches to the message at the end.
void MenuCollection::onDetail(engine::Ref* sender, unsigned) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    ZelkItemData* row = QuorvelLib::ZelkItem::findParentZelkItemData(node);
    if (!row) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    if (row->getCategory() == 0) {
        auto& players = data->getPlayersDic();
        auto player = players.find(row->getGUID());
        if (player != players.end() &&
            isCollected(illustrated_.IllustratedPlayer, row->getGUID())) {
            MenuPlayerDetail::showCard(player->second);
            return;
        }
    } else {
        auto& dictionary = data->getGoodsDic();
        auto goods = dictionary.find(row->getGUID());
        if (goods != dictionary.end() &&
            isCollected(illustrated_.IllustratedGoods, goods->second.UniqueID)) {
            // create() takes no argument, so the chosen goods are put in the shared data before
            // the detail screen is made.
            data->setCurGoods(goods->second);
            if (MenuGoodsDetail* detail = MenuGoodsDetail::create()) {
                ui::setTouch(false);
                QuorvelLib::Director::pushScene(detail);
            }
            // Returns even when the detail could not be created, so a collected card never gets
            // the message for uncollected ones.
            return;
        }
    }
    showRiseUpMsg(node, ui::textOf(kNotCollectedText), RiseUpMsgText, false);
}

void MenuCollection::onBack(engine::Ref*) {
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
}

}  // namespace ferv
