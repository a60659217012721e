// The intro's hot-fix package and update-pack steps against the game world
// and the loopback download server: the two queries, the download and the
// check of a signed hot-fix package, its script, the decision to open the
// update screen and the hold before the login routing.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/state/GlobalData.h"
#include "getUpdatePacks_types.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/script/ScriptState.h"
#include "screens/account/MenuAppUpdate.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/UpdatePackage.h"
#include "support/GameWorldFixture.h"
#include "support/LogCapture.h"
#include "support/PackSigner.h"
#include "support/TempDir.h"
#include "support/ZipFixture.h"
#include "tools/testserver/DownloadServer.h"
#include "tools/testserver/IntroServices.h"
#include "tools/testserver/UpdatePackServices.h"
#include "tools/testserver/UpkeepServices.h"

namespace {

namespace up = kickvale::transport::getUpdatePacks;
using ferv::MenuIntro;
using ferv::UpdatePackage;
using testserver::UpdatePackServices;

// Counts the calls a fix script makes to noteFix(). It sits at namespace scope because noteFix()
// is a plain Lua C function with no fixture to write to, so the count carries over between runs
// until a test resets it.
int s_fixRuns = 0;
int noteFix(lua_State*) {
    ++s_fixRuns;
    // Zero tells Lua that the function leaves no results on its stack.
    return 0;
}

// The intro with the states it entered and the running time at each.
class UpdatesProbe : public MenuIntro {
public:
    // Both flags are set before doinit(), so whatever it does already sees them as false. A failed
    // doinit() gives null, which run() reports.
    static UpdatesProbe* make() {
        UpdatesProbe* screen = initScreenNoInit(new UpdatesProbe());
        screen->setFirstLunch(false);
        screen->setFromLogout(false);
        return screen->doinit() != nullptr ? screen : nullptr;
    }
    // The base class registers its solvers first, then noteState() is registered for the enter
    // phase of the listed states. A state outside that list never shows up in states, even if the
    // intro passes through it.
    void registerStateSolvers() override {
        MenuIntro::registerStateSolvers();
        for (int s : {40, 41, 60, 61, 70, 71, 80})
            registerStateSolver(s, kPhaseEnter, &UpdatesProbe::noteState);
    }
    void noteState() {
        states.push_back(getState());
        if (getState() == ILF_VRX_LOGIN) routedAt = getRunningTime();
    }
    std::vector<int> states;
    // Stays negative until ILF_VRX_LOGIN is entered, so a run that never gets there fails the
    // lower bound on the time instead of slipping through.
    float routedAt = -1.f;

protected:
    UpdatesProbe() = default;
};

// The tests work through statics and the shared GlobalData, which outlive a single test, so
// SetUp() gives them known values and TearDown() resets them. run() may be called repeatedly in
// one test: each call makes a new probe, so states and routedAt start over while the servers'
// records keep growing.
class MenuIntroUpdatesTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        // From here on packages signed by the fixture's signer pass the check, and those of
        // another PackSigner fail it.
        UpdatePackage::setTrustedKeyForTesting(signer.publicKey());
        // 77 is older than the 500 that signedZip() signs with, so a good package counts as newer.
        // A test that still finds 77 afterwards knows that the package was not taken.
        data()->getConfig().__set_HotFixTime(77);
        s_fixRuns = 0;
    }
    void TearDown() override {
        // Pending work is drained before the globals are replaced, as a late reply could otherwise
        // write into the fresh values.
        drain();
        MenuIntro::s_initialDataLoaded = false;
        resetStack();
        UpdatePackage::setTrustedKeyForTesting("");
        data()->setConfig(kickvale::structs::config());
        data()->setUpdatePacks({});
        data()->setIsVersionUpdate(false);
        GameWorldFixture::TearDown();
    }
    static ferv::GlobalData* data() { return ferv::GlobalData::sharedGlobalData(); }

    UpdatesProbe* run() {
        intro = UpdatesProbe::make();
        EXPECT_NE(intro, nullptr);
        ferv::GlobalData::sharedGlobalData()->setAccountSystem(
            kickvale::transport::getAccountUserList::AccountSystem());
        QuorvelLib::ScriptEngine* engine = QuorvelLib::ScriptEngine::sharedScriptEngine();
        // The function goes into each of the engine's states before the intro starts, because a
        // fix script calling noteFix() needs to find it in whichever state it runs in.
        for (int i = 0; i < QuorvelLib::ScriptEngine::kStateCount; ++i)
            engine->getScriptState(i)->registerFunction("noteFix", &noteFix);
        return start(intro);
    }
    // Tests for equality at each check, so the target should be a state the intro stays in, such
    // as the waiting ones; a state passed between two checks would be missed. False means that
    // pumpUntil() gave up.
    bool reaches(int state) {
        return pumpUntil([&] { return intro->getState() == state; });
    }
    // Overwrites p.zip and signs its bytes with time 500. The unsigned zip stays in scratch after
    // the call, so a test can read it again and sign it with another signer.
    std::string signedZip(const testsupport::ZipEntries& entries) {
        const std::string path = scratch / "p.zip";
        testsupport::makeZip(path, entries);
        return signer.signHotFix(testsupport::readText(path), 500);
    }
    // The one hot-fix package the server offers, served by the download server.
    void offerHotFix(const std::string& bytes, int32_t size, int32_t time = 500) {
        downloads.addFile("/hfp.zip", bytes);
        updatePacks.setHotFixPacks(
            {UpdatePackServices::pack(0, downloads.urlFor("/hfp.zip"), size, time)});
    }

    testsupport::PackSigner signer;
    testsupport::TempDir scratch;
    testserver::DownloadServer downloads;
    testserver::IntroServices introServices{world};
    testserver::UpkeepServices upkeep{world};
    UpdatePackServices updatePacks{world};
    UpdatesProbe* intro = nullptr;
};

