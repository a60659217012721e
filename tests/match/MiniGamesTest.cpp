// The duel mini-games over tiny layouts of their own: the four-second limit,
// the overlay moved away while a game runs, the endings told to the delegate,
// the power bar's taps and the colour sequence's wrong tap; and the team
// colours of a two-team animation; the colour sequence tapped right and the
// swinging needle stopped on or off its target.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "match/BattleCards.h"
#include "match/MiniGames.h"
#include "quorvel/controls/Actor.h"
#include "support/ImageFixtures.h"

namespace {

// The winning mark comes from these widths: full is 100 and tgt is 20, so the bar must grow past
// 80. The 50 given to powerBar is not where it starts, because the game sets the width to 0 when
// it opens.
const char* kPowerBarLayout = R"({
  "sequences": [{"id": 0, "name": "timeout", "duration": 0.5},
                {"id": 1, "name": "showresult", "duration": 0.5}],
  "root": {"class": "Layer",
    "properties": [{"name": "contentSize", "type": "size", "value": [960, 640]}],
    "children": [
      {"class": "LabelTTF", "member": "timeLabel"},
      {"class": "Node", "member": "powerBar",
       "properties": [{"name": "contentSize", "type": "size", "value": [50, 10]}]},
      {"class": "Node", "member": "full",
       "properties": [{"name": "contentSize", "type": "size", "value": [100, 10]}]},
      {"class": "Node", "member": "tgt",
       "properties": [{"name": "contentSize", "type": "size", "value": [20, 10]}]},
      {"class": "Node", "member": "btnTouch"}
    ]}})";

// Unlike the other two layouts this one has a "failed" timeline in place of "timeout", since a
// wrong tap ends this game. The nodes c0 to c5 are looked up by index, so the layout needs one for
// each step of the sequence.
const char* kTouchLayout = R"({
  "sequences": [{"id": 0, "name": "failed", "duration": 0.5},
                {"id": 1, "name": "showresult", "duration": 0.5}],
  "root": {"class": "Layer",
    "children": [{"class": "Node", "member": "c0"}, {"class": "Node", "member": "c1"},
                 {"class": "Node", "member": "c2"}, {"class": "Node", "member": "c3"},
                 {"class": "Node", "member": "c4"}, {"class": "Node", "member": "c5"}]}})";

// The target is 200 wide and has no position of its own, so it reaches 100 to either side of x = 0
// when centred there. The needle's height of 40 is one the swing has to leave alone.
const char* kBalanceLayout = R"({
  "sequences": [{"id": 0, "name": "timeout", "duration": 0.5},
                {"id": 1, "name": "showresult", "duration": 0.5}],
  "root": {"class": "Layer",
    "children": [
      {"class": "Node", "member": "navigator",
       "properties": [{"name": "position", "type": "position", "value": [0, 40]}]},
      {"class": "Node", "member": "tgt",
       "properties": [{"name": "contentSize", "type": "size", "value": [200, 10]}]},
      {"class": "Node", "member": "btnTouch"}
    ]}})";

class Ground : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(Ground)

protected:
    Ground() = default;
};

// Counts the endings and ignores the numbers passed with a win, so a test can tell an ending told
// once from one told twice or not at all.
struct Endings : ferv::MiniGameDelegate {
    void onMiniGameEnd(int, int) override { ++won; }
    void onMiniGameFailed() override { ++failed; }
    int won = 0;
    int failed = 0;
};

class MiniGamesTest : public matchtest::BattleFixture {
protected:
    // The layouts must be written before a game is created. Ground runs underneath, so a pushed
    // game has a scene to go back to when it closes.
    void SetUp() override {
        BattleFixture::SetUp();
        resources.write("res/minigame/ccbPowerBar.ccbi", kPowerBarLayout);
        resources.write("res/minigame/ccbTouch123.ccbi", kTouchLayout);
        resources.write("res/minigame/ccbBalance.ccbi", kBalanceLayout);
        QuorvelLib::Director::runWithScene(Ground::create());
        frames.step();
    }

    // Does by hand what a plain create would do in one go, so that the delegate is in place before
    // onInit runs. It gives null when creation or onInit fails, which is why each caller asserts
    // on the result. The game has already run one frame when it is returned.
    template <class G>
    G* push() {
        G* game = G::create_noinit();
        if (game == nullptr) return nullptr;
        game->setDelegate(&endings);
        if (!game->onInit()) return nullptr;
        QuorvelLib::Director::pushScene(game);
        frames.step();
        return game;
    }

    // The games hold a pointer to this member, so it has to live as long as the scene does. Each
    // test gets a new fixture and so starts with both counts at 0.
    Endings endings;
};

