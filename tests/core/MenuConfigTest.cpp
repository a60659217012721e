// The settings screen against the game world with the partner account
// plug-in fake and the recording host: the music and sound switches with
// what they play and save, the log-out question, which account buttons a
// package shows, where each button leads, the partner's reports after a
// log-out, the partner log-in's account-user call and its pick, and the web
// addresses it agrees to open.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Account_types.h"
#include "core/ScreenBaseFixture.h"
#include "core/home/MenuAbout.h"
#include "core/home/MenuChooseAvatar.h"
#include "core/home/MenuConfig.h"
#include "core/state/Account3rdManager.h"
#include "core/state/RecordFiles.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "getAccountUserList_types.h"
#include "platform/FakePlugins.h"
#include "platform/PluginManager.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkScript.h"
#include "quorvel/util/SoundUtils.h"
#include "screens/account/MenuAccountEnter.h"
#include "screens/account/MenuBindEmail.h"
#include "screens/account/MenuChangePassword.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/MenuLogin.h"
#include "screens/account/MenuLoginFlow.h"
#include "screens/account/MenuRegister.h"
#include "screens/account/MenuSwitchServer.h"
#include "screens/squad/MenuCollection.h"
#include "tools/testserver/ProfileServices.h"
#include "tools/testserver/UpkeepServices.h"

namespace {

namespace tr = kickvale::transport;
using Audio = engine::AudioEngine;
using Host = platform::RecordingHostBackend;
using StringMap = std::map<std::string, std::string>;
using Users = testserver::UpkeepServices::Users;

// The id and token go into the faked log-in report and are then compared with the account-user
// request, so the later checks prove that the values travel through the client unchanged.
constexpr const char* kPartnerId = "partner-42";
constexpr const char* kPartnerToken = "partner-token-42";
// Set on the package in SetUp and left out of the partner's report. When it turns up in the
// request or the active login, it was taken from the package.
constexpr int32_t kPartnerGType = 7;

// Shared ground for the settings cases. It registers the partner fake in a process-wide manager
// and changes global data, so whatever SetUp puts there has to be undone in TearDown before the
// fixture's members are destroyed.
class MenuConfigTest : public screenbase::ScreenBaseFixture {
protected:
    void SetUp() override {
        ScreenBaseFixture::SetUp();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // The texts are replaced by marked patterns so that a label shows both which text id was
        // used and what filled its slot. The brackets in text 166 make even an empty argument
        // visible, as "T166 []".
        texts.m_id2String[45].m_langString = {"T45 v%s"};
        texts.m_id2String[166].m_langString = {"T166 [%s]"};
        for (int id : {167, 168}) texts.m_id2String[id].m_langString = {"T" + std::to_string(id)};
        data()->getGlobalVals().__set_HardMoneyGotByBind(30);
        // A default config object keeps switches changed by one case from deciding how the next
        // one starts.
        data()->setConfig(kickvale::structs::config());
        ferv::Account3rdManager::sharedAccount3rdManager()->setAccountManager(&partner);
        data()->getPackageSpecial().__set_GType(kPartnerGType);
        // The server list gets a single entry that points at the test world. Its id is the one the
        // partner log-in cases give to their users.
        tr::getServerList::ServerInfo server;
        server.__set_Id(testserver::GameWorld::kServerId);
        server.__set_Host(world.baseUrl());
        data()->setId2ServerList({{testserver::GameWorld::kServerId, server}});
    }
    void TearDown() override {
        // The pointer is dropped before the screens are drained, so nothing later in the teardown
        // can reach a screen through it.
        config = nullptr;
        drain();
        ferv::Account3rdManager* bridge = ferv::Account3rdManager::sharedAccount3rdManager();
        // The manager outlives the fixture while the fake is a member of it. Both pointers are
        // cleared here, or the next user of the manager could call into a destroyed object.
        bridge->setResultListener(nullptr);
        bridge->setAccountManager(nullptr);
        platform::PluginManager::getInstance()->reset();
        data()->setId2ServerList({});
        data()->setConfig(kickvale::structs::config());
        // The sound switches are static flags, and some cases leave them off. Turning them on
        // again keeps cases independent of their order.
        QuorvelLib::SoundUtils::soundOn();
        ScreenBaseFixture::TearDown();
    }

