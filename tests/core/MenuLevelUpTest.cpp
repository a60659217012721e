// The level-up popup against the game world: the unlock text of the first
// limit passed, the bag growth, and the energy counting up on its bar.
#include <string>

#include <gtest/gtest.h>

#include "core/home/MenuLevelUp.h"
#include "core/home/MenuMain.h"
#include "core/state/GlobalData.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/util/TextManager.h"
#include "support/GameWorldFixture.h"

namespace {

using ferv::MenuLevelUp;

// Compares two states of the user: old_ before the level-up and now_ after it. SetUp() makes them
// differ in level alone, a test changes the value it is about, and open() hands both to the client
// state before the popup is created.
class MenuLevelUpTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        for (int id = 281; id <= 285; ++id)
            texts.m_id2String[id].m_langString = {"unlock " + std::to_string(id)};
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        old_.__set_Name("Coach");
        old_.__set_Level(9);
        old_.__set_Energy(40);
        old_.__set_EnergyMax(100);
        old_.__set_BagSize(50);
        // Copying first keeps bag and energy equal, so a test sees growth only in what it changes
        // itself.
        now_ = old_;
        now_.__set_Level(11);
        auto& vals = data->getGlobalVals();
        // Going from 9 to 11 passes the limits 10 and 11, while the three at 30 stay out of reach.
        vals.__set_TrainroomLevelLimit(10);
        vals.__set_PvpLevelLimit(11);
        vals.__set_ChampionshipLevelLimit(30);
        vals.__set_GuildLevelLimit(30);
        vals.__set_ReputationLevelLimit(30);
        start(ferv::MenuMain::create());
    }
    void TearDown() override {
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        // The client state is shared between tests, so both user bases and the limits go back to
        // their defaults.
        data->setOldUserbase(kickvale::structs::Userbase());
        data->setUserbase(kickvale::structs::Userbase());
        data->setGlobalVals(kickvale::structs::structGlobalVals());
        GameWorldFixture::TearDown();
    }

    // The popup takes its values from the client state, so later changes to old_ or now_ need
    // another open(). A failed creation gives null, which the caller has to check.
    MenuLevelUp* open() {
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        data->setOldUserbase(old_);
        data->getUserbase() = now_;
        MenuLevelUp* popup = MenuLevelUp::create();
        EXPECT_NE(popup, nullptr);
        return popup == nullptr ? nullptr : push(popup);
    }
    static std::string text(MenuLevelUp* popup, const char* name) {
        auto* label = popup->getControlByName<QuorvelLib::ZelkLabel>(name);
        // A missing label gives a text of its own, so it cannot pass for an empty one.
        return label != nullptr ? label->getString() : "<none>";
    }
    // The bar is 200 long when full, so 40 of 100 gives 80.
    static float bar(MenuLevelUp* popup) {
        return popup->getControlByName<QuorvelLib::ZelkProgressBar>("engBar")->getLength();
    }
    static bool visible(MenuLevelUp* popup, const char* name) {
        engine::Node* node = popup->getControlByName(name);
        return node != nullptr && node->isVisible();
    }

    kickvale::structs::Userbase old_;
    kickvale::structs::Userbase now_;
};

// Two limits are passed at once, yet one text appears: 281, for the training room limit of 10.
TEST_F(MenuLevelUpTest, NamesOnlyTheFirstModeThatTheNewLevelOpens) {
    MenuLevelUp* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup, "unlock"), "unlock 281");
    EXPECT_TRUE(visible(popup, "nodeUnlock"));
    EXPECT_EQ(text(popup, "name"), "Coach");
    EXPECT_EQ(text(popup, "level"), "11");
    EXPECT_TRUE(popup->getShouldRenderParent());
    // The gift list is asked for at once (its script also serves service 47).
    EXPECT_TRUE(pumpUntil([&] {
        for (const auto& call : world.calls())
            if (call.path.find("getTasks") != std::string::npos) return true;
        return false;
    }));
}

TEST_F(MenuLevelUpTest, ALevelThatOpensNothingHidesTheUnlockNode) {
    // Neither limit lies in the step from 9 to 10: 9 was already reached, and 11 is still ahead.
    now_.__set_Level(10);
    auto& vals = ferv::GlobalData::sharedGlobalData()->getGlobalVals();
    vals.__set_TrainroomLevelLimit(9);  // reached before: old < limit fails
    MenuLevelUp* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_FALSE(visible(popup, "nodeUnlock"));
    EXPECT_EQ(text(popup, "unlock"), "");
}

TEST_F(MenuLevelUpTest, ALargerBagShowsItsGrowth) {
    // The bag grows from 50 to 55, and the difference is shown, not the new size.
    now_.__set_BagSize(55);
    MenuLevelUp* popup = open();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup, "bagSize"), "+5");
}

// The times add up: at 0.9 seconds the old value still stands, at 1.25 the bar is between 80 and
// 140, and at 1.55 the count has ended at 70 of 100, which is 140.
TEST_F(MenuLevelUpTest, RisingEnergyCountsUpOnTheBarAfterASecond) {
    now_.__set_Energy(70);
    MenuLevelUp* popup = open();
    ASSERT_NE(popup, nullptr);
    ASSERT_NE(popup->getEnergyCounter(), nullptr);
    EXPECT_TRUE(visible(popup, "energyInc"));
    EXPECT_EQ(text(popup, "energyInc"), "+30");
    frames.advanceTime(0.9);
    EXPECT_EQ(text(popup, "energy"), "40/100");
    EXPECT_FLOAT_EQ(bar(popup), 80.f);
    frames.advanceTime(0.35);  // half way through the count
    const float middle = bar(popup);
    EXPECT_GT(middle, 80.f);
    EXPECT_LT(middle, 140.f);
    frames.advanceTime(0.3);
    EXPECT_EQ(text(popup, "energy"), "70/100");
    EXPECT_FLOAT_EQ(bar(popup), 140.f);
}

// Without a rise no counter is created and the final values show at once. The bar is held between
// its ends: 150 of 100 stays at 200, and a maximum of 0 gives 0.
TEST_F(MenuLevelUpTest, EnergyThatDidNotRiseIsShownAsItStands) {
    struct Case {
        const char* what;
        int energy;
        int max;
        std::string shown;
        float length;
    };
    const Case cases[] = {
        {"lower energy", 30, 100, "30/100", 60.f},
        {"over the maximum: the bar stays full", 150, 100, "150/100", 200.f},
        {"no maximum: an empty bar", 20, 0, "20/0", 0.f},
    };
    for (const Case& c : cases) {
        // The old energy is set 10 above the new one, so no case counts as a rise.
        old_.__set_Energy(c.energy + 10);
        now_.__set_Energy(c.energy);
        now_.__set_EnergyMax(static_cast<int16_t>(c.max));
        MenuLevelUp* popup = open();
        ASSERT_NE(popup, nullptr) << c.what;
        EXPECT_EQ(popup->getEnergyCounter(), nullptr) << c.what;
        EXPECT_FALSE(visible(popup, "energyInc")) << c.what;
        EXPECT_EQ(text(popup, "energy"), c.shown) << c.what;
        EXPECT_FLOAT_EQ(bar(popup), c.length) << c.what;
        // Well past the time a count would need, so an unwanted one would have changed the text.
        frames.advanceTime(2.0);
        EXPECT_EQ(text(popup, "energy"), c.shown) << c.what;
        // Closed before the next case, which opens its own popup above the home screen.
        popup->onBack(nullptr);
        frames.step(2);
        EXPECT_TRUE(topIs<ferv::MenuMain>()) << c.what;
    }
}

}  // namespace
