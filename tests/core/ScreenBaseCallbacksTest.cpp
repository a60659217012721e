// The shared buttons of a list row (an announcement page) pressed with real
// touches: the screen each one opens, the call it sends, and the report of
// the row's action with its caller extra.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "actionAnnouncement_types.h"
#include "core/home/MenuGameMode.h"
#include "getChampionships_types.h"
#include "getGuildDetail_types.h"
#include "getWinningQuestions_types.h"
#include "quorvel/net/HttpManager.h"
#include "receiveAnnouncementReward_types.h"
#include "screens/shop/MenuGachaNew.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/squad/MenuStorageExpansion.h"
#include "tests/core/ScreenBaseFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using Method = platform::RecordingHostBackend::Method;

constexpr int kRowId = 4711;
constexpr const char* kAction = "goto('shop', 3)";
constexpr const char* kLink = "https://news.example/cup";

struct CallbackCase {
    const char* callback;
    // What is on top afterwards: "" for the screen itself.
    const char* pushed;
    bool (*isPushed)();
    // The call the press sends besides the report; 0 for none.
    int call;
    bool reported;
};

template <class T>
bool isTop() {
    return dynamic_cast<T*>(QuorvelLib::Director::getCurrentScene()) != nullptr;
}

class ScreenBaseCallbacksTest : public screenbase::ScreenBaseFixture,
                                public ::testing::WithParamInterface<CallbackCase> {
protected:
    // The caller extra "exid" of the screen's request to that service: on
    // the record while the reply waits (a covered screen handles it only
    // when it is back on top), else as the screen saw it.
    std::string exidOfRequest(int serviceId) {
        QuorvelLib::HttpManager* manager = QuorvelLib::HttpManager::sharedHttpManager();
        for (long long id : screen->getHttpResponceIds()) {
            std::shared_ptr<HttpResponce> record = manager->peekResponce(id);
            if (record == nullptr) continue;
            if (record->getNameKey() != QuorvelLib::HttpManager::serviceNameKey(serviceId))
                continue;
            std::map<std::string, std::string>& values = record->getKeyValues();
            auto it = values.find("exid");
            return it == values.end() ? "<none>" : it->second;
        }
        for (const auto& seen : screen->replies)
            if (seen.nameKey == QuorvelLib::HttpManager::serviceNameKey(serviceId))
                return seen.exid;
        return "<no request>";
    }
};

TEST_P(ScreenBaseCallbacksTest, RowButtonOpensItsScreenSendsItsCallAndReportsTheAction) {
    const CallbackCase& c = GetParam();
    QuorvelLib::ZelkItem* cell = addRow(kRowId, kAction, kLink);
    press(cell, c.callback);

    if (c.isPushed != nullptr) {
        EXPECT_TRUE(c.isPushed()) << "expected " << c.pushed;
    } else {
        // A quick reply may already have put its dialog over the screen.
        EXPECT_TRUE(top() == screen || dialog() != nullptr);
    }
    const size_t expectedCalls = (c.call != 0 ? 1u : 0u) + (c.reported ? 1u : 0u);
    if (expectedCalls > 0) {
        ASSERT_TRUE(world.waitForCalls(expectedCalls, std::chrono::seconds(10)));
    }
    if (c.reported) {
        EXPECT_EQ(exidOfRequest(1202), "0");
    }
    drain();

    auto reports = world.requests<tr::actionAnnouncement::Request>(1202);
    ASSERT_EQ(reports.size(), c.reported ? 1u : 0u);
    if (c.reported) {
        EXPECT_EQ(reports[0].AnnouncementId, kRowId);
        EXPECT_EQ(reports[0].ActionFunc, kAction);
        EXPECT_EQ(reports[0].ClientInfo.Token, kToken);
    }
    // The game-mode hub asks for its three displays whenever it enters, and
    // its ladder display fetches a picture.
    size_t calls = 0;
    for (const auto& call : world.calls()) {
        const bool hubDisplay = call.serviceId == 304 || call.serviceId == 312 ||
                                call.serviceId == 313 ||
                                call.path.rfind("/ferv/playerProfile/", 0) == 0;
        if (!hubDisplay) ++calls;
    }
    EXPECT_EQ(calls, expectedCalls);

    switch (c.call) {
        case 500: {
            auto asked = world.requests<tr::getChampionships::Request>(500);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].GuildId, -1);
            EXPECT_EQ(asked[0].getType, ks::Chshp_Type::CHSHPTYPE_NORMAL);
            break;
        }
        case 800: {
            auto asked = world.requests<tr::getGuildDetail::Request>(800);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].GuildId, -1);
            break;
        }
        case 1203: {
            auto asked = world.requests<tr::receiveAnnouncementReward::Request>(1203);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].AnnouncementId, kRowId);
            break;
        }
        case 15000: {
            auto asked = world.requests<tr::getWinningQuestions::Request>(15000);
            ASSERT_EQ(asked.size(), 1u);
            EXPECT_EQ(asked[0].SheetType, ks::SHEET_TYPE::ST_ONCE);
            break;
        }
        default:
            break;
    }
    const bool opensLink = std::string(c.callback) == "onOpenUrl";
    EXPECT_EQ(host->count(Method::OpenUrl), opensLink ? 1u : 0u);
    if (opensLink) {
        EXPECT_EQ(host->lastArgument(Method::OpenUrl), kLink);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Callbacks, ScreenBaseCallbacksTest,
    ::testing::Values(
        CallbackCase{"onGotoShop", "MenuShopDiamond", &isTop<ferv::MenuShopDiamond>, 0, true},
        CallbackCase{"onAddDiamond", "MenuShopDiamond", &isTop<ferv::MenuShopDiamond>, 0, false},
        CallbackCase{"onGotoGameMode", "MenuGameMode", &isTop<ferv::MenuGameMode>, 0, true},
        CallbackCase{"onGotoGacha", "MenuGachaNew", &isTop<ferv::MenuGachaNew>, 0, true},
        CallbackCase{"onDilatation", "MenuStorageExpansion", &isTop<ferv::MenuStorageExpansion>, 0,
                     false},
        CallbackCase{"onOpenUrl", "", nullptr, 0, true},
        CallbackCase{"onGotoChampionship", "", nullptr, 500, true},
        CallbackCase{"onGotoGuildChampionship", "", nullptr, 800, true},
        CallbackCase{"onRecieve", "", nullptr, 1203, false},
        CallbackCase{"onSurvey", "", nullptr, 15000, false}),
    [](const auto& row) { return std::string(row.param.callback); });