    static ferv::GlobalData* data() { return ferv::GlobalData::sharedGlobalData(); }
    static void usePartnerAccounts(bool on) { data()->getPackageSpecial().__set_Use3rdAccount(on); }

    // Pushes a new settings screen and runs one frame. Flags that decide what the screen shows
    // must be set before this call. A failed assertion in a helper ends the helper and not the
    // calling test.
    void open() {
        config = push(ferv::MenuConfig::create());
        ASSERT_NE(config, nullptr);
        frames.step();
    }
    // Taps through the touch helper instead of calling a handler, so a case covers the way from
    // touch to action. The six frames give the tap time to take effect before the caller checks
    // anything.
    void press(const char* control) {
        engine::Node* node = config->getControlByName(control);
        ASSERT_NE(node, nullptr) << control;
        taps.tapNode(node);
        frames.step(6);
    }
    // A control that doesn't exist counts as not visible, so callers may ask for any name without
    // a null check.
    bool visible(const char* control) const {
        engine::Node* node = config->getControlByName(control);
        return node != nullptr && node->isVisible();
    }
    // Logs out through the question, as the user does.
    void confirmLogout() {
        // The log-out button of the group shown.
        press(data()->hasBindProfile() ? "btnLogout4" : "btnLogout3");
        // The question must be up before its button can be tapped. This stops the helper with a
        // clear failure if the log-out button opened nothing.
        ASSERT_NE(dialog(), nullptr);
        ASSERT_TRUE(tapDialogButton(ferv::MenuConfig::kLogoutButton));
    }
    // The partner's log-in report while the screen is its listener.
    void partnerLogsIn(std::optional<StringMap> info) {
        // Both package flags have to be set before the screen opens, because the password button
        // that leads to the partner's user centre depends on them. Pressing it makes the screen
        // the listener for the report below.
        usePartnerAccounts(true);
        data()->getPackageSpecial().__set_UseUserCenter(true);
        open();
        press("btnChangePassword");
        ASSERT_EQ(partner.listener(), config);
        // The partner counts as logged in here, so when a case built on this helper fails to log
        // in, the cause lies in the values of the report and not in the partner's state.
        partner.setLogined(true);
        // Type 0 with code 0 is the report of a successful log-in. An empty optional stands for a
        // report that carries no values at all.
        partner.deliver({0, 0, std::move(info)});
    }
    // The base screen alone again, as at the start.
    void restart() {
        // The screen is about to leave the stack, so the pointer is cleared first. A case has to
        // call open again before it uses config.
        config = nullptr;
        drain();
        // The last case's screens may still be switching: a guarded restart
        // would be refused, and the next push with it (freeing that screen).
        QuorvelLib::Director::s_forceTransition = true;
        QuorvelLib::Director::popAllAndRunWithScene(screen);
        frames.step(2);
        ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), screen);
    }
    // Gives the intro screen if it is the only scene on the stack, otherwise null. An intro lying
    // above the settings screen also gives null, so a non-null result proves that the old screens
    // are gone.
    static ferv::MenuIntro* introAlone() {
        if (QuorvelLib::Director::getSceneStack().size() != 1) return nullptr;
        return dynamic_cast<ferv::MenuIntro*>(top());
    }

    // The manager keeps a plain pointer to this object, which is why it has to live as long as the
    // fixture and be unregistered in TearDown.
    platform::FakeAccountPlugin partner{"partner"};
    testserver::UpkeepServices services{world};
    // Points at the screen opened last without owning it. It is set to null whenever that screen
    // is about to leave.
    ferv::MenuConfig* config = nullptr;
};

