// The stage detail: its numbers, the drop list, the challenge's checks and
// call, the match reply and the hand-off to the match screens.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calcMatch_types.h"
#include "core/base/MessageBox.h"
#include "core/home/MatchHandOff.h"
#include "match/AClub.h"
#include "match/ScnGameResultDetail.h"
#include "match/ScnPreview.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/modes/MenuRefreshClubCount.h"
#include "screens/modes/MenuStage.h"
#include "screens/modes/MenuStageDetail.h"
#include "screens/squad/MenuFormation.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "support/TouchDriver.h"
#include "tests/screens/modes/CampaignFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::chapter;
using campaigntest::labelOf;
using ferv::MenuStageDetail;

// One piece of equipment, so a drop or reward is told apart by its id alone.
ks::Goods goods(int id) {
    ks::Goods out;
    out.__set_Id(id);
    out.__set_Quantity(1);
    out.__set_Category(ks::CategoryType::Equip);
    return out;
}

class MenuStageDetailTest : public campaigntest::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        // Stage index 1 is the current one and already has three stars; it is sent to the server
        // as team 102.
        data->setChaptersNormal({chapter(0, {3, 3, 0})});
        data->setCurChapter(0);
        data->setCurStage(1);
        data->getUserbase().__set_LastNormalId(103);
        data->getUserbase().__set_Energy(100);
        data->getUserbase().__set_SoftMoney(500);
        data->setCurrentClub1(std::make_shared<ferv::AClub>(ks::Userteam()));
        ks::ClubBase club;
        club.__set_EnergyNeed(6);
        club.__set_DailyLimit(0);
        club.__set_DailyCount(5);
        data->setClubBase(club);
        // Drops and bag start empty, so a goods id found in the bag later can only have come from
        // a match reply.
        data->setMatchGoods({});
        data->getBag().clear();
    }
    MenuStageDetail* open() {
        startFresh(ferv::MenuStage::create());
        frames.step();
        MenuStageDetail* screen = push(MenuStageDetail::create());
        // An EXPECT, because a fatal assertion can't be used in a function that returns a value.
        EXPECT_EQ(top(), screen);
        return screen;
    }
    // A decoded match reply with the two user bases.
    static tr::calcMatch::Response playable(int result, int stars) {
        tr::calcMatch::Response reply;
        reply.__set_Result(static_cast<int8_t>(result));
        ks::GameResult match;
        match.__set_Score0(2);
        match.__set_Score1(1);
        reply.__set_MatchResult(match);
        reply.__set_Stars(static_cast<int8_t>(stars));
        ks::Userbase old;
        old.__set_Id(testserver::GameWorld::kUserId);
        old.__set_SoftMoney(500);
        ks::Userbase after = old;
        after.__set_SoftMoney(620);
        after.__set_LastNormalId(103);
        reply.__set_oldUserBase(old);
        reply.__set_UserBase(after);
        reply.__set_GoodsGot({goods(40)});
        reply.__set_surpassCount(2);
        // As a decoded reply has them.
        reply.__isset.MatchResult = true;
        reply.__isset.UserBase = true;
        return reply;
    }
};

TEST_F(MenuStageDetailTest, TheNeededStrengthIsTenPercentMoreAndFiveRoundedDown) {
    // The values fit ten percent more plus five, cut down to a full ten: 1234 gives 1357.4, then
    // 1362.4 and 1360. Zero becomes 5 and is cut back to 0, so an opponent without strength needs
    // none.
    EXPECT_EQ(MenuStageDetail::neededStrength(1234), 1360);
    EXPECT_EQ(MenuStageDetail::neededStrength(0), 0);
    EXPECT_EQ(MenuStageDetail::neededStrength(100), 110);
}

