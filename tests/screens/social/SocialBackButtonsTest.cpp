// The back buttons of the social screens that leave with their own handler:
// a tap on the layout's "btnBack" pops the screen and shows the one below.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/AudioEngine.h"
#include "screens/social/MenuInputInviteCode.h"
#include "screens/social/MenuLeaderboard.h"
#include "screens/social/MenuStoryFriends.h"
#include "screens/social/MenuUnion.h"
#include "screens/social/MenuUnionFormation.h"
#include "screens/social/MenuUnionMembers.h"
#include "tests/screens/social/FriendsFixture.h"
#include "tests/screens/social/GuildFixture.h"

namespace {

using namespace friendstest;

// Opens each social screen over a fresh Opener, taps its back button and expects the Opener on top
// again with no new exit sound. The table holds functions and not screens, because a screen must
// be built only after the stack has been restarted and the guild data for it is in place.
class SocialBackButtonsTest : public FriendsFixture {
protected:
    // Two cases write guild data into the shared state, which would otherwise stay for later
    // tests.
    void TearDown() override {
        FriendsFixture::TearDown();
        data->setIsInGuild(false);
        data->setMyGuild(ks::structGuildDetail());
        data->setCurGuildId(0);
    }
    static size_t exitSounds() {
        size_t n = 0;
        const std::string exit = ferv::MenuCommon::kExitSound;
        // Compares the end of the path, so a folder in front of the file name does not matter; the
        // length check keeps the subtraction from wrapping.
        for (const auto& request :
             engine::AudioEngine::getInstance()->getRequests(engine::AudioEngine::Op::PlayEffect))
            if (request.path.size() >= exit.size() &&
                request.path.compare(request.path.size() - exit.size(), exit.size(), exit) == 0)
                ++n;
        return n;
    }
};

TEST_F(SocialBackButtonsTest, TheBackButtonPopsTheScreenWithoutTheExitSound) {
    struct Case {
        const char* name;
        std::function<QuorvelLib::Scene*()> open;
    };
    const Case cases[] = {
        {"friends club", [&]() -> QuorvelLib::Scene* { return openClub(); }},
        {"invitation code",
         [&]() -> QuorvelLib::Scene* { return push(ferv::MenuInputInviteCode::create()); }},
        {"leaderboard",
         [&]() -> QuorvelLib::Scene* { return push(ferv::MenuLeaderboard::create()); }},
        {"friends grid",
         [&]() -> QuorvelLib::Scene* {
             ferv::MenuStoryFriends::openFriends(users({31, 32}));
             frames.step();
             return top();
         }},
        {"guild screen", [&]() -> QuorvelLib::Scene* { return push(ferv::MenuUnion::create()); }},
        {"guild line-up",
         [&]() -> QuorvelLib::Scene* {
             // Membership and guild are set before create, since create takes no arguments.
             data->setIsInGuild(true);
             data->setMyGuild(guildtest::guildOf(77, {{kMe, 1, true}}));
             return push(ferv::MenuUnionFormation::create());
         }},
        {"another guild's page",
         [&]() -> QuorvelLib::Scene* {
             data->setCurGuildId(55);
             return push(ferv::MenuUnionMembers::create());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Opener* below = startFresh(Opener::make());
        QuorvelLib::Scene* screen = c.open();
        ASSERT_NE(screen, nullptr);
        // Opening must have put a new screen on top, or the check after the tap would pass without
        // any pop.
        ASSERT_NE(screen, below);
        drain();
        frames.step(2);
        ASSERT_EQ(top(), screen);
        engine::Node* back = screen->getControlByName("btnBack");
        ASSERT_NE(back, nullptr);
        // The request log keeps growing, so the count is taken after opening and compared with the
        // one after the tap.
        const size_t sounds = exitSounds();
        taps.tapNode(back);
        frames.step(6);
        EXPECT_EQ(top(), below);
        EXPECT_EQ(exitSounds(), sounds);
        drain();
    }
}

}  // namespace