// ---- Music and sound ----------------------------------------------------------------------

struct SwitchCase {
    const char* name;
    const char* box;
    // State of the switch under test before the tap. The other switch is held on in each row.
    bool onBefore;
    // Expected state of the box, which reads the opposite way to the sound. In the row MusicOn the
    // music starts off, so the box starts checked; the tap unchecks it and the music plays.
    bool checkedAfter;
    std::vector<std::string> music;    // tracks started, each looping
    std::vector<std::string> effects;  // effects played
};

// GoogleTest finds this overload by the parameter's type and prints the row's name in failure
// messages instead of the raw bytes of the struct.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class ConfigSwitchTest : public MenuConfigTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ConfigSwitchTest, TheBoxSwitchesPlaysAndSaves) {
    const SwitchCase& c = GetParam();
    const bool music = std::string(c.box) == "btnMusic";
    kickvale::structs::config& settings = data()->getConfig();
    // The saved setting and the running sound state are separate, so both are brought to the row's
    // starting state. If they disagreed, the box and the player would start from different
    // positions.
    settings.__set_MusicOn(music ? c.onBefore : true);
    settings.__set_SoundOn(music ? true : c.onBefore);
    if (music) {
        c.onBefore ? QuorvelLib::SoundUtils::bgMusicOn() : QuorvelLib::SoundUtils::bgMusicOff();
    } else {
        c.onBefore ? QuorvelLib::SoundUtils::sfxOn() : QuorvelLib::SoundUtils::sfxOff();
    }
    open();
    auto* box = config->getControlByName<QuorvelLib::ZelkCheckBox>(c.box);
    ASSERT_NE(box, nullptr);
    // Checked means switched off.
    EXPECT_EQ(box->getChecked(), !c.onBefore);
    // Requests made while preparing the state and opening the screen are discarded, so the lists
    // below hold just what the tap caused.
    Audio::getInstance()->clearRequests();

    press(c.box);

    EXPECT_EQ(box->getChecked(), c.checkedAfter);
    const bool on = !c.checkedAfter;
    EXPECT_EQ(music ? QuorvelLib::SoundUtils::s_musicOn : QuorvelLib::SoundUtils::s_sfxOn, on);
    std::vector<std::string> tracks;
    for (const Audio::Request& r : Audio::getInstance()->getRequests(Audio::Op::PlayMusic)) {
        EXPECT_TRUE(r.loop) << r.path;
        tracks.push_back(r.path);
    }
    EXPECT_EQ(tracks, c.music);
    std::vector<std::string> effects;
    for (const Audio::Request& r : Audio::getInstance()->getRequests(Audio::Op::PlayEffect))
        effects.push_back(r.path);
    // In the music rows the effects are switched on and a click may sound, so the list isn't
    // compared there. For the sound box it matters: switching on must give one click, switching
    // off none.
    if (!music) {
        EXPECT_EQ(effects, c.effects);
    }
    // Reads the file back into a separate object. The settings in memory would look right even if
    // the tap had saved nothing.
    kickvale::structs::config saved;
    ASSERT_TRUE(ferv::RecordFiles::loadSaveFile(saved, "config", "t"));
    EXPECT_EQ(music ? saved.MusicOn : saved.SoundOn, on);
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, ConfigSwitchTest,
    ::testing::Values(
        SwitchCase{"MusicOn", "btnMusic", false, false, {"res/sounds/mainmenu.mp3"}, {}},
        SwitchCase{"MusicOff", "btnMusic", true, true, {}, {}},
        // The box's own click is off: the click is played once, after the switch.
        SwitchCase{"SoundOn", "btnSound", false, false, {}, {"res/sounds/Menu_click.mp3"}},
        SwitchCase{"SoundOff", "btnSound", true, true, {}, {}}),
    [](const auto& row) { return std::string(row.param.name); });

