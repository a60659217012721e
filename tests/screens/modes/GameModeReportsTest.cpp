// What the campaign screens tell the tutorial and the analytics: the flags a
// step waits for ("HasSelectChapter", "HasSelectStage", "HasStartMatch") and
// the story events with the stage missions, one row per user action.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "calcMatch_types.h"
#include "match/AClub.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "screens/modes/MenuChapter.h"
#include "screens/modes/MenuStage.h"
#include "screens/modes/MenuStageDetail.h"
#include "support/LogCapture.h"
#include "tests/screens/modes/CampaignFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::chapter;
using QuorvelLib::ZelkTutorial;

// A shown tutorial step that only keeps the flags the screens set.
constexpr int kProbeStep = 987654;

// Keeps one tutorial of the test's own in the active map, so a flag that a screen sets can be read
// back from it. The helpers each perform one user action on real screens, and the table in the
// test runs them one after another.
class GameModeReportsTest : public campaigntest::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        probe = ZelkTutorial::create();
        // The retain pairs with the release in TearDown, so the pointer stays valid however many
        // frames the screens run in between.
        probe->retain();
        probe->setTutorialId(kProbeStep);
        ZelkTutorial::s_activeTutorials[kProbeStep] = probe;
    }
    void TearDown() override {
        // The map is static and outlives the fixture, so the entry goes before the reference is
        // given up; otherwise the next test would find a stale tutorial under kProbeStep.
        ZelkTutorial::s_activeTutorials.erase(kProbeStep);
        probe->release();
        CampaignFixture::TearDown();
    }

    // Lists the flags whose value is exactly 1, so the -1 written before each row counts as not
    // set. The order is that of the name list, not the order in which the screens set them.
    std::vector<std::string> flags() const {
        std::vector<std::string> out;
        for (const char* name : {"HasSelectChapter", "HasSelectStage", "HasStartMatch"})
            if (probe->getTTParam(name) == 1) out.push_back(name);
        return out;
    }
    // Keeps event and mission lines in log order. rfind with position 0 can match at the start of
    // the line and nowhere else, so it is a "starts with" test.
    static std::vector<std::string> reports(const testsupport::LogCapture& log) {
        std::vector<std::string> out;
        for (const std::string& line : log.lines())
            if (line.rfind("analytics: event", 0) == 0 || line.rfind("analytics: mission", 0) == 0)
                out.push_back(line);
        return out;
    }

    // Chapters 1 to 3 of three stages; the user is at stage 103 unless told.
    void campaignAt(int nextStage) {
        data->setChaptersNormal({chapter(0, {3, 3, 0}), chapter(1, {0, 0, 0}),
                                 chapter(2, {0, 0, 0})});
        // With 103 here, stage index 1 of the first chapter is already cleared and index 2 is the
        // next one, which is what the rows of the table rely on.
        data->getUserbase().__set_LastNormalId(static_cast<int16_t>(nextStage));
    }
    // An ASSERT returns from this helper alone, and the caller goes on. The button is checked
    // first because the handler is given its inner control.
    void chooseChapter() {
        startFresh(ferv::MenuStage::create());
        ferv::MenuChapter* map = push(ferv::MenuChapter::create());
        QuorvelLib::Actor* button = map->chapterButtonOf(0);
        ASSERT_NE(button, nullptr);
        map->onChapter(button->getControlByName("chBtn"), 0);
    }
    void chooseStage() {
        ks::Userteam team;
        team.__set_Name("server name");
        // The answer for stage 102 has to be in place before the tap, since the detail screen
        // appears once the request has been served.
        campaign.setStage(102, team, ks::ClubBase(), {});
        data->setCurChapter(0);
        ferv::MenuStage* screen = startFresh(ferv::MenuStage::create());
        screen->onStage(screen->buttonOf(102)->getControlByName("curStageBtn"), 0);
        ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuStageDetail>(); }));
    }
    // Plays one stage of chapter 0 and returns once the match call has reached the world; the
    // caller still has to drain the reply. Energy of 100 covers the 6 needed, and a DailyLimit of
    // 0 must not block the match even though DailyCount is 5.
    void playStage(int stageIndex, int score0, int score1) {
        data->setCurChapter(0);
        data->setCurStage(stageIndex);
        data->getUserbase().__set_Energy(100);
        data->setCurrentClub1(std::make_shared<ferv::AClub>(ks::Userteam()));
        ks::ClubBase club;
        club.__set_EnergyNeed(6);
        club.__set_DailyLimit(0);
        club.__set_DailyCount(5);
        data->setClubBase(club);
        tr::calcMatch::Response reply;
        ks::GameResult match;
        match.__set_Score0(static_cast<int16_t>(score0));
        match.__set_Score1(static_cast<int16_t>(score1));
        reply.__set_MatchResult(match);
        ks::Userbase after = data->getUserbase();
        reply.__set_oldUserBase(after);
        reply.__set_UserBase(after);
        // A reader takes a record as present from its __isset flag, so the flags are raised
        // explicitly along with the values.
        reply.__isset.MatchResult = true;
        reply.__isset.UserBase = true;
        campaign.setMatchReply(reply);
        startFresh(ferv::MenuStage::create());
        frames.step();
        ferv::MenuStageDetail* screen = push(ferv::MenuStageDetail::create());
        // The world also holds the calls of earlier rows, so the wait is for one call more than
        // before, not for a first call.
        const size_t before = world.callsTo(ferv::MenuStageDetail::kCalcMatch).size();
        screen->onChallenge(nullptr);
        ASSERT_TRUE(pumpUntil([&] {
            return world.callsTo(ferv::MenuStageDetail::kCalcMatch).size() > before;
        }));
    }

    ZelkTutorial* probe = nullptr;
};

