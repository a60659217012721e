// The about screen against the game world: the wheel's limits and its turn
// by frames and by dragging, which items it shows at a given turn, and the
// one-time diamond reward.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ScreenBaseFixture.h"
#include "core/home/MenuAbout.h"
#include "engine/TimelineManager.h"
#include "tools/testserver/SettingsServices.h"

namespace {

// Shared ground for the about screen tests. The services object is built together with the
// fixture, before SetUp runs, so a test can set the reward before it opens the screen.
class MenuAboutTest : public screenbase::ScreenBaseFixture {
protected:
    void SetUp() override {
        ScreenBaseFixture::SetUp();
        // Two texts get known patterns, so a test can expect the filled-in label: 45 takes the
        // version as a string ("T45 v1.0.6"), 46 the diamonds as a number ("T46 +25").
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        texts.m_id2String[45].m_langString = {"T45 v%s"};
        texts.m_id2String[46].m_langString = {"T46 +%d"};
    }
    void TearDown() override {
        about = nullptr;
        ScreenBaseFixture::TearDown();
    }

    // Returns void because the ASSERT macros can't be used in a function with a result.
    void open() {
        about = push(ferv::MenuAbout::create());
        ASSERT_NE(about, nullptr);
    }
    engine::Node* wheel() const { return about->getControlByName("stuffNode"); }
    // Reads visibility straight from the wheel's children. The result is a set, so the order of
    // the children plays no part in a comparison.
    std::set<int> shownTags() const {
        std::set<int> tags;
        for (engine::Node* item : wheel()->getChildren())
            if (item->isVisible()) tags.insert(item->getTag());
        return tags;
    }