TEST_F(MenuStageDetailTest, TheDaysAttemptsDecideTheColourAndWhatTheChallengeDoes) {
    world.edit([](testserver::WorldState&) {});
    campaign.setMatchReply(playable(0, 3));
    MenuStageDetail* screen = open();
    // The daily limit of 0 set in the fixture is shown as 99.
    EXPECT_EQ(labelOf(screen, "todyCount"), "5/99");
    auto* count = screen->getControlByName<engine::LabelTTF>("todyCount");
    EXPECT_EQ(count->getFontFillColor().g, 255);
    screen->onChallenge(nullptr);
    // Waits only until the request has been recorded, which is enough to check its fields; the
    // reply is dealt with by the drain further down.
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(MenuStageDetail::kCalcMatch).size() == 1; }));
    const tr::calcMatch::Request sent = world.requests<tr::calcMatch::Request>(200)[0];
    EXPECT_EQ(sent.UserId, testserver::GameWorld::kUserId);
    EXPECT_EQ(sent.TeamId0, data->getUserbase().Id);
    EXPECT_EQ(sent.TeamId1, 102);
    EXPECT_EQ(sent.TeamType0, tr::calcMatch::MatchTeamType::MTT_USER);
    EXPECT_EQ(sent.TeamType1, tr::calcMatch::MatchTeamType::MTT_STORY);
    EXPECT_FALSE(sent.Rouse);
    EXPECT_TRUE(sent.PiecesIDsLocked.empty());
    // The first match has to finish before the limit changes, or its reply could arrive in the
    // middle of the second half.
    drain();
    data->getClubBase().__set_DailyLimit(5);
    // Short of energy too: the attempts come first.
    data->getClubBase().__set_EnergyNeed(250);
    screen = open();
    // All five attempts are used, so the green part of the colour drops to 0 and the challenge
    // opens the extra-attempts popup.
    EXPECT_EQ(labelOf(screen, "todyCount"), "5/5");
    EXPECT_EQ(screen->getControlByName<engine::LabelTTF>("todyCount")->getFontFillColor().g, 0);
    screen->onChallenge(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuRefreshClubCount>());
    drain();
    // Still the one call from the first half: the refused challenge sent nothing.
    EXPECT_EQ(world.callsTo(MenuStageDetail::kCalcMatch).size(), 1u);
}

TEST_F(MenuStageDetailTest, DropsListTheCurrenciesThenTheGoods) {
    ks::ClubBase& club = data->getClubBase();
    club.__set_IsSoftMoneyCard(true);
    club.__set_SoftMoney(30);
    club.__set_Crystal(2);
    club.__set_SkillDrug(1);
    data->setMatchGoods({goods(10), goods(11)});
    MenuStageDetail* screen = open();
    auto* list = screen->getControlByName<QuorvelLib::ZelkHList>("rewardList");
    ASSERT_NE(list, nullptr);
    std::vector<int> ids;
    for (const auto& row : list->getItemContainer()->getItemDatas()) ids.push_back(row->getGUID());
    // The first three ids belong to the currencies, and the last two are positions in the goods
    // list. The goods start again at 0, so an id alone does not identify a row.
    EXPECT_EQ(ids, (std::vector<int>{4, 0, 2, 0, 1}));
    EXPECT_FALSE(campaigntest::shown(screen, "nodeSoftMoney"));
}