// ---- Shown values and buttons ---------------------------------------------------------

TEST_F(MenuConfigTest, ShowsTheVersionAndTheBindingBonus) {
    // The version fills the slot of text 45, and the bonus is the 30 that SetUp put into the
    // global values.
    open();
    EXPECT_EQ(labelOf(config, "version"), "T45 v1.0.6");
    EXPECT_EQ(labelOf(config, "bonusCount"), "30");
    EXPECT_FALSE(visible("nodeHelp"));
}

TEST_F(MenuConfigTest, TheButtonGroupsFollowTheBinding) {
    // An account id on the active login is what makes a game bound. Both states are opened in one
    // case to show that each new screen reads it afresh.
    for (bool bound : {true, false}) {
        data()->getAccountSystem().ActiveLoginInfo.__set_AccountId(bound ? kAccountId : "");
        open();
        // The unused group is moved far to the left instead of being hidden. When bound, "4Btns"
        // stands at 0 and "3Btns" at -10240; unbound, they change places. Code that taps a group's
        // button must therefore pick the group in place.
        EXPECT_FLOAT_EQ(config->getControlByName("4Btns")->getPositionX(), bound ? 0.f : -10240.f);
        EXPECT_FLOAT_EQ(config->getControlByName("3Btns")->getPositionX(), bound ? -10240.f : 0.f);
        EXPECT_EQ(visible("worning"), !bound);
        EXPECT_EQ(visible("nodeNoProfile"), !bound);
        EXPECT_EQ(visible("nodeProfile"), bound);
        // Only an unbound game's hint floats.
        EXPECT_EQ(config->getControlByName("nodeNoProfile")->getNumberOfRunningActions() > 0,
                  !bound);
        // Leaves the screen before the next round, so the following one opens on the base screen
        // and not on top of this one.
        config->onBack(nullptr);
        frames.step(2);
    }
}

// One package set-up and the two buttons it should show. The first three flags belong to the
// package, while gtype belongs to the active login.
struct VisibilityCase {
    const char* name;
    bool use3rd;
    bool type2;
    bool userCenter;
    int32_t gtype;
    // Across the rows, the mail button shows when the partner flag is off and either the second
    // scheme is off too or the login has the type kVrx. BothSchemesOwnLogin has that type but
    // hides the button because use3rd is on.
    bool email;
    // Across the rows, the password button needs the user centre. With the second scheme on, it
    // also needs a login of type kVrx: type 0 hides it, kVrx shows it.
    bool password;
};

void PrintTo(const VisibilityCase& c, std::ostream* os) { *os << c.name; }

class ConfigVisibilityTest : public MenuConfigTest,
                             public ::testing::WithParamInterface<VisibilityCase> {};

TEST_P(ConfigVisibilityTest, MailAndPasswordButtonsFollowThePackage) {
    const VisibilityCase& c = GetParam();
    kickvale::structs::PackageSpecial& package = data()->getPackageSpecial();
    package.__set_Use3rdAccount(c.use3rd);
    package.__set_Use3rdAccountType2(c.type2);
    package.__set_UseUserCenter(c.userCenter);
    data()->getAccountSystem().ActiveLoginInfo.__set_GType(c.gtype);
    open();
    EXPECT_EQ(visible("btnEmail"), c.email);
    EXPECT_EQ(visible("btnChangePassword"), c.password);
}

// The login type that the second scheme treats as the game's own, held as an integer to match the
// login's GType field.
constexpr int32_t kVrx = kickvale::Account::GuidType::GT_VRX;