// A replay of a cleared stage sends two events. The next stage adds a mission that is begun and
// then completed or failed: 2 to 1 completes it, 0 to 1 fails it.
TEST_F(GameModeReportsTest, EachActionSetsItsFlagAndSendsItsReports) {
    const std::string story = "analytics: event STORY_CHALLENGE_COUNT";
    struct Row {
        const char* name;
        int nextStage;
        std::function<void()> act;
        std::vector<std::string> flags;
        // Beginnings of the report lines, in order.
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {"a chapter chosen", 103, [this] { chooseChapter(); },
         {"HasSelectChapter"}, {}},
        {"a stage chosen", 103, [this] { chooseStage(); },
         {"HasSelectStage"}, {}},
        {"a cleared stage played again", 103,
         [this] { playStage(1, 2, 1); },
         {"HasStartMatch"},
         {"analytics: event PLAY_STORY_MODE", story}},
        {"the next stage won", 103, [this] { playStage(2, 2, 1); },
         {"HasStartMatch"},
         {"analytics: event PLAY_STORY_MODE", story, "analytics: mission begun ",
          "analytics: mission completed "}},
        {"the next stage lost", 103, [this] { playStage(2, 0, 1); },
         {"HasStartMatch"},
         {"analytics: event PLAY_STORY_MODE", story, "analytics: mission begun ",
          "analytics: mission failed "}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        campaignAt(row.nextStage);
        // The rows share one probe, so the flags set by the row before must be wiped or they would
        // be counted again.
        probe->setTTParam("HasSelectChapter", -1);
        probe->setTTParam("HasSelectStage", -1);
        probe->setTTParam("HasStartMatch", -1);
        // Capturing starts after the row's setup and ends after the drain, so the log holds what
        // this action and its replies wrote.
        testsupport::LogCapture log;
        row.act();
        drain();
        EXPECT_EQ(flags(), row.flags);
        const std::vector<std::string> sent = reports(log);
        // The sizes must agree before the loop, which indexes both lists with the same i.
        ASSERT_EQ(sent.size(), row.reports.size());
        for (size_t i = 0; i < sent.size(); ++i)
            EXPECT_EQ(sent[i].rfind(row.reports[i], 0), 0u) << sent[i];
        // Rows with more than two reports are those with a mission, so sent[2] is its "begun"
        // line. Chapter index 0 and stage index 2 from playStage give "_C-0_L-2".
        if (row.reports.size() > 2) {
            // The mission is the mode, the chapter and the stage.
            EXPECT_NE(sent[2].find("_C-0_L-2"), std::string::npos) << sent[2];
        }
    }
}

}  // namespace
