// Camp screens against the game world: the world's camp answers, a text
// table whose entries show their number and arguments ("T1449",
// "T720(50)"), a competition of three camps with the user in camp 1, the
// overlay's server clock set by hand and a plain screen beneath.
#pragma once

#include <string>
#include <vector>

#include "core/base/MenuCommon.h"
#include "core/base/NotificationScene.h"
#include "core/state/GlobalData.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/util/TextManager.h"
#include "support/GameWorldFixture.h"
#include "tests/screens/modes/CampaignFixture.h"
#include "tests/screens/modes/LadderFixture.h"
#include "tests/support/ScreenMetricsScope.h"
#include "tools/testserver/CampServices.h"

namespace camptest {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

// Noon of a day on the server clock; the daily window runs 10:00 to 22:00.
constexpr int kNow = 1700000000;
// In seconds, the unit of the server clock, so every time in SetUp() is an offset from kNow.
constexpr int kHour = 3600;

// Member count and rank come from the id, not from the score: camp 3 gets 30 members and rank 3.
// In the fixture's list that camp also has the highest score, 90, so rank order and score order
// disagree.
inline kickvale::campInfo::structCampInfo camp(int id, const std::string& name, int score,
                                               int status, const std::string& image) {
    kickvale::campInfo::structCampInfo out;
    out.__set_CampId(id);
    out.__set_CampName(name);
    out.__set_CampScore(score);
    out.__set_CampStatus(status);
    out.__set_CampImage(image);
    out.__set_CampMemberCount(id * 10);
    out.__set_CampRank(id);
    return out;
}

// The name follows from the id, so member(7, 2, 40) is "u7" in camp 2 with 40 points.
inline kickvale::campUserInfo::structCampUserInfo member(int userId, int campId, int score) {
    kickvale::campUserInfo::structCampUserInfo out;
    out.__set_UserId(userId);
    out.__set_Name("u" + std::to_string(userId));
    out.__set_CampId(campId);
    out.__set_Score(score);
    return out;
}

class CampFixture : public testsupport::GameWorldFixture {
protected:
    // Fills the records first and calls store() last, since store() is what hands them to the
    // client and the world. The leaderboard stays empty here; a case that needs one fills board
    // and calls store() itself.
    void SetUp() override {
        GameWorldFixture::SetUp();
        // Lists bind the rows within a screen's width of their centre.
        QuorvelLib::ScreenMetrics::s_deviceWidth = 480.f;
        loadCampTexts();
        data = ferv::GlobalData::sharedGlobalData();
        // The client's user must carry the id the world uses, or the two sides would speak of
        // different users.
        data->getUserbase().__set_Id(testserver::GameWorld::kUserId);
        data->getUserbase().__set_Name("me");
        data->getUserbase().__set_HardMoney(1000);
        data->getUserbase().__set_VIP(1);
        // GlobalData is shared by the whole process, so a bag filled by an earlier case would
        // still be there.
        data->getBag().clear();
        setNow(kNow);
        info.__set_Name("Spring");
        // Each map key repeats the CampId of its record; keep the two equal when adding a camp.
        // The user's camp 1 has the lowest score, 50 against 80 and 90.
        info.__set_userCampInfoList({{1, camp(1, "Red", 50, 0, "a.png")},
                                     {2, camp(2, "Blue", 80, 0, "b")},
                                     {3, camp(3, "Green", 90, 1, "c")}});
        info.__set_StartTime(kNow - 10 * 24 * kHour);
        info.__set_EndTime(kNow + 10 * 24 * kHour);
        // The window opened two hours ago and closes in ten, and the next one opens 24 hours after
        // this one did. A case reaches the closed half by moving the clock, for example to kNow +
        // 11 * kHour.
        info.__set_DailyStartTime(kNow - 2 * kHour);
        info.__set_DailyEndTime(kNow + 10 * kHour);
        info.__set_NextDailyStartTime(kNow + 22 * kHour);
        mine.__set_CampId(1);
        // 17 points short of the 50 set below as the minimum for rewards.
        mine.__set_Score(33);
        mine.__set_RouseCost(20);
        mine.__set_ClearCDCost(15);
        mine.__set_MinScoreToGetRewards(50);
        // Key 1 matches the VIP level given to the user above, so the lookup finds an entry.
        mine.__set_VIPClearCDDiscountMap({{1, 0.8}});
        store();
    }
    // Empties the camp state in the shared GlobalData so that it can't leak into the next case.
    // User fields, bag and texts are left as they are.
    void TearDown() override {
        GameWorldFixture::TearDown();
        data->setCampInfo(tr::getCampInfos::Response());
        data->setMyCamp(tr::userCamp::Response());
        data->setCampLeadboard(tr::getCampLeaderBoard::Response());
        data->setCampRewardCount(0.f);
        data->setGlobalVals(ks::structGlobalVals());
        data->setCurGameMode(ks::MatchMode::MODE_NORMAL);
    }

