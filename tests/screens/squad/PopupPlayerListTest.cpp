// The player list that pops up beside a position: where it opens, and the
// order in which it offers the cards.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/squad/MenuReplacePlayer.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/PopupPlayerList.h"
#include "tests/screens/squad/FormationFixture.h"
#include "tests/screens/squad/SkillScreensFixture.h"
#include "tests/support/ScreenMetricsScope.h"

namespace {

namespace ks = kickvale::structs;
using QuorvelLib::ScreenMetrics;
using squadtest::card;
using squadtest::lineUp;

// Builds on the skills fixture for its world, texts and frame stepping but brings its own cards.
// Each test fills the squad with add(), registers a holder node on the screen, creates the popup
// and reads the rows from its "cardList".
class PopupPlayerListTest : public squadtest::SkillScreensFixture {
protected:
    void SetUp() override {
        SkillScreensFixture::SetUp();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        for (int id : {505, 506}) texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        // The height is set before the design size is applied and the width after it, so the 960
        // below is the value that stands when the tests run.
        ScreenMetrics::s_deviceHeight = 320.f;
        testsupport::ScreenMetricsScope::designOf960By640();
        // A row list binds the rows within a screen's width of its middle.
        ScreenMetrics::s_deviceWidth = 960.f;
        // The base class has just put card 7 into the squad. Left there, it would turn up among
        // the offered cards and upset the expected orders.
        ferv::GlobalData::sharedGlobalData()->setUserTeam(ks::Userteam());
    }
    void TearDown() override {
        // Work still pending is finished while the squad's cards exist; only then is the squad
        // emptied.
        drain();
        ferv::GlobalData::sharedGlobalData()->setUserTeam(ks::Userteam());
        SkillScreensFixture::TearDown();
    }

