// The screen base against the game world over loopback HTTP: the envelope
// a call carries, the result codes of replies (dialogs, update link, idle
// time, the report of an undecodable reply, the achievement bit), the input
// lock of each request, and transfer failures.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "core/base/MenuCommon.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "getGlobalVals_types.h"
#include "getUserBase_types.h"
#include "getUserBriefBase_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "support/GameWorldFixture.h"
#include "support/InputLockCheck.h"
#include "support/LogCapture.h"
#include "support/NodeLookup.h"
#include "userVisitLog_types.h"

using testserver::GameWorld;
using testserver::Reply;

namespace {

namespace tr = kickvale::transport;

// A screen that asks the world for a few things and notes what became of
// each reply.
class WorldScreen : public ferv::MenuCommon {
public:
    // The constructor is protected, so the tests get a screen from here, already initialised.
    static WorldScreen* make() { return initScreen(new WorldScreen()); }

    bool onInit() override {
        content = engine::Node::create();
        addChild(content);
        // The screen base decides by the visibility of this node whether a screen has shown its
        // content yet; the back-out tests switch it on and off.
        regeisterControl("root", content);
        registerCommonCallBackFuncs();
        return true;
    }

    // The same service with or without the input lock. The id returned is the one that
    // getLockedRequests lists while a locked call is out.
    long long askUserBase(bool locked) {
        tr::getUserBase::Request request;
        fillEnvelope(request);
        return locked ? sendStandardCall(17, request) : sendBackgroundCall(17, request);
    }
    long long askGlobalVals() {
        tr::getGlobalVals::Request request;
        fillEnvelope(request);
        return sendStandardCall(24, request);
    }
    void askBrief(int32_t userId) {
        tr::getUserBriefBase::Request request;
        // Must run before the user id is set: it fills in the id of the login, which would
        // otherwise replace the one asked about.
        fillEnvelope(request);
        // The brief profile names the user asked about.
        request.__set_UserId(userId);
        sendStandardCall(1603, request);
    }

    // Sorts replies by service number, decodes them into the matching type and notes the outcome,
    // whether applied or not, so a test can wait for a refused reply too.
    void solveFinished(HttpResponce* record) override {
        if (isReplyOf(record, 17)) {
            tr::getUserBase::Response reply;
            const bool applied = readReply(record, reply);
            // Read after readReply, which takes the achievement bit off the result: a reply of 65
            // is noted as 1.
            note(17, applied, reply.Result);
        } else if (isReplyOf(record, 24)) {
            tr::getGlobalVals::Response reply;
            const bool applied = readReply(record, reply);
            note(24, applied, reply.Result);
        } else if (isReplyOf(record, 1603)) {
            tr::getUserBriefBase::Response reply;
            if (readReply(record, reply)) brief = reply.UserBriefBase;
            note(1603, true, reply.Result);
        }
    }
    // The failure is noted before the base handles it, because the base may take this screen off
    // the stack.
    void solveFailed(HttpResponce* record) override {
        failures.push_back(record->getNameKey());
        // As when a refusal handled earlier in the same frame opened its dialog.
        if (dialogBeforeFailure)
            ferv::ConfirmDialog::confirm("", "refused", ferv::ConfirmDialog::kClose, nullptr, 0, 0);
        ferv::MenuCommon::solveFailed(record);
    }

    // What became of one reply; result is the value left after the base has dealt with the
    // achievement bit.
    struct Outcome {
        int service;
        bool applied;
        int result;
    };
    std::vector<Outcome> outcomes;
    std::vector<std::string> failures;
    kickvale::structs::structUserBriefBase brief;
    engine::Node* content = nullptr;
    bool dialogBeforeFailure = false;

protected:
    WorldScreen() = default;

private:
    void note(int service, bool applied, int result) {
        outcomes.push_back({service, applied, result});
    }
};

// Starts one WorldScreen over the simulated server. Tests send through it, wait for its notes, and
// then look at locks, dialogs and the overlay.
class MenuCommonTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        screen = start(WorldScreen::make());
    }
    // Counts from the start of the test, so a test with several calls must ask for the running
    // total.
    bool waitOutcomes(size_t count) {
        return pumpUntil([&] { return screen->outcomes.size() >= count; });
    }
    bool waitFailures(size_t count) {
        return pumpUntil([&] { return screen->failures.size() >= count; });
    }
    // The label text of a dialog or a box.
    template <class Container>
    static std::string textOf(Container* container, const char* name) {
        auto* label = container->template getControlByName<engine::LabelTTF>(name);
        return label != nullptr ? label->getString() : "<none>";
    }
    // The rise-up message the overlay shows; "" when it never showed one.
    std::string overlayMessage() const {
        QuorvelLib::Actor* box = overlay->getMessageBox();
        return box != nullptr ? textOf(box, "langMsg") : "";
    }

    WorldScreen* screen = nullptr;
};

