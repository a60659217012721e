// The screen opener of the screen base, the state's interface to the screens
// above it, and what the game installs into both when it starts.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/ClientStateFixture.h"
#include "core/base/OverlayMatch.h"
#include "core/base/ScreenOpener.h"
#include "core/state/GlobalData.h"
#include "core/state/StateScreens.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"
#include "support/LogCapture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::ScreenOpener;

// A screen of the test's own, noting what it was made with.
class NoteScreen : public QuorvelLib::Scene {
public:
    // The note is set after initScreen has returned, so code that runs while the screen
    // initialises still sees an empty note. A failed initialisation gives null, which is passed on
    // untouched.
    static NoteScreen* make(const std::string& note) {
        auto* screen = initScreen(new NoteScreen());
        if (screen != nullptr) screen->note = note;
        return screen;
    }
    std::string note;
};

class ScreenOpenerTest : public coretest::ClientStateFixture {};

TEST_F(ScreenOpenerTest, AnUnknownNameIsLoggedAndOpensNothing) {
    // Made before the first call, because the count at the end has to cover all five attempts.
    testsupport::LogCapture log;
    EXPECT_EQ(ScreenOpener::create("NoSuchScreen"), nullptr);
    EXPECT_EQ((ScreenOpener::create<int>("NoSuchScreen", 3)), nullptr);
    EXPECT_FALSE(ScreenOpener::push("NoSuchScreen"));
    EXPECT_FALSE(ScreenOpener::replace("NoSuchScreen"));
    // Asking for an unknown kind also logs, although it opens nothing. The test relies on this
    // when it counts the lines.
    EXPECT_FALSE(ScreenOpener::isA("NoSuchScreen", NoteScreen::make("")));
    EXPECT_TRUE(QuorvelLib::Director::getSceneStack().empty());
    // One line for each attempt: two creates, one push, one replace and one isA make 5. The create
    // with an int counts like the plain one.
    EXPECT_EQ(log.count("no screen NoSuchScreen is registered"), 5u);
}

TEST_F(ScreenOpenerTest, ANameIsRegisteredOncePerListOfArgumentTypes) {
    ScreenOpener::add<>("TestNoteScreen", [] { return NoteScreen::make("plain"); });
    // The same name gets a second maker here without losing the first, because the list of
    // argument types is part of the key. A caller has to name the same types, as the create below
    // does with const std::string& and int.
    ScreenOpener::add<const std::string&, int>(
        "TestNoteScreen",
        [](const std::string& text, int n) { return NoteScreen::make(text + std::to_string(n)); });
    auto* plain = dynamic_cast<NoteScreen*>(ScreenOpener::create("TestNoteScreen"));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->note, "plain");
    // The literal becomes a std::string for the maker, which appends the number: "row" and 4 give
    // "row4".
    auto* given = dynamic_cast<NoteScreen*>(
        ScreenOpener::create<const std::string&, int>("TestNoteScreen", "row", 4));
    ASSERT_NE(given, nullptr);
    EXPECT_EQ(given->note, "row4");
    // Not registered with one bool.
    testsupport::LogCapture log;
    // A known name with a list of types nobody added is treated like an unknown name: null and one
    // log line.
    EXPECT_EQ(ScreenOpener::create<bool>("TestNoteScreen", true), nullptr);
    EXPECT_EQ(log.count("no screen TestNoteScreen"), 1u);
}

TEST_F(ScreenOpenerTest, PushAndReplacePutTheMadeScreenOnTheStack) {
    // When the tests share a process, the test above has already added a maker under this name and
    // the same empty list. Expecting "pushed" therefore also needs the later add to win.
    ScreenOpener::add<>("TestNoteScreen", [] { return NoteScreen::make("pushed"); });
    ScreenOpener::add<>("TestFailingScreen", []() -> QuorvelLib::Scene* { return nullptr; });
    ASSERT_TRUE(ScreenOpener::push("TestNoteScreen"));
    ASSERT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
    EXPECT_EQ(dynamic_cast<NoteScreen*>(QuorvelLib::Director::getSceneStack().back())->note,
              "pushed");
    // A maker that is registered but returns null makes both calls answer false. Replace must not
    // take the old top off first, so the size stays 1.
    EXPECT_FALSE(ScreenOpener::push("TestFailingScreen"));
    EXPECT_FALSE(ScreenOpener::replace("TestFailingScreen"));
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
}