TEST_F(MiniGamesTest, UntouchedForFourSecondsTheGameTimesOutAndFails) {
    auto* game = push<ferv::miniGamePowerBar>();
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(overlay->getPositionX(), ferv::miniGameBase::kOverlayAwayX);
    EXPECT_FALSE(overlay->isVisible());
    // With the frame already run in push, the game has had 13 frames here and must still be open.
    // The five below make 18, so the four-second limit falls between the two checks.
    frames.step(12);
    EXPECT_FALSE(game->isFailed());
    frames.step(5);
    EXPECT_TRUE(game->isFailed());
    EXPECT_FALSE(game->isWon());
    // A timed-out game takes no more taps.
    game->onTouch(nullptr, 0);
    game->onTouch(nullptr, 0);
    EXPECT_FALSE(game->isWon());
    // The delegate hears of the failure when the scene is popped. The two frames let the pop take
    // effect, after which the overlay must be back at 0 and visible.
    game->onPopScene(nullptr);
    frames.step(2);
    EXPECT_EQ(endings.failed, 1);
    EXPECT_EQ(endings.won, 0);
    EXPECT_FLOAT_EQ(overlay->getPositionX(), 0.f);
    EXPECT_TRUE(overlay->isVisible());
}

TEST_F(MiniGamesTest, ThePowerBarFillsBeyondItsTargetAndTheWinIsTold) {
    auto* game = push<ferv::miniGamePowerBar>();
    ASSERT_NE(game, nullptr);
    EXPECT_FLOAT_EQ(game->getControlByName("powerBar")->getContentSize().width, 0.f);
    // Two taps take the bar from 0 to 60, so a tap adds 30. The third brings it to 90, past the
    // mark of 80.
    for (int i = 0; i < 2; ++i) game->onTouch(nullptr, 0);
    EXPECT_FALSE(game->isWon());  // 60 is not beyond 100 - 20
    game->onTouch(nullptr, 0);
    EXPECT_TRUE(game->isWon());
    // onResult closes a won game and leads to the delegate's call; isWon alone tells the delegate
    // nothing.
    game->onResult(nullptr);
    frames.step(2);
    EXPECT_EQ(endings.won, 1);
    EXPECT_EQ(endings.failed, 0);
}

TEST_F(MiniGamesTest, TheColourSequenceFailsOnAWrongTap) {
    auto* game = push<ferv::miniGameTouch123>();
    ASSERT_NE(game, nullptr);
    // The sequence is read from the game and not assumed, so the test holds whatever colours were
    // dealt.
    const int first = game->getColour(0);
    using Tap = void (ferv::miniGameTouch123::*)(engine::Ref*, unsigned);
    // The order matters: a colour number is the index into this table, with 0 for red, 1 for green
    // and 2 for blue.
    const Tap taps[] = {&ferv::miniGameTouch123::onTouchRed, &ferv::miniGameTouch123::onTouchGreen,
                        &ferv::miniGameTouch123::onTouchBlue};
    (game->*taps[first])(nullptr, 0);
    EXPECT_EQ(game->getNextIndex(), 1);
    (game->*taps[(game->getColour(1) + 1) % 3])(nullptr, 0);
    // Adding one modulo 3 gives a different colour for each value, with 2 wrapping to 0, so the
    // second tap is sure to be wrong. One such tap is enough to fail.
    EXPECT_TRUE(game->isFailed());
}

TEST_F(MiniGamesTest, EachSidesAnimationShowsTheOtherSidesSpritesInRed) {
    // The four files share the same pixels, since the test tells the textures apart by their cache
    // key and not by what they show.
    const auto pixels =
        testsupport::encodePng(2, 2, 4, testsupport::solidPixels(2, 2, 4, 200, 10, 10));
    for (const char* name : {"shirt.png", "shirt_red.png", "boots.png", "boots_red.png"})
        resources.write(std::string("res/animations/") + name, pixels);
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    for (const bool rightSide : {true, false}) {
        SCOPED_TRACE(rightSide);
        // A new actor is made for each side, because setTeamColours changes the textures of its
        // sprites and would leave the first pass's result behind.
        QuorvelLib::Actor* actor = QuorvelLib::Actor::create();
        engine::Sprite* left =
            engine::Sprite::createWithTexture(cache->addImage("res/animations/shirt.png"));
        engine::Sprite* right =
            engine::Sprite::createWithTexture(cache->addImage("res/animations/boots.png"));
        actor->addChild(left);
        actor->addChild(right);
        // The sprites are found by registered name, and the LEFT or RIGHT at its start gives the
        // team. The digits differ so that more than one number is covered.
        actor->regeisterControl("LEFT0", left);
        actor->regeisterControl("RIGHT8", right);
        ferv::BattleCards::setTeamColours(actor, rightSide);
        // Only the end of the key is looked for, as the key may carry a longer path in front of
        // the file name.
        const bool leftRed =
            left->getTexture()->getKey().find("shirt_red.png") != std::string::npos;
        const bool rightRed =
            right->getTexture()->getKey().find("boots_red.png") != std::string::npos;
        // With rightSide true the LEFT sprite turns red and the RIGHT one keeps its own texture;
        // with false it is the reverse. Both are checked, so painting both or neither fails.
        EXPECT_EQ(leftRed, rightSide);
        EXPECT_EQ(rightRed, !rightSide);
    }
}