TEST_F(MenuCommonTest, RequestCarriesTheEnvelopeOfTheActiveLogin) {
    host->modelAndOs = "TestPhone 2 / Android 9";
    DeviceServices::setHostBackend(host);
    screen->askUserBase(true);
    ASSERT_TRUE(waitOutcomes(1));

    auto requests = world.requests<tr::getUserBase::Request>(17);
    ASSERT_EQ(requests.size(), 1u);
    const kickvale::structs::structClientInfo& info = requests[0].ClientInfo;
    EXPECT_EQ(info.Token, kToken);
    EXPECT_EQ(info.Version, "1.0.6");
    EXPECT_EQ(info.UserId, GameWorld::kUserId);
    EXPECT_EQ(info.Channel, kChannel);
    EXPECT_EQ(info.Device, "TestPhone 2 / Android 9");
    EXPECT_EQ(info.UDID, kServerUdid);
    EXPECT_EQ(info.AccountId, kAccountId);
    EXPECT_EQ(requests[0].UserId, GameWorld::kUserId);
    EXPECT_EQ(world.callsTo(17)[0].header("Content-Type"), "text/xml");

    // Asking about another user: the request names that user, the envelope
    // still the one logged in.
    screen->askBrief(GameWorld::kOtherUserId);
    // The count is 2 because the first call of this test is still in the list.
    ASSERT_TRUE(waitOutcomes(2));
    auto briefs = world.requests<tr::getUserBriefBase::Request>(1603);
    ASSERT_EQ(briefs.size(), 1u);
    EXPECT_EQ(briefs[0].UserId, GameWorld::kOtherUserId);
    EXPECT_EQ(briefs[0].ClientInfo.UserId, GameWorld::kUserId);
    EXPECT_EQ(screen->brief.Name, "Rival");
}

// ---- Result codes ----------------------------------------------------------------

struct ResultCase {
    const char* name = "";
    // One signed byte, -128 to 127. Negative values refuse the reply; in the others 64 is a flag
    // on top of the real result.
    int8_t result = 0;
    std::string message;
    // The reply's body does not decode (garbage, or nothing at all).
    Reply::Fault fault = Reply::Fault::None;
    // The dialog expected on top; no title means no dialog.
    bool dialog = false;
    std::string title;
    std::string text;
    std::vector<int> codes;
    bool delegated = false;
    // Zero stands for an idle time left alone, which the test sets to 5 beforehand.
    float idleTime = 0.f;
    size_t reports = 0;
    int achievementChecks = 0;
    // -1: the reply is not applied.
    int appliedResult = -1;
};