TEST_F(MenuStageDetailTest, TheMatchReplyStartsTheMatchAndAppliesOnlyASuccess) {
    struct Row {
        const char* name;
        int result;
        bool userBase;
        bool preview;
        int stars;
        bool goodsInBag;
    } rows[] = {
        {"won with fewer stars", 0, true, true, 3, true},
        {"other result with both records", 5, true, true, 3, false},
        {"other result without the user base", 5, false, false, 3, false},
        {"ended login", -98, true, false, 3, false},
    };
    // The result and the contents are judged separately. A result other than 0 still starts the
    // match when both records are there, and takes over the user base, but gives no goods. An
    // ended login stops everything, even with full records.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Stars, bag and coins are reset for each row, since a row before it may have changed
        // them.
        data->getChaptersNormal()[0].ClubList[1].__set_Stars(3);
        data->getBag().clear();
        data->getUserbase().__set_SoftMoney(500);
        // The reply carries two stars against the three already held, so a weaker win must not
        // lower the record.
        campaign.setMatchReply(playable(row.result, 2));
        // A reply of the envelope alone holds neither the match nor the user base.
        if (!row.userBase) world.scriptResult(MenuStageDetail::kCalcMatch, 5, "busy");
        MenuStageDetail* screen = open();
        screen->onChallenge(nullptr);
        drain();
        frames.step(2);
        EXPECT_EQ(topIs<ferv::ScnPreview>(), row.preview);
        EXPECT_EQ(data->getChaptersNormal()[0].ClubList[1].Stars, row.stars);
        EXPECT_EQ(data->getBag().count(40) == 1, row.goodsInBag);
        // 620 comes from the reply's user base; 500 means that base was not taken over.
        EXPECT_EQ(data->getUserbase().SoftMoney, row.preview ? 620 : 500);
        if (row.preview) {
            EXPECT_EQ(data->getDeltaSoftMoney(), 120);
            EXPECT_EQ(data->getSurpassCount(), 2);
            EXPECT_TRUE(data->getReplayOldStage());
        }
        if (!row.userBase) {
            EXPECT_TRUE(topIs<ferv::MessageBox>());
        }
    }
}

TEST_F(MenuStageDetailTest, SoftMoneyAtTheEndsOfItsTypeGivesAGainHeldAtTheLimits) {
    const struct {
        const char* name;
        int32_t before, after;
        int expected;
    } rows[] = {
        {"from the lowest", INT32_MIN, 620, INT32_MAX},
        {"to the lowest", 620, INT32_MIN, INT32_MIN},
        {"from the lowest to the highest", INT32_MIN, INT32_MAX, INT32_MAX},
    };
    // The gain is after minus before, and these pairs don't fit in 32 bits: 620 - INT32_MIN is
    // 2147484268, above the highest value of 2147483647. Subtracting in 32 bits would overflow, so
    // the difference has to be formed wider and then held at the limits.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        tr::calcMatch::Response reply = playable(0, 3);
        // The extreme is put into the reply's old base, not the client's, which shows that the
        // gain is taken from the reply alone.
        reply.oldUserBase.__set_SoftMoney(row.before);
        reply.UserBase.__set_SoftMoney(row.after);
        campaign.setMatchReply(reply);
        MenuStageDetail* screen = open();
        screen->onChallenge(nullptr);
        drain();
        frames.step(2);
        ASSERT_TRUE(topIs<ferv::ScnPreview>());
        EXPECT_EQ(data->getDeltaSoftMoney(), row.expected);
    }
}

// The packaged layout once laid the sweep buttons over the challenge: a tap
// on the challenge swept instead. Every shown button owns its centre, and a
// real tap on the challenge sends the match.
TEST_F(MenuStageDetailTest, EveryButtonOwnsItsCentreAndATapOnTheChallengeSendsTheMatch) {
    ks::structGlobalVals vals;
    vals.VIPDef.resize(1);
    // Five sweeps and none used make the multi-sweep button visible. Hidden, it would fail the
    // check below and could not be compared with its neighbours.
    vals.VIPDef[0].__set_WipeOutCount(5);
    data->setGlobalVals(vals);
    data->setUserValues({});
    campaign.setMatchReply(playable(0, 3));
    MenuStageDetail* screen = open();
    const char* names[] = {"btnChallenge", "btnWipeOut", "btnWipeOut10", "btnFullWipeOutCount",
                           "btnTeam",      "btnDetail",  "btnBack"};
    std::vector<std::pair<std::string, engine::Rect>> boxes;
    for (const char* name : names) {
        auto* button = screen->getControlByName<QuorvelLib::ZelkSimpleButton>(name);
        ASSERT_NE(button, nullptr) << name;
        ASSERT_TRUE(button->isVisible()) << name;
        const engine::Size& size = button->getContentSize();
        // The buttons may have different parents, so two opposite corners are taken to world space
        // and the boxes compared there. This holds for scaled and moved buttons, not for rotated
        // ones.
        const engine::Vec2 low = button->convertToWorldSpace(engine::Vec2(0.f, 0.f));
        const engine::Vec2 high =
            button->convertToWorldSpace(engine::Vec2(size.width, size.height));
        boxes.emplace_back(name, engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y));
    }
    for (const auto& one : boxes) {
        const engine::Vec2 centre(one.second.getMidX(), one.second.getMidY());
        for (const auto& other : boxes) {
            if (other.first == one.first) continue;
            // Edges may overlap; only the centre has to be free, because that is where a tap on
            // the node goes.
            EXPECT_FALSE(other.second.containsPoint(centre))
                << other.first << " covers the centre of " << one.first;
        }
    }
    testsupport::TouchDriver touch(&frames);
    // Sent as a touch, so the engine decides which button gets it. Calling onChallenge() directly
    // would pass even with another button on top.
    touch.tapNode(screen->getControlByName("btnChallenge"));
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(MenuStageDetail::kCalcMatch).size() == 1; }));
    EXPECT_TRUE(world.callsTo(MenuStageDetail::kWipeOut).empty());
    drain();
}