INSTANTIATE_TEST_SUITE_P(
    Packages, ConfigVisibilityTest,
    ::testing::Values(VisibilityCase{"OwnAccounts", false, false, false, 0, true, false},
                      VisibilityCase{"OwnAccountsWithUserCenter", false, false, true, 0, true,
                                     true},
                      VisibilityCase{"PartnerAccounts", true, false, true, 0, false, true},
                      VisibilityCase{"SecondSchemeOtherLogin", false, true, true, 0, false, false},
                      VisibilityCase{"SecondSchemeOwnLogin", false, true, true, kVrx, true, true},
                      VisibilityCase{"BothSchemesOwnLogin", true, true, true, kVrx, false, true}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuConfigTest, EachButtonLeadsToItsScreen) {
    struct Case {
        const char* button;
        // Checks the top screen after the tap. The bind button needs more than the screen's type,
        // because the login screen must also have been told to bind the current user.
        std::function<bool()> arrived;
    } cases[] = {
        {"btnBind",
         [] {
             auto* login = dynamic_cast<ferv::MenuLogin*>(top());
             return login != nullptr && login->getBindUser();
         }},
        {"btnNewAccount", [] { return topIs<ferv::MenuRegister>(); }},
        {"btnSwitchUser4", [] { return topIs<ferv::MenuSwitchServer>(); }},
        {"btnChangePassword", [] { return topIs<ferv::MenuChangePassword>(); }},
        {"btnEmail", [] { return topIs<ferv::MenuBindEmail>(); }},
        {"btnAbout", [] { return topIs<ferv::MenuAbout>(); }},
        {"btnCollection", [] { return topIs<ferv::MenuCollection>(); }},
        {"btnChangeAvatar", [] { return topIs<ferv::MenuChooseAvatar>(); }},
    };
    testserver::ProfileServices profiles(world);
    // Without the user centre flag the password button is hidden when the game uses its own
    // accounts, and its row could not be tapped.
    data()->getPackageSpecial().__set_UseUserCenter(true);
    for (const Case& c : cases) {
        // The bound group holds the switch button.
        data()->getAccountSystem().ActiveLoginInfo.__set_AccountId(
            std::string(c.button) == "btnSwitchUser4" ? kAccountId : "");
        open();
        press(c.button);
        EXPECT_TRUE(c.arrived()) << c.button;
        // Three scenes are the base screen, the settings and the target. A different count would
        // mean that the button replaced a screen or opened more than one.
        EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 3u) << c.button;
        // Brings the stack back to the base screen alone, which the count of three in the next
        // round relies on.
        restart();
    }
}

// ---- Log-out ----------------------------------------------------------------------------

TEST_F(MenuConfigTest, TheLogoutQuestionNamesAnUnboundGame) {
    // The slot in text 166 gets the extra warning, text 167, when the game is unbound. A bound
    // game leaves it empty, so the message ends in "[]".
    for (bool bound : {false, true}) {
        data()->getAccountSystem().ActiveLoginInfo.__set_AccountId(bound ? kAccountId : "");
        open();
        press(bound ? "btnLogout4" : "btnLogout3");
        ASSERT_NE(dialog(), nullptr);
        EXPECT_EQ(labelOf(dialog(), "title"), "T168");
        EXPECT_EQ(labelOf(dialog(), "msg"), bound ? "T166 []" : "T166 [T167]");
        EXPECT_EQ(dialog()->getButtonCodes(), (std::vector<int>{0, 10}));
        // Button 0 declines: the dialog closes and the settings screen is on top again, still
        // usable for the next round.
        ASSERT_TRUE(tapDialogButton(0));
        EXPECT_EQ(top(), config);
        config->onBack(nullptr);
        frames.step(2);
    }
}

TEST_F(MenuConfigTest, LogoutWithoutPartnerAccountsLeadsToTheAccountEntryAlone) {
    data()->getAccountSystem().ActiveLoginInfo.__set_AccountId("");
    open();
    confirmLogout();
    frames.step(2);
    // A user id of -1 means that nobody is logged in.
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.UserId, -1);
    // The entry replaced the whole stack; without a stored account it may
    // already have opened the account login above itself.
    const auto& stack = QuorvelLib::Director::getSceneStack();
    ASSERT_FALSE(stack.empty());
    EXPECT_NE(dynamic_cast<ferv::MenuAccountEnter*>(stack.front()), nullptr);
    EXPECT_LE(stack.size(), 2u);
    // The fake is registered in this case too, so a count of zero shows that the log-out passed
    // the partner by, not that there was nobody to call.
    EXPECT_EQ(partner.count("logout"), 0u);
}