// Builds the table row by row: row() fills what the server sends, and the block around it sets
// what differs from the defaults, which expect no dialog, no report and a reply that isn't
// applied.
std::vector<ResultCase> resultCases() {
    const std::string undecodable = HttpResponce::kUndecodableMessage;
    std::vector<ResultCase> cases;
    auto add = [&](ResultCase c) { cases.push_back(std::move(c)); };
    auto row = [](const char* name, int8_t result, std::string message,
                  Reply::Fault fault = Reply::Fault::None) {
        ResultCase c;
        c.name = name;
        c.result = result;
        c.message = std::move(message);
        c.fault = fault;
        return c;
    };
    {
        // The message is the link and not a text to show: the dialog has its own title and text,
        // and its answer goes to the screen.
        ResultCase c = row("Update", -100, "http://update.example/kv.apk");
        c.dialog = true, c.title = "T147", c.text = "T148", c.codes = {70, 80}, c.delegated = true;
        add(c);
    }
    {
        // The server's message isn't shown for this code either; the fixed texts 145 and 146 are.
        ResultCase c = row("BackToIntro", -99, "go back");
        c.dialog = true, c.title = "T145", c.text = "T146", c.codes = {70, 60}, c.delegated = true;
        add(c);
    }
    {
        // Opens no dialog. It moves the overlay's idle time to 601 instead.
        ResultCase c = row("EndLogin", -98, "ended");
        c.idleTime = 601.f;
        add(c);
    }
    {
        // Result 0 plays no part here, because the scripted garbage replaces the whole reply. The
        // player sees the fixed message, and a report goes to the server.
        ResultCase c = row("GarbageBody", 0, "", Reply::Fault::Garbage);
        c.dialog = true, c.text = undecodable, c.codes = {0}, c.reports = 1;
        add(c);
    }
    {
        ResultCase c = row("EmptyBody", 0, "", Reply::Fault::EmptyBody);
        c.dialog = true, c.text = undecodable, c.codes = {0}, c.reports = 1;
        add(c);
    }
    {
        ResultCase c = row("Refusal", -5, "Not enough coins");
        c.dialog = true, c.text = "Not enough coins", c.codes = {0};
        add(c);
    }
    {
        // Shown as it stands: never a format.
        ResultCase c = row("FormatLikeMessage", -7, "%s%n%x %d%%");
        c.dialog = true, c.text = "%s%n%x %d%%", c.codes = {0};
        add(c);
    }
    {
        // 10240 characters, which must reach the label uncut.
        ResultCase c = row("LongMessage", -7, std::string(10 * 1024, 'm'));
        c.dialog = true, c.text = c.message, c.codes = {0};
        add(c);
    }
    {
        // An empty message still opens the dialog, so the refusal isn't silent.
        ResultCase c = row("EmptyMessage", -1, "");
        c.dialog = true, c.text = "", c.codes = {0};
        add(c);
    }
    {
        // 65 is 64 + 1: the flag triggers one achievement check and the screen sees the plain
        // result 1.
        ResultCase c = row("AchievementBit", 65, "");
        c.achievementChecks = 1, c.appliedResult = 1;
        add(c);
    }
    {
        // The flag on its own leaves 0, an ordinary success.
        ResultCase c = row("AchievementBitAlone", 64, "");
        c.achievementChecks = 1, c.appliedResult = 0;
        add(c);
    }
    {
        ResultCase c = row("Success", 0, "");
        c.appliedResult = 0;
        add(c);
    }
    return cases;
}

class MenuCommonResultTest : public MenuCommonTest,
                             public ::testing::WithParamInterface<ResultCase> {};

