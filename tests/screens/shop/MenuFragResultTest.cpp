// The reward result screen: the flat list of a rewards record, its pages and
// their timelines, the critical label, the card taps and the screen's own
// copy of what it shows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/util/TextManager.h"
#include "screens/modes/MenuStage.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuRewardPreview.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuPlayerDetail.h"
#include "support/GameWorldFixture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuFragResult;
using ferv::RewardItem;

// Checks the reward result screen from the stored rewards record to the rows, pages, labels and
// timelines built from it, and then the read-only preview of such a record. Rewards go into a
// static store, and a screen takes its rows from there when it is initialised, so the tests store
// first and open second. The small readers here turn a missing control into a plain value, which
// makes a broken layout fail a comparison and not crash the test.
std::string labelOf(QuorvelLib::NodeContainer* container, const char* name) {
    auto* label =
        container != nullptr ? container->getControlByName<engine::LabelTTF>(name) : nullptr;
    return label != nullptr ? label->getString() : "<none>";
}

// False covers a missing container, a missing control and a hidden one alike, so a negative check
// does not prove that the control exists.
bool shown(QuorvelLib::NodeContainer* container, const char* name) {
    engine::Node* node = container != nullptr ? container->getControlByName(name) : nullptr;
    return node != nullptr && node->isVisible();
}

std::string running(QuorvelLib::AnimationPlayer* player) {
    engine::TimelineManager* manager = player->getAnimationManager();
    return manager != nullptr ? manager->getRunningSequenceName() : "<none>";
}

// The id is repeated in the name and the picture, so a caption tells which record a row came from:
// id 51 reads "goods 51".
ks::Goods goods(int id, ks::CategoryType::type category, int quantity = 1) {
    ks::Goods out;
    out.__set_Id(id);
    out.__set_Name("goods " + std::to_string(id));
    out.__set_Category(category);
    out.__set_Quantity(quantity);
    out.__set_Profile("g" + std::to_string(id) + ".png");
    return out;
}

ks::Player player(int uniqueId) {
    ks::Player out;
    out.__set_UniqueID(uniqueId);
    out.__set_Name("player " + std::to_string(uniqueId));
    return out;
}

// A record with this one amount gives exactly one row, of type 0, when n is positive.
ks::structRewards coins(int n) {
    ks::structRewards out;
    out.__set_SoftMoney(n);
    return out;
}

class MenuFragResultTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        QuorvelLib::Texts texts;
        texts.m_lang2Id["CN"] = 0;
        // Each text names its own id, so a label that reads "T16" shows which text was looked up.
        for (int id = 1; id < 1600; ++id)
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        // This must follow the loop, which has already stored a plain "T1549" without a place for
        // the number.
        texts.m_id2String[1549].m_langString = {"T1549(%d)"};
        QuorvelLib::TextManager::sharedTextManager()->setTexts(texts);
        QuorvelLib::TextManager::sharedTextManager()->setLanguage("CN");
        start(ferv::MenuStage::create());
    }
    MenuFragResult* open(const ks::structRewards& rewards, int baoji = 0) {
        MenuFragResult::setRewards(rewards);
        MenuFragResult* screen = MenuFragResult::create_noinit();
        // The count is set between creation and onInit, because onInit builds the view and the
        // label depends on the count. That is why the creation without init is used here.
        screen->setBaoji(baoji);
        EXPECT_TRUE(screen->onInit());
        return push(screen);
    }
    static std::vector<int> types(const std::vector<RewardItem>& rows) {
        std::vector<int> out;
        for (const RewardItem& row : rows) out.push_back(row.Type);
        return out;
    }
};