TEST_F(MiniGamesTest, TheColourSequenceTappedInOrderIsWon) {
    auto* game = push<ferv::miniGameTouch123>();
    ASSERT_NE(game, nullptr);
    using Tap = void (ferv::miniGameTouch123::*)(engine::Ref*, unsigned);
    const Tap taps[] = {&ferv::miniGameTouch123::onTouchRed, &ferv::miniGameTouch123::onTouchGreen,
                        &ferv::miniGameTouch123::onTouchBlue};
    const engine::Color3B shown[] = {engine::Color3B(255, 0, 0), engine::Color3B(0, 255, 0),
                                     engine::Color3B(0, 0, 255)};
    for (int i = 0; i < ferv::miniGameTouch123::kLength; ++i) {
        SCOPED_TRACE(i);
        const int colour = game->getColour(i);
        // The nodes show the sequence to the player, so the colour on node i must be the one the
        // game expects at step i.
        const engine::Color3B node = game->getControlByName("c" + std::to_string(i))->getColor();
        EXPECT_TRUE(node.r == shown[colour].r && node.g == shown[colour].g &&
                    node.b == shown[colour].b);
        // Checked before every tap, so a win that comes before the last step is caught.
        EXPECT_FALSE(game->isWon());
        (game->*taps[colour])(nullptr, 0);
    }
    EXPECT_TRUE(game->isWon());
    EXPECT_FALSE(game->isFailed());
    // Taps after the win change nothing.
    (game->*taps[(game->getColour(0) + 1) % 3])(nullptr, 0);
    EXPECT_FALSE(game->isFailed());
    game->onResult(nullptr);
    frames.step(2);
    EXPECT_EQ(endings.won, 1);
}

TEST_F(MiniGamesTest, TheNeedleMissedPausesAMomentAndStoppedOnTheTargetWins) {
    auto* game = push<ferv::miniGameBalance>();
    ASSERT_NE(game, nullptr);
    engine::Node* needle = game->getControlByName("navigator");
    ASSERT_NE(needle, nullptr);
    // One frame into its swing from the far left towards the middle.
    EXPECT_LT(needle->getPositionX(), -ferv::miniGameBalance::kSwing / 2.f);
    // The swing may move the needle sideways only; the height comes from the layout.
    EXPECT_FLOAT_EQ(needle->getPositionY(), 40.f);

    // A tap far from the target holds the needle while it bounces larger,
    // then it is its own size again and swings on.
    game->onTouch(nullptr, 0);
    EXPECT_FALSE(game->isWon());
    // The place is noted after the tap, as the needle must stay there through the bounce. One
    // frame later it is over 1.2 times its size, and a frame after that it is back to 1.
    const float heldAt = needle->getPositionX();
    frames.step();
    EXPECT_FLOAT_EQ(needle->getPositionX(), heldAt);
    EXPECT_GT(needle->getScale(), 1.2f);
    frames.step();
    EXPECT_FLOAT_EQ(needle->getScale(), 1.f);
    ASSERT_TRUE(frames.waitFor([&] { return needle->getPositionX() != heldAt; }, 2));
    frames.step(2);
    EXPECT_FLOAT_EQ(needle->getScale(), 1.f);

    // The needle crosses the middle within a swing; a tap there wins and
    // stops it.
    ASSERT_TRUE(frames.waitFor([&] { return std::fabs(needle->getPositionX()) < 100.f; }, 12));
    // The wait above ended with the needle less than 100 from the middle, which is within the
    // 200-wide target, so this tap hits.
    game->onTouch(nullptr, 0);
    EXPECT_TRUE(game->isWon());
    const float stoppedAt = needle->getPositionX();
    frames.step(3);
    EXPECT_FLOAT_EQ(needle->getPositionX(), stoppedAt);
    game->onResult(nullptr);
    frames.step(2);
    EXPECT_EQ(endings.won, 1);
    EXPECT_EQ(endings.failed, 0);
}

}  // namespace