TEST_P(MenuCommonResultTest, ReplyIsHandledByItsResultCode) {
    const ResultCase& c = GetParam();
    // A known value, so the test can tell an idle time that was changed from one that wasn't.
    overlay->setNoTouchTime(5.f);
    if (c.fault == Reply::Fault::Garbage)
        world.script(17, Reply::garbage());
    else if (c.fault == Reply::Fault::EmptyBody)
        world.script(17, Reply::bytes(""));
    else
        world.scriptResult(17, c.result, c.message);

    screen->askUserBase(true);
    // Checked before a frame has run: the lock and the loading hint come with the call itself, not
    // with the reply.
    EXPECT_FALSE(touchEnabled());
    EXPECT_TRUE(overlay->isWebLoadingShown());
    ASSERT_TRUE(waitOutcomes(1));
    // The frames bring the dialog up, and the drain lets a report reach the world before it is
    // counted.
    frames.step(2);
    drain();

    EXPECT_EQ(screen->outcomes[0].applied, c.appliedResult >= 0);
    if (c.appliedResult >= 0) {
        EXPECT_EQ(screen->outcomes[0].result, c.appliedResult);
    }
    // The lock is gone whatever the result.
    EXPECT_EQ(screen->getWebLockCount(), 0);
    EXPECT_FALSE(overlay->isWebLoadingShown());
    EXPECT_TRUE(touchEnabled());

    auto* dialog = dynamic_cast<ferv::ConfirmDialog*>(top());
    // Checks both ways: a missing dialog fails, and so does an unexpected one.
    ASSERT_EQ(dialog != nullptr, c.dialog);
    if (dialog != nullptr) {
        EXPECT_EQ(textOf(dialog, "title"), c.title);
        EXPECT_EQ(textOf(dialog, "msg"), c.text);
        EXPECT_EQ(dialog->getButtonCodes(), c.codes);
        // Just the update and back-to-intro dialogs report to the screen, with guid 1; the plain
        // messages need no answer and have no delegate.
        EXPECT_EQ(dialog->getDelegate(), c.delegated ? screen : nullptr);
        if (c.delegated) {
            EXPECT_EQ(dialog->getGuid(), 1);
        }
    }
    EXPECT_FLOAT_EQ(overlay->getNoTouchTime(), c.idleTime > 0.f ? c.idleTime : 5.f);
    EXPECT_EQ(overlay->achievementChecks, c.achievementChecks);
    // The link is stored for -100 alone; other messages must not end up in its place.
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUpdateUrl(),
              c.result == -100 ? c.message : "");

    auto reports = world.requests<tr::userVisitLog::Request>(80000);
    ASSERT_EQ(reports.size(), c.reports);
    if (c.reports > 0) {
        EXPECT_EQ(reports[0].Step, -2048);
        EXPECT_EQ(reports[0].UserId, GameWorld::kUserId);
        EXPECT_EQ(reports[0].ClientInfo.Token, kToken);
        // The comment opens with the address that was called, then a divider, then the body in
        // printable form.
        const std::string url = world.urlFor(17);
        EXPECT_EQ(reports[0].Comment.substr(0, url.size()), url);
        const size_t divider = reports[0].Comment.find("\n========\n");
        ASSERT_NE(divider, std::string::npos);
        // What follows the divider is printable text, whatever the body held.
        for (char ch : reports[0].Comment.substr(divider + 10))
            EXPECT_TRUE(ch >= 0x20 && ch < 0x7f) << static_cast<int>(ch);
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, MenuCommonResultTest, ::testing::ValuesIn(resultCases()),
                         [](const auto& row) { return std::string(row.param.name); });

// Every byte a reply can carry as its result goes one way or the other.
class ResultRecorder : public ferv::MenuCommon {
public:
    static ResultRecorder* make() { return initScreen(new ResultRecorder()); }
    // Records the refusal instead of handling it, so the test below can run through 128 of them
    // without dialogs piling up.
    void confirmWebResponceFail(const std::string& message, int result, HttpResponce*) override {
        failed.push_back(result);
        lastMessage = message;
    }
    std::vector<int> failed;
    std::string lastMessage;

protected:
    ResultRecorder() = default;
};

TEST_F(MenuCommonTest, EveryResultByteGoesThroughTheConvention) {
    ResultRecorder* recorder = ResultRecorder::make();
    // Counts in an int: an int8_t can't hold 128, so a loop up to 127 in that type would not end.
    for (int value = -128; value <= 127; ++value) {
        const int8_t result = static_cast<int8_t>(value);
        const std::string body = GameWorld::envelopeBytes(result, "m");
        // The reply is put together by hand and handed to readReply directly, so all 256 values
        // run without a network call.
        HttpResponce record(false, "", "service 17", world.urlFor(17));
        record.setVectorData(std::vector<char>(body.begin(), body.end()), body.size());
        tr::getUserBase::Response reply;
        const size_t failuresBefore = recorder->failed.size();
        const int checksBefore = overlay->achievementChecks;
        const bool applied = recorder->readReply(&record, reply);

        if (value < 0) {
            EXPECT_FALSE(applied) << value;
            ASSERT_EQ(recorder->failed.size(), failuresBefore + 1) << value;
            EXPECT_EQ(recorder->failed.back(), value);
            continue;
        }
        EXPECT_TRUE(applied) << value;
        EXPECT_EQ(recorder->failed.size(), failuresBefore) << value;
        // 0x40 is 64, so the flag is set in 64 to 127 among the values that get here. 63 stays 63,
        // 64 becomes 0 and 127 becomes 63, each of the last two with one achievement check.
        const bool bit = value != 0 && (value & 0x40) != 0;
        EXPECT_EQ(overlay->achievementChecks, checksBefore + (bit ? 1 : 0)) << value;
        EXPECT_EQ(reply.Result, bit ? value - 64 : value) << value;
    }
}