// With no pack or with two, the intro does not pick one: it downloads nothing, yet still passes
// through the recorded states in order and sends its second query.
TEST_F(MenuIntroUpdatesTest, HotFixAnswerWithoutExactlyOnePackGoesStraightToTheUpdateQuery) {
    for (size_t count : {0u, 2u}) {
        SCOPED_TRACE(count);
        std::vector<up::structPackInfo> packs;
        for (size_t i = 0; i < count; ++i)
            packs.push_back(
                UpdatePackServices::pack(static_cast<int32_t>(i), downloads.urlFor("/x.zip"), 100));
        updatePacks.setHotFixPacks(packs);
        // The world keeps the requests of both cases, so each case reads from its own mark. After
        // the two queries of the first case the mark is 2, and the second case looks at asked[2]
        // and asked[3].
        const size_t before = world.callsTo(5000).size();
        // A finished run leaves this flag true, so it has to be cleared for the next run to go
        // through the queries again.
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        run();
        ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
        EXPECT_EQ(intro->states, (std::vector<int>{40, 41, 60, 61, 70, 71, 80}));
        EXPECT_TRUE(downloads.transfers().empty());
        const std::vector<up::Request> asked = world.requests<up::Request>(5000);
        ASSERT_EQ(asked.size() - before, 2u);
        const up::Request& hotFix = asked[before];
        EXPECT_EQ(hotFix.Platform, 255);
        EXPECT_EQ(hotFix.UserId, -1);
        EXPECT_EQ(hotFix.ClientPackId, 0);
        EXPECT_TRUE(hotFix.HotFix);
        // The 77 from SetUp() shows that the time comes from the config.
        EXPECT_EQ(hotFix.LastHotFixTime, 77);
        const up::Request& update = asked[before + 1];
        EXPECT_EQ(update.Platform, 1);
        EXPECT_FALSE(update.HotFix);
        // The config still holds 77, but the update query does not send it.
        EXPECT_EQ(update.LastHotFixTime, 0);
        drain();
        resetStack();
    }
}