TEST_F(MenuConfigTest, LogoutWithPartnerAccountsAsksThePartnerToLogOut) {
    usePartnerAccounts(true);
    open();
    confirmLogout();
    // The login is cleared as soon as the question is confirmed, before the partner has answered.
    // The change of screen is what waits for the report.
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.UserId, -1);
    EXPECT_EQ(partner.count("logout"), 1u);
    EXPECT_EQ(partner.listener(), config);
    // The partner's report takes the client on; until then nothing moves.
    EXPECT_TRUE(introAlone() == nullptr);
    // Type 1 is the partner's report of a finished log-out.
    partner.deliver({1, 0, StringMap()});
    frames.step(2);
    ferv::MenuIntro* intro = introAlone();
    ASSERT_NE(intro, nullptr);
    EXPECT_TRUE(intro->getFromLogout());
}

// ---- Partner reports ----------------------------------------------------------------------

enum class Lands { Settings, IntroFromLogout, Intro };

struct ReportCase {
    const char* name;
    // Kind of report: 0 is a log-in, 1 a log-out and 2 the closing of the user centre. The row
    // with 9 shows that an unknown kind moves the client nowhere.
    int type;
    // Outcome of a log-in: 0 is success, 1 failure and 2 cancelled. The rows with 5 stand for
    // codes outside these.
    int code;
    // Whether the partner says a user is logged in when the report arrives. It settles the unclear
    // cases: code 5 with a user stays on the settings, code 5 without one goes to the intro.
    bool logined;
    Lands lands;
};

void PrintTo(const ReportCase& c, std::ostream* os) { *os << c.name; }

class ConfigReportTest : public MenuConfigTest, public ::testing::WithParamInterface<ReportCase> {};

TEST_P(ConfigReportTest, ThePartnersReportDecidesWhereTheClientGoes) {
    const ReportCase& c = GetParam();
    usePartnerAccounts(true);
    data()->getPackageSpecial().__set_UseUserCenter(true);
    open();
    // The user centre makes the screen the partner's listener and stills it.
    press("btnChangePassword");
    ASSERT_EQ(partner.listener(), config);
    EXPECT_FALSE(config->isRunning());
    EXPECT_FALSE(touchEnabled());
    // Set before the report is delivered, because the outcome of a log-in report depends on it.
    partner.setLogined(c.logined);

    partner.deliver({c.type, c.code, StringMap()});
    frames.step(2);

    // Staying has two forms. Closing the user centre wakes the screen and its touches again; the
    // other staying rows leave it stilled, since the partner's own view has not reported its end.
    if (c.lands == Lands::Settings) {
        EXPECT_EQ(top(), config);
        EXPECT_EQ(config->isRunning(), c.type == 2);
        EXPECT_EQ(touchEnabled(), c.type == 2);
        EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.UserId,
                  testserver::GameWorld::kUserId);
        // Call 3003 asks for the account's users. Its absence shows that the report wasn't taken
        // for a new log-in.
        EXPECT_TRUE(world.callsTo(3003).empty());
        return;
    }
    // On the way to the intro the old login is dropped, whether the partner logged out or a log-in
    // failed. The settings screen has been replaced by now, so config is not used below.
    EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.UserId, -1);
    ferv::MenuIntro* intro = introAlone();
    ASSERT_NE(intro, nullptr);
    EXPECT_FALSE(intro->getFirstLunch());
    // Both ways reach the same screen and differ in this flag. It is set for the log-out report
    // alone, so a failed log-in isn't shown as a log-out.
    EXPECT_EQ(intro->getFromLogout(), c.lands == Lands::IntroFromLogout);
}