TEST_F(ScreenOpenerTest, KindsTellTheScreenClass) {
    ScreenOpener::addKind("TestNoteScreen", [](const QuorvelLib::Scene* scene) {
        return dynamic_cast<const NoteScreen*>(scene) != nullptr;
    });
    EXPECT_TRUE(ScreenOpener::isA("TestNoteScreen", NoteScreen::make("")));
    EXPECT_FALSE(ScreenOpener::isA("TestNoteScreen", QuorvelLib::Scene::create()));
    // A null scene is of no kind. The registered check would answer the same, since dynamic_cast
    // of a null pointer gives null.
    EXPECT_FALSE(ScreenOpener::isA("TestNoteScreen", nullptr));
}

// Linking the game is enough: its registrations run when the program starts.
TEST_F(ScreenOpenerTest, TheGameRegistersWhatTheLayersBelowOpen) {
    testsupport::LogCapture log;
    // isA answers false both for a screen of another class and for a kind nobody registered. Only
    // the second case logs, so the zero count below is what proves that both kinds are known.
    for (const char* kind : {"MenuMain", "MenuLoginFlow"})
        EXPECT_FALSE(ScreenOpener::isA(kind, NoteScreen::make(""))) << kind;
    EXPECT_EQ(log.count("is registered"), 0u);
    EXPECT_NE(ferv::StateScreens::installed(), nullptr);
    EXPECT_NE(ferv::OverlayMatch::installed(), nullptr);
}

// The state with nothing above it: each rule that would open a screen logs
// and does nothing else.
class StateAloneTest : public coretest::ClientStateFixture {
protected:
    void SetUp() override {
        ClientStateFixture::SetUp();
        // The installed interface is shared by the whole process, so it is kept before being
        // cleared. Reading it after install(nullptr) would lose it, and later tests would run
        // without the game's screens.
        game_ = ferv::StateScreens::installed();
        ferv::StateScreens::install(nullptr);
    }
    void TearDown() override {
        ferv::StateScreens::install(game_);
        ClientStateFixture::TearDown();
    }

    ferv::StateScreens* game_ = nullptr;
};

TEST_F(StateAloneTest, RulesThatOpenScreensLogAndOpenNothing) {
    testsupport::LogCapture log;
    ferv::GlobalData::LoginInfo user;
    user.__set_ServerId(99);
    data.login(user, true);
    data.logout();
    data.playMiniGame(nullptr, nullptr);
    EXPECT_FALSE(data.checkBuy(10, 10));
    EXPECT_TRUE(QuorvelLib::Director::getSceneStack().empty());
    // These counts are sums over the four calls above, so a rule that logged twice, or not at all,
    // would change them.
    EXPECT_EQ(log.count("no screens"), 3u);
    EXPECT_EQ(log.count("no overlay"), 1u);
}

TEST_F(StateAloneTest, TheStrengthIsCountedWithoutTheMatchsSkillEffects) {
    // The entry's key, its ID and the Id of the player's skill below are all 3. That shared number
    // is the link between the player and this effect.
    ks::PassiveSkillInfo& attackUp = data.getSkillSystem().PassiveSkills[3];
    attackUp.ID = 3;
    attackUp.EffectScript = "a:1";
    attackUp.EffectValus = {50};
    ks::Player player;
    player.PlayerId = 5;
    player.UpRate = 100;
    player.LFR = 1;
    ks::Skill skill;
    skill.Id = 3;
    skill.Level = 0;
    player.PassiveSkills = {skill};
    ks::Userteam team;
    team.Players[5] = player;
    ks::TeamFormation formation;
    // The formation names the player by id, so 5 must be the key used in team.Players above.
    // Otherwise the position would point at nobody in the team.
    formation.TeamPositions.position2players[150] = 5;

    testsupport::LogCapture log;
    // Without the game's interface the strength is still counted, leaving out what the passive
    // skill adds, and one line is logged.
    const int alone = data.getTeamStrength(team, formation);
    EXPECT_EQ(log.count("no match model"), 1u);
    // Team, formation and skill table stay the same for the second count. Only the interface
    // changes, so the higher result comes from the skill's effect.
    ferv::StateScreens::install(game_);
    const int withGame = data.getTeamStrength(team, formation);
    ferv::StateScreens::install(nullptr);
    EXPECT_GT(alone, 0);
    EXPECT_GT(withGame, alone);
}

}  // namespace