// A client state that notes the hand-off's steps.
class RecordingState : public ferv::GlobalData {
public:
    // The overrides note the step first and then call the base, so the list follows the order of
    // the calls while the state is still stored and can be read afterwards.
    std::vector<std::string> steps;
    void setCurrentClub0(std::shared_ptr<ferv::AClub> v) override {
        steps.push_back("club0");
        GlobalData::setCurrentClub0(v);
    }
    void setCurrentClub1(std::shared_ptr<ferv::AClub> v) override {
        steps.push_back("club1");
        GlobalData::setCurrentClub1(v);
    }
    void setCurStageStars(int32_t v) override {
        steps.push_back("stars");
        GlobalData::setCurStageStars(v);
    }
    void setGameResult(const ks::GameResult& v) override {
        // The shared initial result must already hold the same first score when the game result is
        // stored. Otherwise "result?" is noted, and the comparison of the steps fails.
        steps.push_back(ferv::GlobalData::s_initResult.Score0 == v.Score0 ? "result" : "result?");
        GlobalData::setGameResult(v);
    }
    void setOldUserbase(const ks::Userbase& v) override {
        steps.push_back("old base");
        GlobalData::setOldUserbase(v);
    }
    void setUserbase(const ks::Userbase& v) override {
        steps.push_back("base");
        GlobalData::setUserbase(v);
    }
    void setReplayMode(bool v) override {
        steps.push_back("replay");
        GlobalData::setReplayMode(v);
    }
    void setReplayGuild(bool v) override {
        steps.push_back("replay guild");
        GlobalData::setReplayGuild(v);
    }
};

TEST_F(MenuStageDetailTest, TheHandOffStoresInItsOrderAndPushesThePreview) {
    // The hand-off pushes the preview, so there has to be a running scene beneath it.
    startFresh(ferv::MenuStage::create());
    RecordingState state;
    tr::calcMatch::Response reply = playable(0, 3);
    reply.MatchResult.InitialHps[1] = 50.0;
    ks::Userteam opponent;
    opponent.__set_Name("them");
    reply.__set_opTeam(opponent);
    ferv::MatchHandOff handOff(reply, state);
    // The four hooks note where the caller's own code runs. Code placed in a hook may rely on the
    // steps before it, so moving a hook can break a caller.
    handOff.afterForm = [&] { state.steps.push_back("form"); };
    handOff.ownUpdates = [&] { state.steps.push_back("own"); };
    handOff.beforeReplayFlags = [&] { state.steps.push_back("delta"); };
    handOff.lastUpdates = [&] { state.steps.push_back("surpass"); };
    ASSERT_TRUE(handOff.run());
    // The old base is stored before the new one, and the "delta" hook runs after both, when a
    // difference can be taken. The replay flags follow, and the last hook closes the run.
    EXPECT_EQ(state.steps, (std::vector<std::string>{"club0", "club1", "stars", "result", "form",
                                                     "own", "old base", "base", "delta", "replay",
                                                     "replay guild", "surpass"}));
    EXPECT_EQ(state.getCurrentClub1()->getTeamData().Name, "them");
    frames.step();
    EXPECT_TRUE(topIs<ferv::ScnPreview>());

    // A reply with nothing set is refused before the first store: run() returns false, and no
    // setter of the state has been called.
    tr::calcMatch::Response empty;
    RecordingState untouched;
    EXPECT_FALSE(ferv::MatchHandOff(empty, untouched).run());
    EXPECT_TRUE(untouched.steps.empty());
}