INSTANTIATE_TEST_SUITE_P(
    Reports, ConfigReportTest,
    ::testing::Values(ReportCase{"UserCentreClosed", 2, 0, true, Lands::Settings},
                      ReportCase{"LoggedOut", 1, 0, true, Lands::IntroFromLogout},
                      ReportCase{"LoginFailed", 0, 1, true, Lands::Intro},
                      ReportCase{"LoginCancelled", 0, 2, true, Lands::Intro},
                      ReportCase{"LoginWithoutUser", 0, 0, false, Lands::Intro},
                      ReportCase{"OtherCodeWhileLoggedIn", 0, 5, true, Lands::Settings},
                      ReportCase{"OtherCodeWithoutUser", 0, 5, false, Lands::Intro},
                      ReportCase{"OtherOperation", 9, 0, true, Lands::Settings}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuConfigTest, APartnerLoginWithoutTokenOrValuesIsAFailedLogin) {
    // Three incomplete reports: one without a token, one without a user id and one without any
    // values. Each is sent as a success, so the client has to notice the gap itself.
    for (std::optional<StringMap> info :
         {std::optional<StringMap>(StringMap{{"userId", kPartnerId}, {"nickName", "Mia"}}),
          std::optional<StringMap>(StringMap{{"token", kPartnerToken}}),
          std::optional<StringMap>()}) {
        // The round before ended with the intro as the whole stack, so the base screen has to be
        // put back before settings can be opened on it.
        restart();
        partnerLogsIn(info);
        frames.step(2);
        EXPECT_NE(introAlone(), nullptr);
        EXPECT_TRUE(world.callsTo(3003).empty());
    }
}

TEST_F(MenuConfigTest, APartnerLoginAsksForTheAccountsUsersAndCreatesAPlayerWithoutThem) {
    partnerLogsIn(StringMap{{"userId", kPartnerId}, {"token", kPartnerToken}, {"nickName", "Mia"}});
    // The answer comes back over the test server, so the case pumps until the screen changes
    // instead of counting frames. No users were set for this account, which leads to creating a
    // player.
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuCreateNewPlayer>(); }));
    auto requests = world.requests<tr::getAccountUserList::Request>(3003);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].GUID, kPartnerId);
    EXPECT_EQ(requests[0].Token, kPartnerToken);
    EXPECT_EQ(requests[0].GType, kPartnerGType);
    EXPECT_FALSE(requests[0].ReadOnly);
    // The request goes out with no current user: the login that was active before the partner's
    // report has already been cleared.
    EXPECT_EQ(requests[0].ClientInfo.UserId, -1);
    const tr::getAccountUserList::AccountSystem& accounts = data()->getAccountSystem();
    // The account is stored under the partner's user id, together with the nickname from the
    // report.
    ASSERT_EQ(accounts.Accounts.count(kPartnerId), 1u);
    EXPECT_EQ(accounts.Accounts.at(kPartnerId).NickName, "Mia");
    EXPECT_EQ(accounts.ActiveLoginInfo.AccountId, kPartnerId);
}