TEST_F(MenuCommonTest, UpdateLinkIsKeptButOpenedOnlyWhenItIsHttp) {
    struct Case {
        const char* link;
        bool opened;
    } cases[] = {{"https://update.example/kv.apk", true}, {"javascript:alert(1)", false}};
    for (const Case& c : cases) {
        // Clears what the host recorded, so an address opened for the first link isn't counted for
        // the second.
        host->clear();
        testsupport::LogCapture log;
        world.scriptResult(17, -100, c.link);
        // The screen lives through both rounds and keeps its notes, so each round waits for one
        // more than it began with.
        const size_t before = screen->outcomes.size();
        screen->askUserBase(true);
        ASSERT_TRUE(waitOutcomes(before + 1));
        frames.step(2);
        // Stored as it came in both cases; whether it may be opened is decided when the button is
        // pressed.
        EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUpdateUrl(), c.link);
        ASSERT_TRUE(topIs<ferv::ConfirmDialog>());
        ASSERT_TRUE(tapDialogButton(80));
        using Method = platform::RecordingHostBackend::Method;
        EXPECT_EQ(host->count(Method::OpenUrl), c.opened ? 1u : 0u) << c.link;
        if (c.opened) {
            EXPECT_EQ(host->lastArgument(Method::OpenUrl), c.link);
        }
        // A link with another scheme is turned down with a line in the log instead of being passed
        // to the host.
        if (!c.opened) {
            EXPECT_GE(log.count("not an http or https"), 1u);
        }
        // The dialog stays, so the user can still quit.
        EXPECT_TRUE(topIs<ferv::ConfirmDialog>());
        // The dialog stays open after its button, so the test takes it off itself before the next
        // round.
        QuorvelLib::Director::popScene();
        frames.step();
    }
}

// ---- Input lock and transfer failures ---------------------------------------------------

// The second reply is held back long enough for the failure to be handled
// alone, even on a loaded machine.
TEST_F(MenuCommonTest, FailureOfOneOfTwoLockedCallsKeepsInputLockedUntilTheOther) {
    world.script(17, Reply::withStatus(500));
    world.script(24, Reply::bytes(GameWorld::envelopeBytes(0, "")).delayed(1500));
    const long long base = screen->askUserBase(true);
    const long long values = screen->askGlobalVals();
    // One lock for each call out, listed in the order in which the calls were sent.
    EXPECT_EQ(screen->getWebLockCount(), 2);
    EXPECT_EQ(screen->getLockedRequests(), (std::vector<long long>{base, values}));

    ASSERT_TRUE(waitFailures(1));
    // The failure gives back its own lock and no other: the count drops from 2 to 1 and the id
    // left is that of the second call. Touch and hint change when the count reaches 0.
    EXPECT_EQ(screen->getWebLockCount(), 1);
    EXPECT_EQ(screen->getLockedRequests(), std::vector<long long>{values});
    EXPECT_FALSE(touchEnabled());
    EXPECT_TRUE(overlay->isWebLoadingShown());
    EXPECT_TRUE(screen->getWithWebError());
    EXPECT_EQ(overlayMessage(), "T151");

    // A failed call leaves no outcome, so the first one is the held-back reply.
    ASSERT_TRUE(waitOutcomes(1));
    EXPECT_EQ(screen->getWebLockCount(), 0);
    EXPECT_TRUE(touchEnabled());
    EXPECT_FALSE(overlay->isWebLoadingShown());
}

