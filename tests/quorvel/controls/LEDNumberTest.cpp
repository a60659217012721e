#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "quorvel/controls/ZelkLEDNumber.h"

using namespace engine;
using QuorvelLib::ZelkLEDNumber;

namespace {

class LEDNumberTest : public controlstest::ControlsFixture {
protected:
    static bool lit(int glyph, int r, int c) {
        return ZelkLEDNumber::LedDotArray[glyph * 56 + r * 7 + c] != 0;
    }
    static Node* dot(ZelkLEDNumber* led, int r, int c) {
        return led->getChildren()[static_cast<size_t>(r * 7 + c)];
    }
};

TEST_F(LEDNumberTest, DotsFormACentredGrid) {
    ZelkLEDNumber* led = ZelkLEDNumber::create("dot.png", 29);
    ASSERT_NE(led, nullptr);
    ASSERT_EQ(led->getChildrenCount(), 56u);
    // 5 x 5 dots, gap 1.
    EXPECT_EQ(dot(led, 0, 0)->getPosition(), Vec2(-18, 44.5f));
    EXPECT_EQ(dot(led, 7, 6)->getPosition(), Vec2(18, 2.5f));
    // 0 shows at once.
    EXPECT_EQ(dot(led, 2, 3)->getOpacity(), 0);
    EXPECT_EQ(dot(led, 2, 0)->getOpacity(), 255);
    EXPECT_EQ(ZelkLEDNumber::create("missing.png", 29), nullptr);
}

TEST_F(LEDNumberTest, OutOfRangeValuesShowTheMinusSign) {
    ZelkLEDNumber* led = ZelkLEDNumber::create("dot.png", 29);
    for (int value : {-3, 12}) {
        led->setNumber(value, true);
        EXPECT_EQ(led->getNumber(), 10) << value;
        for (int r = 0; r < 8; ++r)
            for (int c = 0; c < 7; ++c)
                EXPECT_EQ(dot(led, r, c)->getOpacity(), lit(10, r, c) ? 255 : 0)
                    << value << " " << r << "," << c;
    }
    // The minus sign: the fourth and fifth rows, all but the outer columns.
    EXPECT_TRUE(lit(10, 3, 1));
    EXPECT_FALSE(lit(10, 3, 0));
    EXPECT_FALSE(lit(10, 2, 3));
}

TEST_F(LEDNumberTest, FadedChangeTouchesOnlyWhatChanges) {
    ZelkLEDNumber* led = ZelkLEDNumber::create("dot.png", 29);
    scene->addChild(led);
    led->setNumber(8, true);
    led->setNumber(0);
    for (int r = 0; r < 8; ++r) {
        for (int c = 0; c < 7; ++c) {
            Node* d = dot(led, r, c);
            // Lit dots of 0 fade in (even when opaque); dots that go dark fade out;
            // dots dark in both stay untouched.
            bool touched = lit(0, r, c) || lit(8, r, c);
            EXPECT_EQ(d->getNumberOfRunningActions(), touched ? 1u : 0u) << r << "," << c;
        }
    }
    // The middle of rows 4 and 5 is what 8 has and 0 lacks.
    EXPECT_TRUE(lit(8, 3, 3) && !lit(0, 3, 3));
    frames.advanceTime(0.6);
    EXPECT_EQ(dot(led, 3, 3)->getOpacity(), 0);
    EXPECT_EQ(dot(led, 0, 0)->getOpacity(), 255);
    EXPECT_EQ(led->getNumber(), 0);
}

}  // namespace
