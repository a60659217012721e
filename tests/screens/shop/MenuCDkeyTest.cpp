// Gift codes: the trimmed code, the empty code and the two kinds of reply.
#include <gtest/gtest.h>

#include "inputCDKey_types.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "screens/shop/MenuCDkey.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuShop.h"
#include "support/LogCapture.h"
#include "tests/screens/shop/ShopFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuCDkey;

// Drives the gift code popup from typed text through onOk to a local refusal, a grant or a refusal
// by the test world. Each test opens the popup above a shop hub, so that a screen swap can be told
// from a closed popup by looking at the scene stack. Where coins matter, they are set and shared
// with the world before the code is sent, so the balance after the reply is comparable.
class MenuCDkeyTest : public shoptest::ShopFixture {
protected:
    MenuCDkey* openOverHub() {
        hub = start(ferv::MenuShop::create());
        return push(MenuCDkey::create());
    }
    static void type(MenuCDkey* popup, const std::string& text) {
        popup->getControlByName<QuorvelLib::ZelkTextEditBox>("edtNickName")->setText(text);
    }
    ferv::MenuShop* hub = nullptr;
};

TEST_F(MenuCDkeyTest, ACodeOfBlanksIsRefusedLocally) {
    auto* popup = openOverHub();
    type(popup, "  \t");
    popup->onOk(nullptr);
    frames.step(2);
    EXPECT_EQ(riseUpText(popup), "T83");
    drain();
    EXPECT_TRUE(world.callsTo(MenuCDkey::kInputCDKey).empty());
}

TEST_F(MenuCDkeyTest, AGrantedCodeReplacesThePopupWithTheRewardScreenAndIsNeverLogged) {
    user().__set_SoftMoney(10);
    shareUser();
    ks::structRewards rewards;
    rewards.__set_SoftMoney(500);
    // The code is registered without blanks while the typed text has them, so the grant depends on
    // the popup trimming first.
    purchases.addGiftCode("ab", rewards);
    testsupport::LogCapture log;
    auto* popup = openOverHub();
    type(popup, " ab ");
    popup->onOk(nullptr);
    EXPECT_EQ(popup->getCode(), "ab");
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(world.requests<tr::inputCDKey::Request>(13000).at(0).CDKey, "ab");
    EXPECT_EQ(user().SoftMoney, 510);
    EXPECT_EQ(ferv::MenuFragResult::getRewardsData().SoftMoney, 500);
    const auto& stack = QuorvelLib::Director::getSceneStack();
    // Hub and reward screen make two; a popup left underneath would make three.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack[0], hub);
    EXPECT_EQ(log.count(" ab"), 0u);
}

TEST_F(MenuCDkeyTest, ARefusedCodeLeavesThePopupAndAppliesNothing) {
    user().__set_SoftMoney(10);
    shareUser();
    auto* popup = openOverHub();
    type(popup, "zz");
    popup->onOk(nullptr);
    // An unchanged balance means something only once the world has received the code.
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(13000).size() == 1; }));
    drain();
    frames.step(2);
    EXPECT_EQ(top(), popup);
    EXPECT_EQ(user().SoftMoney, 10);
}

}  // namespace