// A background call takes no lock, so its failure has none to give back. If it lowered the count
// all the same, touch would come back while the other call is still out.
TEST_F(MenuCommonTest, FailedBackgroundCallLeavesALockedCallLocked) {
    world.script(17, Reply::withStatus(500));
    world.script(24, Reply::bytes(GameWorld::envelopeBytes(0, "")).delayed(1500));
    screen->askUserBase(false);
    screen->askGlobalVals();
    EXPECT_EQ(screen->getWebLockCount(), 1);

    ASSERT_TRUE(waitFailures(1));
    EXPECT_EQ(screen->getWebLockCount(), 1);
    EXPECT_FALSE(touchEnabled());
    EXPECT_TRUE(overlay->isWebLoadingShown());

    ASSERT_TRUE(waitOutcomes(1));
    EXPECT_TRUE(touchEnabled());
    EXPECT_FALSE(overlay->isWebLoadingShown());
}

TEST_F(MenuCommonTest, FailedDebugCallShowsNoMessageButReleasesItsLock) {
    world.script(-1, Reply::withStatus(500));
    tr::getUserBase::Request request;
    ferv::MenuCommon::fillEnvelope(request);
    // Sent through the HTTP manager itself, so the lock that sendStandardCall would take has to be
    // set up by hand: the id is registered first, then the hint is shown.
    const long long id = QuorvelLib::HttpManager::sharedHttpManager()->sendBinaryRequest(
        -1, ferv::Server::sharedServer()->getUrl(-1), 0, request);
    screen->registerHttpResponce(id);
    screen->showWebHint();
    EXPECT_EQ(screen->getLockedRequests(), std::vector<long long>{id});

    ASSERT_TRUE(waitFailures(1));
    // No message reaches the player for service -1, while the lock is released and the error flag
    // set as for other services.
    EXPECT_EQ(overlayMessage(), "");
    EXPECT_EQ(screen->getWebLockCount(), 0);
    EXPECT_TRUE(touchEnabled());
    EXPECT_TRUE(screen->getWithWebError());
}

// A screen that has shown nothing yet is useless once its call fails, so it leaves. One with
// visible content stays and can be used further.
TEST_F(MenuCommonTest, ScreenWhoseContentIsStillHiddenBacksOutOnFailure) {
    struct Case {
        bool contentVisible;
        bool stays;
    } cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        WorldScreen* covering = push(WorldScreen::make());
        covering->content->setVisible(c.contentVisible);
        // Scripted anew in each round, since each round makes a call of its own.
        world.script(17, Reply::withStatus(500));
        covering->askUserBase(true);
        ASSERT_TRUE(pumpUntil([&] { return !covering->failures.empty(); }));
        frames.step(2);
        EXPECT_EQ(top() == covering, c.stays) << c.contentVisible;
        EXPECT_EQ(top() == screen, !c.stays) << c.contentVisible;
        // The forced change was used by the back-out, or never set.
        EXPECT_FALSE(QuorvelLib::Director::s_forceTransition);
        if (c.stays) {
            QuorvelLib::Director::popScene();
            frames.step();
        }
    }
}

// A dialog went over the screen in the frame its first request failed: the
// back-out waits until the dialog is closed instead of taking the dialog off
// and leaving the screen on top with touch off.
TEST_F(MenuCommonTest, AHiddenScreenUnderADialogBacksOutOnceTheDialogCloses) {
    WorldScreen* covering = push(WorldScreen::make());
    covering->content->setVisible(false);
    covering->dialogBeforeFailure = true;
    world.script(17, Reply::withStatus(500));
    covering->askUserBase(true);
    ASSERT_TRUE(pumpUntil([&] { return !covering->failures.empty(); }));
    // The stack changes at once, but the engine may still be showing the old scene; the two agree
    // when the change of scene is done.
    auto shown = [] { return engine::Director::getInstance()->getRunningScene() == top(); };
    ASSERT_TRUE(pumpUntil(shown));
    settle();
    ASSERT_TRUE(topIs<ferv::ConfirmDialog>());
    // The first screen, the covering one and the dialog: the failure has taken nothing off.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 3u);
    EXPECT_FALSE(QuorvelLib::Director::s_forceTransition);

    // Closed as its button does.
    QuorvelLib::Director::popScene();
    // One pop closes the dialog. The covering screen then leaves by itself, which brings the first
    // screen to the top.
    EXPECT_TRUE(pumpUntil([&] { return top() == screen && shown(); }));
    settle();
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(touchEnabled());
    EXPECT_TRUE(testsupport::inputReleased(screen));
    EXPECT_FALSE(QuorvelLib::Director::s_forceTransition);
}