TEST_F(MenuConfigTest, APartnerLoginPicksTheLatestUserOrElseTheLowestId) {
    struct Case {
        const char* name;
        // The highest login time wins, so 300 picks user 3. Users 7 and 4 tie at 300 and the lower
        // id 4 is taken. With both times at 0 the same tie rule picks 6.
        std::map<int32_t, int32_t> loginTimes;  // user id -> login time
        int32_t picked;
    } cases[] = {{"latest", {{5, 100}, {3, 300}, {9, 200}}, 3},
                 {"tie goes to the lower id", {{7, 300}, {4, 300}}, 4},
                 {"nobody logged in yet", {{8, 0}, {6, 0}}, 6}};
    for (const Case& c : cases) {
        Users users;
        for (const auto& entry : c.loginTimes) {
            tr::getAccountUserList::LoginInfo user;
            user.__set_UserId(entry.first);
            user.__set_LoginTime(entry.second);
            user.__set_ServerId(testserver::GameWorld::kServerId);
            users[entry.first] = user;
        }
        // The users have to be in place before the log-in, because its account-user call is
        // answered from them. Each round replaces the list of the one before.
        services.setAccountUsers(kPartnerId, users);
        restart();
        partnerLogsIn(
            StringMap{{"userId", kPartnerId}, {"token", kPartnerToken}, {"nickName", "Mia"}});
        // With a user to pick, the client goes straight on to the login flow instead of the screen
        // for a new player.
        ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuLoginFlow>(); })) << c.name;
        const ferv::GlobalData::LoginInfo& active = data()->getAccountSystem().ActiveLoginInfo;
        EXPECT_EQ(active.UserId, c.picked) << c.name;
        EXPECT_EQ(active.AccountId, kPartnerId) << c.name;
        EXPECT_EQ(active.GType, kPartnerGType) << c.name;
    }
}

TEST_F(MenuConfigTest, TheListenerGoesBackToTheOverlayWhenTheScreenGoes) {
    // With partner accounts the password button opens the partner's user centre, and the screen
    // takes over as listener for as long as it is shown.
    usePartnerAccounts(true);
    data()->getPackageSpecial().__set_UseUserCenter(true);
    open();
    press("btnChangePassword");
    EXPECT_EQ(partner.count("enterUserCenter"), 1u);
    ferv::Account3rdManager* bridge = ferv::Account3rdManager::sharedAccount3rdManager();
    EXPECT_EQ(bridge->getResultListener(), config);
    EXPECT_FALSE(config->isRunning());
    partner.deliver({2, 0, StringMap()});
    EXPECT_TRUE(config->isRunning());
    EXPECT_TRUE(touchEnabled());
    config->onBack(nullptr);
    // The screen may be freed during the frames below, so the pointer is dropped first.
    config = nullptr;
    frames.step(3);
    // The listener must not stay on a screen that has gone, or the next partner report would reach
    // a dead object. The overlay takes the place back.
    EXPECT_EQ(bridge->getResultListener(), overlay);
}

// ---- Web pages ----------------------------------------------------------------------------

TEST_F(MenuConfigTest, OnlyWebAddressesAreOpenedAndNotWithPartnerAccounts) {
    // The scheme decides, whatever its letter case: http and https open, while a script, a file
    // and an empty address do not. With partner accounts on, even the https address that opened
    // before is refused.
    struct Case {
        const char* address;
        bool partnerAccounts;
        bool opened;
    } cases[] = {{"https://example.com/fake", false, true},
                 {"HTTP://example.com/fake", false, true},
                 {"javascript:alert(1)", false, false},
                 {"file:///etc/passwd", false, false},
                 {"", false, false},
                 {"https://example.com/fake", true, false}};
    open();
    // The address is held by a script control on the screen. Changing its text between taps lets
    // one open screen serve all the rows.
    auto* script = config->getControlByName<QuorvelLib::ZelkScript>("fakeUrl");
    ASSERT_NE(script, nullptr);
    for (const auto& c : cases) {
        // Clears the recorded calls so that the count below belongs to this row's tap.
        host->clear();
        // The flag changes while the screen is already open, so the last row also shows that it is
        // read at the tap and not when the screen is built.
        usePartnerAccounts(c.partnerAccounts);
        script->setScript(c.address);
        press("btnFake");
        EXPECT_EQ(host->count(Host::Method::OpenUrl), c.opened ? 1u : 0u) << c.address;
        if (c.opened) {
            EXPECT_EQ(host->lastArgument(Host::Method::OpenUrl), c.address);
        }
    }
}

}  // namespace