TEST_F(MenuFragResultTest, EveryRewardTypeHasItsRowInTheFixedOrder) {
    ks::structRewards all;
    all.__set_SoftMoney(1);
    all.__set_Crystal(2);
    all.__set_SkillDrug(3);
    all.__set_SkillLocker(4);
    all.__set_HardMoney(5);
    all.__set_Stimulant(6);
    all.__set_Energy(7);
    all.__set_BallSoul(8);
    all.__set_Joker(9);
    all.__set_VIP(3);
    // The players are given as 9 then 3 but are kept in a map by id, so they come out as 3 and
    // then 9.
    all.__set_Players({{9, player(9)}, {3, player(3)}});
    all.__set_Goods({goods(50, ks::CategoryType::Equip), goods(51, ks::CategoryType::Commodity)});
    MenuFragResult::setRewards(all);
    const std::vector<RewardItem>& rows = MenuFragResult::getRewardItems();
    // The order is fixed but not numeric: commodity goods are type 9 and come last, after the
    // equipment of type 12. The nine plain amounts carry the different values 1 to 9, which lets a
    // value identify its source.
    EXPECT_EQ(types(rows), (std::vector<int>{0, 1, 2, 3, 5, 7, 6, 4, 8, 10, 11, 11, 12, 9}));
    // Diamonds were set to 5 and must be the second row, although the record sets them fifth.
    EXPECT_EQ(rows[1].Value, 5);
    EXPECT_EQ(rows[9].Value, 3);
    EXPECT_EQ(rows[10].Value, 3);
    EXPECT_EQ(rows[11].Value, 9);
    EXPECT_EQ(static_cast<ks::Player*>(rows[11].Data)->Name, "player 9");
    EXPECT_EQ(static_cast<ks::Goods*>(rows[13].Data)->Id, 51);
    // A plain amount has no record behind it, so its Data is null; player and goods rows point to
    // theirs.
    EXPECT_EQ(rows[0].Data, nullptr);

    // A negative amount, a zero and a negative VIP level each give no row, so a record of costs
    // shows an empty screen.
    ks::structRewards costs;
    costs.__set_SoftMoney(-5);
    costs.__set_HardMoney(0);
    costs.__set_VIP(-1);
    MenuFragResult::setRewards(costs);
    EXPECT_TRUE(MenuFragResult::getRewardItems().empty());
}

TEST_F(MenuFragResultTest, AmountsShowTheirCaptionsAndTimelines) {
    ks::structRewards some;
    some.__set_SoftMoney(120);
    some.__set_Joker(2);
    some.__set_VIP(4);
    some.__set_Goods({goods(51, ks::CategoryType::Commodity, 3)});
    MenuFragResult* screen = open(some);
    const char* captions[] = {"T16", "T24", "VIP4", "goods 51"};
    const char* numbers[] = {"x120", "x2", "", "x3"};
    const char* timelines[] = {"softMoney", "joker", "vip", "commodity"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        // The path runs from slot cp0 to cp3, to the single card in it, to its reward holder and
        // to the widget stored under tag 0.
        engine::Node* slot = screen->getControlByName("cp" + std::to_string(i));
        ASSERT_EQ(slot->getChildren().size(), 1u);
        auto* card = dynamic_cast<QuorvelLib::NodeContainer*>(slot->getChildren()[0]);
        engine::Node* holder = card->getControlByName("nodeReward");
        auto* widget = dynamic_cast<QuorvelLib::Actor*>(holder->getChildByTag(0));
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(labelOf(widget, "name"), captions[i]);
        // The VIP row has no quantity, so its empty entry skips the number check.
        if (*numbers[i] != '\0') {
            EXPECT_EQ(labelOf(widget, "num"), numbers[i]);
        }
        EXPECT_EQ(running(widget), timelines[i]);
        // The VIP widget holds a second actor whose timeline is named after the level, here "4".
        if (i == 2) {
            EXPECT_EQ(running(widget->getControlByName<QuorvelLib::Actor>("vip")), "4");
        }
    }
    // The screen's own timeline is chosen by the number of cards on the page.
    EXPECT_EQ(running(screen), "card4");
}

TEST_F(MenuFragResultTest, PagesOfFiveWithButtonsOnlyBeyondOnePage) {
    ks::structRewards five;
    for (int id = 1; id <= 5; ++id)
        five.Goods.push_back(goods(100 + id, ks::CategoryType::Commodity));
    MenuFragResult* one = open(five);
    EXPECT_EQ(one->getPageCount(), 1);
    EXPECT_FALSE(shown(one, "btnNext"));
    EXPECT_FALSE(shown(one, "page"));
    EXPECT_EQ(running(one), "card5");

    ks::structRewards six = five;
    // The diamonds become the sixth row and, by the fixed order, go in front of the goods, which
    // pushes the last goods onto page two.
    six.__set_HardMoney(10);
    MenuFragResult* two = open(six);
    EXPECT_EQ(two->getPageCount(), 2);
    EXPECT_TRUE(shown(two, "btnNext"));
    EXPECT_EQ(labelOf(two, "page"), "1/2");
    two->onNext(nullptr);
    EXPECT_EQ(labelOf(two, "page"), "2/2");
    // Six rows in pages of five leave one card on the second page, and turning a page plays the
    // refresh variant of the timeline.
    EXPECT_EQ(running(two), "refreshcard1");
    // A further step at the last page is ignored. The page index counts from 0 while the label
    // counts from 1, so index 1 reads "2/2".
    two->onNext(nullptr);
    EXPECT_EQ(two->getCurrentPage(), 1);
    two->onPrev(nullptr);
    two->onPrev(nullptr);
    EXPECT_EQ(two->getCurrentPage(), 0);
    EXPECT_EQ(labelOf(two, "page"), "1/2");

    MenuFragResult* empty = open(ks::structRewards());
    // No rows give zero pages, yet the label still adds one to page index 0.
    EXPECT_EQ(labelOf(empty, "page"), "1/0");
    EXPECT_FALSE(shown(empty, "btnPrev"));
    EXPECT_EQ(empty->getControlByName("cp0")->getChildren().size(), 0u);
    empty->onNext(nullptr);
    EXPECT_EQ(empty->getCurrentPage(), 0);
}

