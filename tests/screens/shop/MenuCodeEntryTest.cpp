// The code popups share their box: each cuts a typed code to its own limit
// and refuses an empty one with its own message.
#include <string>

#include <gtest/gtest.h>

#include "inputCDKey_types.h"
#include "inputInvitationCode_types.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/util/TextManager.h"
#include "screens/shop/MenuCDkey.h"
#include "screens/shop/MenuShop.h"
#include "screens/social/MenuInputInviteCode.h"
#include "tests/screens/shop/ShopFixture.h"

namespace {

namespace tr = kickvale::transport;

// Runs the gift code popup and the invitation popup through the same steps by way of their common
// base type. For each one a blank entry must show that popup's own message and send nothing, and
// then an overlong entry must be cut both in the popup and in the request it sends. The helpers
// take a flag that picks the popup and the matching request type.
class MenuCodeEntryTest : public shoptest::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // The invitation popup's message; the gift code's comes with the fixture.
        QuorvelLib::TextManager::sharedTextManager()->getTexts().m_id2String[82].m_langString = {
            "T82"};
    }
    ferv::MenuCodeEntry* open(bool invitation) {
        start(ferv::MenuShop::create());
        if (invitation) return push(ferv::MenuInputInviteCode::create());
        return push(ferv::MenuCDkey::create());
    }
    static void type(ferv::MenuCodeEntry* popup, const std::string& text) {
        popup->getControlByName<QuorvelLib::ZelkTextEditBox>("edtNickName")->setText(text);
    }
    // The code the popup's call carried.
    std::string sentCode(bool invitation) {
        if (invitation)
            return world
                .requests<tr::inputInvitationCode::Request>(
                    ferv::MenuInputInviteCode::kInputInvitationCode)
                .at(0)
                .InvitationCode;
        return world.requests<tr::inputCDKey::Request>(ferv::MenuCDkey::kInputCDKey).at(0).CDKey;
    }
};

TEST_F(MenuCodeEntryTest, EachPopupCutsTheCodeToItsLimitAndNamesAnEmptyOneItsWay) {
    const struct Case {
        const char* name;
        bool invitation;
        size_t limit;
        const char* emptyMessage;
    } cases[] = {
        {"gift code", false, 64u, "T83"},
        {"invitation code", true, 32u, "T82"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* popup = open(c.invitation);
        ASSERT_NE(popup, nullptr);
        type(popup, " ");
        popup->onOk(nullptr);
        frames.step(2);
        EXPECT_EQ(riseUpText(popup), c.emptyMessage);
        // Pending work is finished before looking at the calls, so a request sent by mistake would
        // have arrived by now.
        drain();
        // Calls are looked up per service, so the gift code sent in the first pass does not
        // disturb the check in the second.
        EXPECT_TRUE(world
                        .callsTo(c.invitation ? ferv::MenuInputInviteCode::kInputInvitationCode
                                              : ferv::MenuCDkey::kInputCDKey)
                        .empty());

        // A hundred characters exceed both limits, so one text shows the cut to 64 and the cut to
        // 32.
        type(popup, std::string(100, 'k'));
        popup->onOk(nullptr);
        EXPECT_EQ(popup->getCode(), std::string(c.limit, 'k'));
        drain();
        EXPECT_EQ(sentCode(c.invitation), std::string(c.limit, 'k'));
    }
}

}  // namespace