    static ks::Userteam& team() { return ferv::GlobalData::sharedGlobalData()->getUserTeam(); }
    // Files the card under its own id and replaces one already there. Only the client's squad
    // changes; the test server's copy is left alone, unlike with putCard().
    static void add(const ks::Player& player) { team().Players[player.PlayerId] = player; }
    static std::string value(QuorvelLib::ZelkItemData* row, const char* key) {
        QuorvelLib::VariantPtr v = row ? row->getValue(key) : nullptr;
        return v ? v->getStringValue() : "<none>";
    }

private:
    // As a member it exists before SetUp() and until after TearDown(), so its lifetime encloses
    // every change made to the metrics.
    testsupport::ScreenMetricsScope metrics_;
};

TEST_F(PopupPlayerListTest, ThePopupOpensTowardsTheMiddleOfTheScreen) {
    add(card(1, {"DC"}));
    add(card(2, {"ST"}));
    engine::Node* holder = engine::Node::create();
    screen->addChild(holder);
    // The popup attaches itself to the control registered under this name, so the holder is in
    // place before the popup is created and shown.
    screen->regeisterControl("popupNode", holder);
    ferv::PopupPlayerList* popup = ferv::PopupPlayerList::create(screen);
    // Held for the whole test, across the frames that are stepped, and paired with the release()
    // on the last line.
    popup->retain();
    ASSERT_NE(popup->getPopup(), nullptr);
    EXPECT_NE(screen->getControlByName("playerList"), nullptr);
    engine::Node* anchor = engine::Node::create();
    anchor->setContentSize(engine::Size(40, 20));
    screen->addChild(anchor);
    // Position 30 holds -1 in place of a card id, so neither of the two cards is taken and both
    // are on offer.
    ks::TeamFormation formation = lineUp(1, {30}, {-1}, -1);
    struct Row {
        engine::Vec2 at;
        std::string timeline;
        float y, arrow;
    };
    // The two heights are neighbours, which pins the turning point: 383 still opens up, 384 opens
    // down. The popup is placed 10 away from the anchor's position, half the anchor's height of
    // 20: 383 + 10 = 393 and 384 - 10 = 374.
    const Row rows[] = {{{100, 383}, "up", 393, -1}, {{700, 384}, "down", 374, 1}};
    for (const Row& c : rows) {
        SCOPED_TRACE(c.timeline);
        anchor->setPosition(c.at);
        // The second round shows the popup again without hiding it first, so it must also move and
        // turn around while it is already open.
        popup->show(&team(), formation, 30, anchor, false, "Pick", false);
        frames.step(2);
        EXPECT_EQ(timelineOf(popup->getPopup()), c.timeline);
        EXPECT_FLOAT_EQ(popup->getPopup()->getPositionY(), c.y);
        // 480 is the middle of the 960 wide screen and 20 half the anchor's width. The frame's
        // offset is 400 for the anchor at 100 and -200 for the one at 700, so it makes up for the
        // anchor's place: the two add up to 500 each time.
        EXPECT_FLOAT_EQ(popup->getPopup()->getControlByName("popUpFrame")->getPositionX(),
                        480 + 20 - c.at.x);
        EXPECT_FLOAT_EQ(popup->getPopup()->getControlByName("arrow")->getScaleX(), c.arrow);
        EXPECT_EQ(popup->getPopup()->getParent(), holder);
    }
    auto* cards = popup->getPopup()->getControlByName<QuorvelLib::ZelkHList>("cardList");
    std::vector<int> ids;
    for (const auto& item : cards->getItemContainer()->getItemDatas())
        ids.push_back(item->getGUID());
    // A row's GUID is the card's id, and the DC card is offered ahead of the ST one for this
    // position.
    EXPECT_EQ(ids, (std::vector<int>{1, 2}));
    EXPECT_EQ(value(cards->getItemDataByGuid(2), "state.String"), "T506");
    popup->hide();
    // Hiding takes the popup out of the holder altogether, beyond making it invisible.
    EXPECT_EQ(popup->getPopup()->getParent(), nullptr);
    popup->release();
}

TEST_F(PopupPlayerListTest, TheCaptainsOfferInThePopupRunsFromTheHighestRankDown) {
    for (int id = 1; id <= 5; ++id) {
        ks::Player p = card(id, {});
        // The captain gets the highest value, 9, so card 1 would head the list if it were not left
        // out.
        p.__set_RankMax(static_cast<int16_t>(id == 1 ? 9 : id % 3 + 1));
        // The level equals the id, which settles the tie between 2 and 5 at RankMax 3: card 5 has
        // the higher level and goes first.
        p.__set_Level(static_cast<int16_t>(id));
        add(p);
    }
    engine::Node* holder = engine::Node::create();
    screen->addChild(holder);
    screen->regeisterControl("popupNode", holder);
    ferv::PopupPlayerList* popup = ferv::PopupPlayerList::create(screen);
    popup->retain();
    // RankMax: 2 -> 3, 3 -> 1, 4 -> 2, 5 -> 3; 1 is the captain.
    ks::TeamFormation formation = lineUp(1, {10, 20, 30, 40, 50}, {1, 2, 3, 4, 5}, 1);
    // The captain's choice belongs to no single position, so it is called with position 0 and
    // without an anchor node.
    popup->show(&team(), formation, 0, nullptr, true, "Captain", false);
    frames.step(3);
    auto* cards = popup->getPopup()->getControlByName<QuorvelLib::ZelkHList>("cardList");
    std::vector<int> ids;
    for (const auto& item : cards->getItemContainer()->getItemDatas())
        ids.push_back(item->getGUID());
    // Ties fall to the higher level.
    EXPECT_EQ(ids, (std::vector<int>{5, 2, 4, 3}));
    popup->hide();
    popup->release();
}

TEST_F(PopupPlayerListTest, EachShownRowDrawsItsCardAndTheTutorialsCardIsNamedForTheStep) {
    ks::Player tutorial = card(1, {"DC"});
    tutorial.__set_UniqueID(ferv::MenuReplacePlayer::kTutorialUniqueId);
    add(tutorial);
    add(card(2, {"DC"}));
    engine::Node* holder = engine::Node::create();
    screen->addChild(holder);
    screen->regeisterControl("popupNode", holder);
    ferv::PopupPlayerList* popup = ferv::PopupPlayerList::create(screen);
    popup->retain();
    ks::TeamFormation formation = lineUp(1, {30}, {-1}, -1);
    popup->show(&team(), formation, 30, nullptr, false, "Pick", false);
    frames.step(3);
    auto* cards = popup->getPopup()->getControlByName<QuorvelLib::ZelkHList>("cardList");
    for (int id : {1, 2}) {
        SCOPED_TRACE(id);
        QuorvelLib::ZelkItemData* entry = cards->getItemDataByGuid(id);
        ASSERT_NE(entry, nullptr);
        // A row is linked to a cell only while it is bound for display, so this has to wait for
        // the frames stepped above and needs a screen wide enough for both rows.
        QuorvelLib::ZelkItem* cell = entry->getLinkItem();
        ASSERT_NE(cell, nullptr);
        EXPECT_NE(ferv::MenuStorage::getCard(cell->getControlByName("card")), nullptr);
    }
    // The loop has already asserted that row 1 and its cell exist, so both are used here without
    // another check.
    QuorvelLib::ZelkItem* first = cards->getItemDataByGuid(1)->getLinkItem();
    // The tutorial card's select button must be reachable from the screen itself under this name,
    // and must be the same node as the one inside the row, not a copy.
    EXPECT_EQ(screen->getControlByName("BackHem"), first->getControlByName("btnSelectCard"));
    popup->hide();
    popup->release();
}

}  // namespace