TEST_F(MenuFragResultTest, TheCriticalLabelShowsFromTwo) {
    // Counts 0 and 1 both hide the label; 2 is the first value that shows it.
    for (int baoji : {0, 1, 2}) {
        SCOPED_TRACE(baoji);
        MenuFragResult* screen = open(coins(5), baoji);
        EXPECT_EQ(shown(screen, "baoji"), baoji > 1);
        if (baoji > 1) {
            EXPECT_EQ(labelOf(screen, "baoji"), "T1549(2)");
        }
    }
}

TEST_F(MenuFragResultTest, CardTapsOpenWhatTheClientStateHolds) {
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    data->getUserTeam().Players.clear();
    data->getUserTeam().Players[7] = player(7);
    data->getBag().clear();
    data->getBag()[60] = goods(60, ks::CategoryType::Equip);
    MenuFragResult* screen = open(coins(1));
    engine::Node* button = engine::Node::create();
    // The button belongs to no scene, so the test keeps its own reference across the frames below
    // and releases it at the end.
    button->retain();
    button->setTag(8);
    // Tag 8 is neither a held player nor held goods, so both taps must leave the screen on top.
    screen->onCardPlayer(button, 0);
    screen->onCardGoods(button, 0);
    EXPECT_EQ(top(), screen);
    button->setTag(7);
    screen->onCardPlayer(button, 0);
    frames.step();
    ASSERT_TRUE(topIs<ferv::MenuPlayerDetail>());
    EXPECT_EQ(data->getCurPlayer().UniqueID, 7);
    EXPECT_EQ(ferv::MenuPlayerDetail::s_openMode, 0);
    QuorvelLib::Director::popScene();
    frames.step();
    button->setTag(60);
    screen->onCardGoods(button, 0);
    frames.step();
    ASSERT_TRUE(topIs<ferv::MenuGoodsDetail>());
    EXPECT_EQ(data->getCurGoods().Id, 60);
    button->release();
}

TEST_F(MenuFragResultTest, AnOpenScreenKeepsItsRowsWhenNewRewardsArrive) {
    ks::structRewards first;
    // Seven goods make a page of five and a page of two, so the second page is still to be built
    // when the store changes.
    for (int id = 1; id <= 7; ++id)
        first.Goods.push_back(goods(200 + id, ks::CategoryType::Commodity));
    MenuFragResult* screen = open(first);
    // An automatic claim stores other rewards while this screen shows.
    MenuFragResult::setRewards(coins(3));
    screen->onNext(nullptr);
    ASSERT_EQ(screen->getShownItems().size(), 7u);
    // The row's Data must point into the screen's own copy; a pointer into the static store would
    // no longer lead to goods 207.
    EXPECT_EQ(static_cast<ks::Goods*>(screen->getShownItems()[6].Data)->Id, 207);
    EXPECT_EQ(running(screen), "refreshcard2");
    // A screen opened without new rewards shows the last ones stored.
    MenuFragResult* again = push(MenuFragResult::create());
    EXPECT_EQ(types(again->getShownItems()), std::vector<int>{0});
}

TEST_F(MenuFragResultTest, BackReturnsToTheOpener) {
    QuorvelLib::Scene* opener = top();
    MenuFragResult* screen = open(coins(1));
    screen->onBack(nullptr);
    frames.step();
    EXPECT_EQ(top(), opener);
}

TEST_F(MenuFragResultTest, ThePreviewListsTheHeldRewardsAndChangesNothing) {
    ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
    const int before = data->getUserbase().SoftMoney;
    ferv::MenuRewardPreview* preview = ferv::MenuRewardPreview::create_noinit();
    ks::structRewards some = coins(40);
    some.__set_HardMoney(2);
    // As with the result screen, the rewards must be in place before onInit builds the list.
    preview->setRewards(some);
    ASSERT_TRUE(preview->onInit());
    push(preview);
    auto* list = preview->getControlByName<QuorvelLib::ZelkHList>("rewardList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItemContainer()->getItemDatas().size(), 2u);
    // The 40 coins shown are not credited: the held balance stays what it was before.
    EXPECT_EQ(data->getUserbase().SoftMoney, before);
    preview->onBack(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuStage>());
}

}  // namespace