    testserver::SettingsServices services{world};
    ferv::MenuAbout* about = nullptr;
};

// Item i stands 45 degrees further round than the one before: rotation 90 + 45 * i, tag -45 * i,
// centre (r, r). For i = 0 that gives (2r, r), for i = 2 rotation 180 and (r, 0), for i = 3 the
// tag -135.
TEST_F(MenuAboutTest, TheItemsStandOnACircleAndOnlyTheFirstIsShownAtFirst) {
    open();
    EXPECT_EQ(labelOf(about, "version"), "T45 v1.0.6");
    const std::vector<engine::Node*>& items = wheel()->getChildren();
    // Fatal, because the items are indexed up to 3 below.
    ASSERT_EQ(items.size(), 4u);
    const float r = wheel()->getContentSize().width / 2.f;
    EXPECT_FLOAT_EQ(items[0]->getRotation(), 90.f);
    EXPECT_FLOAT_EQ(items[0]->getPositionX(), 2 * r);
    EXPECT_FLOAT_EQ(items[0]->getPositionY(), r);
    EXPECT_FLOAT_EQ(items[2]->getRotation(), 180.f);
    // Compared with a tolerance: the cosine of a quarter turn isn't exactly zero in floating
    // point.
    EXPECT_NEAR(items[2]->getPositionX(), r, 1e-3);
    EXPECT_NEAR(items[2]->getPositionY(), 0.f, 1e-3);
    EXPECT_EQ(items[3]->getTag(), -135);
    EXPECT_FLOAT_EQ(about->getMinAngle(), 40.f);
    // Four items at 45 degrees plus another 45 make 225; the same sum gives 45 for the empty wheel
    // tested below.
    EXPECT_FLOAT_EQ(about->getMaxAngle(), 225.f);
}

// The screen is created without open() so that its state before the first frame can be read: angle
// 0, with the first item alone visible. Pushing it brings the jump to 40.
TEST_F(MenuAboutTest, TheFirstFrameJumpsToTheLowestTurnThenTurnsByFrames) {
    about = ferv::MenuAbout::create();
    ASSERT_NE(about, nullptr);
    EXPECT_FLOAT_EQ(about->getAngle(), 0.f);
    EXPECT_EQ(shownTags(), std::set<int>{0});
    push(about);
    EXPECT_FLOAT_EQ(about->getAngle(), 40.f);
    // A frame turns the wheel by 0.1 degrees, so ten frames lead from 40 to 41. The wheel node
    // rotates the opposite way to the angle, the ball the same way.
    frames.step(10);
    EXPECT_NEAR(about->getAngle(), 41.f, 1e-3);
    EXPECT_NEAR(wheel()->getRotation(), -41.f, 1e-3);
    EXPECT_NEAR(about->getControlByName("ball")->getRotation(), 41.f, 1e-3);
}

// Creation is split into create_noinit and doinit, so the wheel can be emptied and initStuffs run
// again before the screen is pushed. The limits are then worked out for no items.
TEST_F(MenuAboutTest, WithoutItemsTheWheelStaysBetween40And45) {
    about = ferv::MenuAbout::create_noinit();
    ASSERT_NE(about, nullptr);
    ASSERT_NE(about->doinit(), nullptr);
    wheel()->removeAllChildren();
    about->initStuffs();
    EXPECT_FLOAT_EQ(about->getMaxAngle(), 45.f);
    push(about);
    // At 0.1 degrees a frame, 100 frames would lead from 40 to 50; the upper limit stops the turn
    // at 45.
    frames.step(100);
    EXPECT_NEAR(about->getAngle(), 45.f, 1e-3);
    // A drag of 300 to the right takes off 30 degrees: 45 - 30 = 15, which is below the lower
    // limit.
    taps.drag(engine::Vec2(100, 100), engine::Vec2(400, 100));
    frames.step();
    // Clamped at 40, then a frame or two of its own turn.
    EXPECT_GE(about->getAngle(), 40.f);
    EXPECT_LT(about->getAngle(), 40.5f);
}

TEST_F(MenuAboutTest, ADragTurnsTheWheelBackByATenthOfItsWidthThenClamps) {
    open();
    // 200 frames add about 20 degrees, to about 60. The drag below takes off 10, so the start must
    // be above 50 or the clamp at 40 would hide how far the drag really turned.
    frames.step(200);
    taps.down(engine::Vec2(100, 100));
    ASSERT_TRUE(about->getDragging());
    const float before = about->getAngle();
    ASSERT_GT(before, 50.f);
    // Five moves of 20 each cover 100 in all, and a tenth of that is the 10 degrees expected
    // below.
    for (int x = 120; x <= 200; x += 20) taps.move(engine::Vec2(static_cast<float>(x), 100));
    // No turn of its own while held.
    frames.step(5);
    EXPECT_NEAR(about->getAngle(), before - 10.f, 1e-3);
    taps.up(engine::Vec2(200, 100));
    EXPECT_FALSE(about->getDragging());

    taps.drag(engine::Vec2(100, 100), engine::Vec2(400, 100));
    frames.step();
    // Clamped at 40, then a frame or two of its own turn.
    EXPECT_GE(about->getAngle(), 40.f);
    EXPECT_LT(about->getAngle(), 40.5f);
    // Five drags of 400 to the left would add 200 degrees, from about 40 to about 240, past the
    // limit. At the limit the frame's own turn adds nothing, so the value can be compared as 225.
    for (int i = 0; i < 5; ++i) taps.drag(engine::Vec2(400, 100), engine::Vec2(0, 100));
    frames.step();
    EXPECT_FLOAT_EQ(about->getAngle(), 225.f);
}

// One turn of the wheel, given as the negative rotation that updateStuffs takes, and the tags
// expected to be visible at it.
struct ShownCase {
    const char* name;
    float x;
    std::set<int> tags;
};

// GoogleTest finds this by its name and prints the row's name in a failure instead of the raw
// bytes of the struct.
void PrintTo(const ShownCase& c, std::ostream* os) { *os << c.name; }

class AboutShownTest : public MenuAboutTest, public ::testing::WithParamInterface<ShownCase> {};

TEST_P(AboutShownTest, ItemsWithinTheHalfTurnAreShown) {
    const ShownCase& c = GetParam();
    open();
    // Called directly, with no frame before the check, so the wheel's own turn can't shift the
    // value under test.
    about->updateStuffs(c.x);
    EXPECT_EQ(shownTags(), c.tags);
}

// An item with tag t is visible while the truncated turn lies from t - 180 to t, both ends
// included. At -180 the first item (t = 0) is still in; at -200.5, cut to -200, it is out, while
// the second reaches down to -225.
INSTANTIATE_TEST_SUITE_P(
    Turns, AboutShownTest,
    ::testing::Values(ShownCase{"Start", -40.f, {0}},
                      // Truncation toward zero: -44.9 still hides the second item.
                      ShownCase{"JustBeforeTheSecond", -44.9f, {0}},
                      ShownCase{"TheSecond", -45.f, {0, -45}},
                      ShownCase{"HalfWay", -100.f, {0, -45, -90}},
                      ShownCase{"AllFour", -180.f, {0, -45, -90, -135}},
                      ShownCase{"FirstGone", -200.5f, {-45, -90, -135}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuAboutTest, TheRewardAddsTheDiamondsOnceWithItsMessage) {
    services.setAboutReward(25);
    user().__set_HardMoney(100);
    open();
    engine::Node* button = about->getControlByName("btnReward");
    ASSERT_NE(button, nullptr);
    taps.tapNode(button);
    frames.step(6);
    // The button's position is relative to its parent, so the parent converts it. The message is
    // expected to rise from that point.
    const engine::Vec2 world0 = button->getParent()->convertToWorldSpace(button->getPosition());
    EXPECT_FLOAT_EQ(about->getRiseUpMsgPos().x, world0.x);
    EXPECT_FLOAT_EQ(about->getRiseUpMsgPos().y, world0.y);
    // The diamonds arrive with the reply, so the test pumps until 100 + 25 shows.
    ASSERT_TRUE(pumpUntil([&] { return user().HardMoney == 125; }));
    QuorvelLib::Actor* box = about->getMessageBox();
    ASSERT_NE(box, nullptr);
    // With the diamond icon: the short line of the box.
    EXPECT_EQ(labelOf(box, "shortMsg"), "T46 +25");
    EXPECT_EQ(box->getAnimationManager()->getRunningSequenceName(), ferv::autoReleaseAnimNames[2]);
    EXPECT_EQ(world.callsTo(1304).size(), 1u);

    // Taken already: the refusal changes nothing.
    auto* message = box->getControlByName<engine::LabelTTF>("shortMsg");
    ASSERT_NE(message, nullptr);
    // The label is blanked so that a second message would be noticed; the old text left in place
    // would look the same as a new one.
    message->setString("");
    taps.tapNode(button);
    frames.step(6);
    // Waiting for the second call alone isn't enough: the drain and the frames after it give its
    // reply time to be handled before the unchanged values are checked.
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(1304).size() == 2u; }));
    drain();
    frames.step(2);
    EXPECT_EQ(user().HardMoney, 125);
    EXPECT_EQ(message->getString(), "");
}

TEST_F(MenuAboutTest, BackClosesTheScreenWithoutACall) {
    open();
    // Calls made by opening must be over before the count is taken, or they would be blamed on the
    // back button.
    settle();
    const size_t calls = world.calls().size();
    engine::Node* back = about->getControlByName("btnBack");
    ASSERT_NE(back, nullptr);
    taps.tapNode(back);
    EXPECT_TRUE(pumpUntil([&] { return top() == screen; }));
    settle();
    EXPECT_EQ(world.calls().size(), calls);
    about = nullptr;
}

}  // namespace