    static void loadCampTexts() {
        QuorvelLib::Texts texts;
        texts.m_lang2Id["CN"] = 0;
        // Gives ids 1 to 1599 a plain text first; the assignments after it overwrite those that
        // take arguments, so the order matters.
        for (int id = 1; id < 1600; ++id)
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        for (int id : {270, 362, 720, 1243, 1447, 1448})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + "(%d)"};
        // Called with 3 and 4 this reads "T361(3,4)", so one string comparison checks both the id
        // and the arguments.
        texts.m_id2String[361].m_langString = {"T361(%d,%d)"};
        texts.m_id2String[691].m_langString = {"T691(%s)"};
        texts.m_id2String[1546].m_langString = {"T1546(%.1f)"};
        QuorvelLib::TextManager* manager = QuorvelLib::TextManager::sharedTextManager();
        manager->setTexts(texts);
        manager->setLanguage("CN");
    }

    // Moves the clock alone; the times in info stay relative to kNow, which lets a case step into
    // or out of the daily window.
    void setNow(int seconds) { overlay->setServerTime(static_cast<double>(seconds)); }

    // The records in the client state and in the world's answers.
    void store() {
        // Client and world get the same records, so a reply doesn't change what the screen already
        // read. Call again after editing info, mine or board.
        data->setCampInfo(info);
        data->setMyCamp(mine);
        data->setCampLeadboard(board);
        camps.setCampInfos(info);
        camps.setUserCamp(mine);
        camps.setLeaderboard(board);
    }

    // Runs a plain screen, pushes the screen over it and lets it enter.
    template <class T>
    T* open() {
        laddertest::Beneath* beneath = laddertest::Beneath::make();
        // The first case finds an empty stack and starts the director; later cases replace the
        // scenes left behind. The forced transition covers a case that ended with a push the
        // engine had not taken on yet.
        if (QuorvelLib::Director::getSceneStack().empty()) {
            QuorvelLib::Director::runWithScene(beneath);
        } else {
            QuorvelLib::Director::s_forceTransition = true;
            QuorvelLib::Director::popAllAndRunWithScene(beneath);
        }
        // Lets the plain screen become the running one before another is pushed over it.
        frames.step();
        T* screen = push(T::create());
        // Handles the replies to what the screen asked for on entering, then two frames let it
        // show them.
        drain();
        frames.step(2);
        return screen;
    }

    ferv::GlobalData* data = nullptr;
    tr::getCampInfos::Response info;
    tr::userCamp::Response mine;
    tr::getCampLeaderBoard::Response board;
    // Built on the inherited world, which exists by then because base classes are constructed
    // before members.
    testserver::CampServices camps{world};

private:
    // Constructed before SetUp() changes the static device width and destroyed after TearDown().
    testsupport::ScreenMetricsScope metrics_;
};

}  // namespace camptest