TEST_F(MenuStageDetailTest, TheTeamDetailBoxOfTheLayoutSlidesThePanelInAndOut) {
    MenuStageDetail* screen = open();
    auto timeline = [&] {
        engine::TimelineManager* manager = screen->getAnimationManager();
        return manager != nullptr ? manager->getRunningSequenceName() : "<none>";
    };
    engine::Node* box = screen->getControlByName("chkTeamDetail");
    ASSERT_NE(box, nullptr);
    // Taps the layout's own box, so this also covers the link from the layout to the handler. The
    // first tap checks the box and the second unchecks it, each starting its own timeline.
    taps.tapNode(box);
    EXPECT_EQ(timeline(), "moveIn");
    taps.tapNode(box);
    EXPECT_EQ(timeline(), "moveOut");
}

TEST_F(MenuStageDetailTest, TheTeamDetailAndDropButtonsOpenWhatTheyShow) {
    std::vector<ks::Goods> drops;
    // Eight drops with ids 10 to 17, so a row at position n holds goods 10 + n.
    for (int id = 10; id < 18; ++id) drops.push_back(goods(id));
    data->setMatchGoods(drops);
    MenuStageDetail* screen = open();
    // The opponent panel slides in and out with its check box.
    QuorvelLib::ZelkCheckBox* box = QuorvelLib::ZelkCheckBox::create();
    // Changes the box without firing its event, so the handler runs just once, through the call on
    // the next line.
    box->setCheckedNoEvent(true);
    screen->onTeamDetail(box);
    auto timeline = [&] {
        engine::TimelineManager* manager = screen->getAnimationManager();
        return manager != nullptr ? manager->getRunningSequenceName() : "<none>";
    };
    EXPECT_EQ(timeline(), "moveIn");
    box->setCheckedNoEvent(false);
    screen->onTeamDetail(box);
    EXPECT_EQ(timeline(), "moveOut");

    // A goods drop opens its detail.
    auto* list = screen->getControlByName<QuorvelLib::ZelkHList>("rewardList");
    ASSERT_NE(list, nullptr);
    const auto& rows = list->getItemContainer()->getItemDatas();
    ASSERT_FALSE(rows.empty());
    // The list binds the cells at its centre only.
    QuorvelLib::ZelkItemDataPtr bound;
    for (const auto& row : rows)
        if (row->getLinkItem() != nullptr && bound == nullptr) bound = row;
    ASSERT_NE(bound, nullptr);
    // With no currencies set the rows are goods only, so the id must be a position from 0 to 7
    // before it is added to 10 below.
    ASSERT_GE(bound->getGUID(), 0);
    ASSERT_LT(bound->getGUID(), 8);
    engine::Node* card = bound->getLinkItem()->getControlByName("card");
    ASSERT_NE(card, nullptr);
    screen->onCardGoods(card, 0);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuGoodsDetail>());
    EXPECT_EQ(data->getCurGoods().Id, 10 + bound->getGUID());

    // The goods detail is on top now, so the next button needs a fresh stage detail, and so does
    // the one after it.
    screen = open();
    // Set to another type first, so the 0 read below shows that the team button resets the
    // formation type and does not just find it so.
    data->setCurFormationType(1);
    screen->onTeam(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuFormation>());
    EXPECT_EQ(data->getCurFormationType(), 0);

    screen = open();
    screen->onDetail(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::ScnGameResultDetail>());
}

}  // namespace