// The time is checked twice. An offer of 500 or 100 against the stored 500 is not newer and is
// dropped before any download. An offer of 600 passes that check and is fetched, but the signature
// says 500, so the package is refused then.
TEST_F(MenuIntroUpdatesTest, ReplayedOrOlderHotFixIsRefusedWithNothingChanged) {
    const std::string datas = UpdatePackage::datasFolder();
    struct Case {
        const char* name;
        int32_t signedTime;
        int32_t offeredTime;
        bool fetched;
    } cases[] = {
        {"the hot-fix already taken, again", 500, 500, false},
        {"an older hot-fix", 100, 100, false},
        {"the taken hot-fix offered as a newer one", 500, 600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_fixRuns = 0;
        data()->getConfig().__set_HotFixTime(500);
        const std::string path = scratch / "p.zip";
        testsupport::makeZip(path, {{"res/fix.script", "noteFix()"}, {"res/data.txt", "again"}});
        const std::string package = signer.signHotFix(testsupport::readText(path), c.signedTime);
        offerHotFix(package, static_cast<int32_t>(package.size()), c.offeredTime);
        const size_t before = downloads.transfers().size();
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        // Made anew for each case, so the count below covers this run's lines alone.
        testsupport::LogCapture log;
        run();
        ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
        EXPECT_EQ(downloads.transfers().size() - before, c.fetched ? 1u : 0u);
        EXPECT_EQ(log.count(c.fetched ? "signed as hot-fix of time 500" : "is not fetched"), 1u);
        EXPECT_EQ(s_fixRuns, 0) << "its script does not run twice";
        EXPECT_EQ(data()->getConfig().HotFixTime, 500) << "the time never goes back";
        EXPECT_FALSE(testsupport::exists(datas + "/res/data.txt"));
        EXPECT_FALSE(testsupport::exists(datas + "/hfp.zip"));
        drain();
        resetStack();
    }
}

TEST_F(MenuIntroUpdatesTest, OnePackIsDownloadedInTheBackgroundUnderItsNameKey) {
    const std::string package = signedZip({{"res/data.txt", "fixed"}});
    offerHotFix(package, static_cast<int32_t>(package.size()));
    testserver::DownloadBehaviour slow;
    // Sixteen bytes every 20 ms stretch the transfer, so the checks below run while it is still
    // going. A package of 320 bytes, for example, would need 20 such steps, about 400 ms.
    slow.trickleBytes = 16;
    slow.trickleDelayMs = 20;
    downloads.setBehaviour("/hfp.zip", slow);
    run();
    ASSERT_TRUE(pumpUntil([&] { return !downloads.transfers().empty(); }));
    // The key is made of the word "download" and the target path. The screen keeps it under
    // "hotfixname", and the HTTP manager knows the running download by the same key.
    const std::string nameKey = "download " + UpdatePackage::datasFolder() + "/hfp.zip";
    EXPECT_EQ(intro->getStringValues()["hotfixname"], nameKey);
    EXPECT_EQ(intro->getState(), MenuIntro::ILF_GET_HOTFIXPACKAGE_WAITING);
    EXPECT_TRUE(intro->getLockedRequests().empty()) << "the download shows no hint";
    EXPECT_TRUE(QuorvelLib::HttpManager::sharedHttpManager()->checkExists(nameKey));
    ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
    EXPECT_EQ(downloads.transfers().size(), 1u);
    EXPECT_EQ(testsupport::readText(UpdatePackage::datasFolder() + "/res/data.txt"), "fixed");
    EXPECT_EQ(data()->getConfig().HotFixTime, 500);
}

TEST_F(MenuIntroUpdatesTest, HotFixPackageIsCheckedBeforeItsScriptRunsOnce) {
    const std::string datas = UpdatePackage::datasFolder();
    const std::string withScript =
        signedZip({{"res/fix.script", "noteFix()"}, {"res/data.txt", "a"}});
    const std::string withoutScript = signedZip({{"res/data.txt", "b"}});
    testsupport::PackSigner stranger;
    // p.zip now holds the entries of withoutScript, the last zip written. The forged package
    // therefore has valid contents and the right size, and its signer is the one thing wrong with
    // it.
    const std::string forged = stranger.signHotFix(testsupport::readText(scratch / "p.zip"), 500);
    struct Case {
        const char* name;
        std::string bytes;
        long long size;
        // Puts a fix.script in the folder beforehand, as if left by an earlier package. A new
        // package without a script must not cause the old one to run.
        bool oldScript;
        int runs;
        int32_t hotFixTime;
    } cases[] = {
        {"wrong size", withScript, static_cast<long long>(withScript.size()) + 3, false, 0, 77},
        {"bad signature", forged, static_cast<long long>(forged.size()), false, 0, 77},
        {"good with script", withScript, static_cast<long long>(withScript.size()), false, 1, 500},
        {"good without script, an old script present", withoutScript,
         static_cast<long long>(withoutScript.size()), true, 0, 500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        s_fixRuns = 0;
        data()->getConfig().__set_HotFixTime(77);
        if (c.oldScript) testsupport::writeText(datas + "/res/fix.script", "noteFix()");
        offerHotFix(c.bytes, static_cast<int32_t>(c.size));
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        run();
        ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
        EXPECT_EQ(s_fixRuns, c.runs);
        EXPECT_EQ(data()->getConfig().HotFixTime, c.hotFixTime);
        EXPECT_FALSE(testsupport::exists(datas + "/hfp.zip"));
        EXPECT_FALSE(testsupport::exists(datas + "/hfp.zip.tmp"));
        // 77 marks the refused cases, where nothing may have been unpacked either.
        if (c.hotFixTime == 77) {
            EXPECT_FALSE(testsupport::exists(datas + "/res/data.txt"));
        }
        drain();
        resetStack();
        // The next start without a new package runs no script at all.
        updatePacks.setHotFixPacks({});
        s_fixRuns = 0;
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        run();
        ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
        EXPECT_EQ(s_fixRuns, 0);
        drain();
        resetStack();
        // Later cases expect these files to be absent unless they bring them. In the refused cases
        // there may be nothing to remove, and the failure of std::remove() is ignored.
        std::remove((datas + "/res/fix.script").c_str());
        std::remove((datas + "/res/data.txt").c_str());
    }
}

// The screen opens when the list is not empty and either the version is new or some id is above
// the current one. With current 3, {2, 5} opens because of 5, {2, 3} does not, and {1} opens
// through the new version alone. An empty list never opens it.
TEST_F(MenuIntroUpdatesTest, UpdateScreenOpensForANewerPackOrANewVersionWithPacks) {
    const struct {
        const char* name;
        bool versionUpdate;
        std::vector<int32_t> ids;
        int32_t current;
        bool opens;
    } cases[] = {
        {"new version, old packs", true, {1}, 3, true},   {"newer pack", false, {2, 5}, 3, true},
        {"nothing newer", false, {2, 3}, 3, false},       {"empty list", false, {}, -1, false},
        {"empty list, new version", true, {}, -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<up::structPackInfo> packs;
        for (int32_t id : c.ids)
            packs.push_back(UpdatePackServices::pack(id, downloads.urlFor("/u.zip"), 100));
        updatePacks.setUpdatePacks(packs, c.versionUpdate);
        data()->getConfig().__set_CurrentUpdatePackId(c.current);
        MenuIntro::s_initialDataLoaded = false;
        overlay->setCheckHostDone(false);
        run();
        ASSERT_TRUE(reaches(MenuIntro::ILF_DO_UPDATEPACK_WAITING));
        // One more frame lets an opened screen come to the top, and gives a wrongly opened one the
        // chance to show in the cases that expect none.
        frames.step();
        EXPECT_EQ(topIs<ferv::MenuAppUpdate>(), c.opens);
        // The answer is stored in GlobalData whether or not the screen opens.
        EXPECT_EQ(data()->getUpdatePacks().size(), c.ids.size());
        EXPECT_EQ(data()->getIsVersionUpdate(), c.versionUpdate);
        drain();
        resetStack();
    }
}

// The running time has to count from the intro's last entry, after the update screen is popped. If
// it counted from the first entry, the 300 frames spent on that screen would already use up the
// hold and push routedAt past the upper bound.
TEST_F(MenuIntroUpdatesTest, LoginRoutingWaitsTwoSecondsAfterTheIntroLastEntered) {
    updatePacks.setUpdatePacks({UpdatePackServices::pack(4, downloads.urlFor("/u.zip"), 100)});
    run();
    ASSERT_TRUE(reaches(MenuIntro::ILF_DO_UPDATEPACK_WAITING));
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuAppUpdate>(); }));
    // A long stay on the update screen does not count.
    frames.step(300);
    EXPECT_EQ(intro->getState(), MenuIntro::ILF_DO_UPDATEPACK_WAITING);
    QuorvelLib::Director::s_forceTransition = true;
    QuorvelLib::Director::popScene();
    ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
    EXPECT_TRUE(MenuIntro::s_initialDataLoaded);
    EXPECT_GT(intro->routedAt, MenuIntro::kUpdateHoldSeconds);
    EXPECT_LT(intro->routedAt, MenuIntro::kUpdateHoldSeconds + 0.1f);
}

// No packs are offered here, so neither a download nor the update screen takes up time, and the
// hold alone must delay the routing.
TEST_F(MenuIntroUpdatesTest, InstantRepliesStillHoldTheRoutingForTwoSeconds) {
    run();
    ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
    EXPECT_GT(intro->routedAt, MenuIntro::kUpdateHoldSeconds);
}

}  // namespace