using ScreenBaseRowTest = screenbase::ScreenBaseFixture;

// The buttons outside a row have no page to report.
TEST_F(ScreenBaseRowTest, ButtonsOutsideARowReportNothing) {
    screen->onGotoGacha(nullptr);
    EXPECT_TRUE(isTop<ferv::MenuGachaNew>());
    QuorvelLib::Director::s_forceTransition = true;
    QuorvelLib::Director::popScene();
    frames.step(2);
    screen->onRecieve(nullptr);
    screen->onOpenUrl(nullptr);
    frames.step(2);
    drain();
    EXPECT_TRUE(world.calls().empty());
    EXPECT_EQ(host->count(Method::OpenUrl), 0u);
}

// A link that is not http or https is never opened; the press is still reported.
TEST_F(ScreenBaseRowTest, RowLinkOfAnotherSchemeIsNotOpened) {
    QuorvelLib::ZelkItem* cell = addRow(12, "open", "file:///etc/passwd");
    press(cell, "onOpenUrl");
    ASSERT_TRUE(world.waitForCalls(1, std::chrono::seconds(10)));
    drain();
    EXPECT_EQ(host->count(Method::OpenUrl), 0u);
    ASSERT_EQ(world.requests<tr::actionAnnouncement::Request>(1202).size(), 1u);
    // The report's reply runs the hook once the screen handles it.
    EXPECT_EQ(screen->afterActions, 1);
    EXPECT_EQ(screen->replies.back().exid, "0");
}

}  // namespace

namespace {

class PlainScreen : public ferv::MenuCommon {
public:
    static PlainScreen* make() { return initScreen(new PlainScreen()); }

protected:
    PlainScreen() = default;
};

// Loading a layout binds the common pair and the nine shared buttons; the
// bag enlargement is left to the screens that show the bag.
TEST_F(ScreenBaseRowTest, LayoutsBindTheSharedButtonsButNotTheBagEnlargement) {
    PlainScreen* plain = PlainScreen::make();
    plain->loadCCB("res/uis/ccbAutoReleaseMsgBox.ccbi");
    for (const char* name :
         {"onBack", "onHelp", "onGotoShop", "onAddDiamond", "onGotoGameMode", "onGotoGacha",
          "onGotoChampionship", "onGotoGuildChampionship", "onOpenUrl", "onRecieve", "onSurvey"})
        EXPECT_NE(plain->getMenuEventHandle(name), nullptr) << name;
    EXPECT_EQ(plain->getMenuEventHandle("onDilatation"), nullptr);
}

}  // namespace