// A screen that backs out on its first failure while its other call is
// still out: that reply never reaches it, so its lock and the loading hint
// go with the screen, unless the screen below holds a lock of its own.
TEST_F(MenuCommonTest, AScreenLeavingWithACallOutTakesItsLockAndTheHintWithIt) {
    // The first round expects a clean release; in the second the screen below holds a lock from
    // before, which must survive the other screen's leaving.
    for (bool belowHoldsALock : {false, true}) {
        SCOPED_TRACE(belowHoldsALock ? "below holds a lock" : "below holds none");
        if (belowHoldsALock) screen->showWebHint();
        WorldScreen* covering = push(WorldScreen::make());
        covering->content->setVisible(false);
        world.script(17, Reply::withStatus(500));
        // Held back so that the failure comes first and the covering screen is gone by the time
        // this reply arrives.
        world.script(24, Reply::bytes(GameWorld::envelopeBytes(0, "")).delayed(300));
        covering->askUserBase(true);
        covering->askGlobalVals();
        ASSERT_TRUE(pumpUntil([&] { return top() == screen; }));
        // Lets the late reply come in as well, to show that it neither brings a lock back nor
        // takes one that isn't its own.
        drain();
        frames.step(2);
        EXPECT_EQ(overlay->isWebLoadingShown(), belowHoldsALock);
        EXPECT_EQ(screen->getWebLockCount(), belowHoldsALock ? 1 : 0);
        if (!belowHoldsALock) {
            EXPECT_TRUE(testsupport::inputReleased(screen));
            continue;
        }
        // The lock below is given back by its own holder, and input is free after that.
        screen->hideWebHint();
        EXPECT_TRUE(testsupport::inputReleased(screen));
    }
}

// Both ways of showing the hint count as a lock, though neither belongs to a request. Touch and
// hint come back with the last release, not the first.
TEST_F(MenuCommonTest, LocksWithoutARequestAreReleasedOneByOne) {
    screen->showWebHint();
    screen->showWebHintNoLocker();
    EXPECT_EQ(screen->getWebLockCount(), 2);
    EXPECT_FALSE(touchEnabled());
    screen->hideWebHint();
    EXPECT_EQ(screen->getWebLockCount(), 1);
    EXPECT_FALSE(touchEnabled());
    EXPECT_TRUE(overlay->isWebLoadingShown());
    screen->hideWebHint();
    EXPECT_EQ(screen->getWebLockCount(), 0);
    EXPECT_TRUE(touchEnabled());
    EXPECT_FALSE(overlay->isWebLoadingShown());
    // One release too many changes nothing.
    screen->hideWebHint();
    EXPECT_EQ(screen->getWebLockCount(), 0);
}

TEST_F(MenuCommonTest, BackAndHelpCallbacks) {
    WorldScreen* covering = push(WorldScreen::make());
    engine::Node* helpButton = engine::Node::create();
    // The help callback takes the page number from the tag of the node that sent it.
    helpButton->setTag(31);
    covering->callMenuEvent("onHelp", covering);  // no sender: no page to ask for
    (covering->*covering->getMenuEventHandle("onHelp"))(helpButton);
    // One page, from the second call: the call without a sender has asked for none.
    EXPECT_EQ(overlay->helpPages, std::vector<int>{31});

    covering->callMenuEvent("onBack", covering);
    frames.step();
    EXPECT_EQ(top(), screen);
    auto effects =
        engine::AudioEngine::getInstance()->getRequests(engine::AudioEngine::Op::PlayEffect);
    // Going back plays the exit sound once, and the help calls before it have played nothing.
    ASSERT_EQ(effects.size(), 1u);
    const std::string sound = ferv::MenuCommon::kExitSound;
    // Compares the end of the path, so the folder in front of the sound's name doesn't matter.
    EXPECT_EQ(effects[0].path.substr(effects[0].path.size() - sound.size()), sound);
}

}  // namespace
