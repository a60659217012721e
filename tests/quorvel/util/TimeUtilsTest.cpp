/*
 * Checks how seconds, time stamps, version numbers and counts turn into text, and how the current
 * time is read. The fixture sets the zone to UTC before each test and puts the old one back
 * afterwards, with a tzset after each change so that the C library takes it over. The stamp tests
 * depend on that zone, while durations are plain arithmetic. The clock helpers follow the engine
 * clock, which one test replaces by a manual one.
 */
#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "quorvel/util/TimeUtils.h"

using namespace QuorvelLib;

namespace {

// Dates are shown in local time; the tests pin the zone.
class TimeUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        const char* old = getenv("TZ");
        hadTz_ = old != nullptr;
        // Copied because the setenv below may invalidate the text that getenv points to.
        if (old) oldTz_ = old;
        setenv("TZ", "UTC", 1);
        tzset();
    }
    void TearDown() override {
        if (hadTz_)
            setenv("TZ", oldTz_.c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    // An unset TZ is not the same as an empty one, so the text alone could not tell TearDown what
    // to restore.
    bool hadTz_ = false;
    std::string oldTz_;
};

}  // namespace

TEST_F(TimeUtilsTest, Durations) {
    struct Case {
        std::string got;
        const char* want;
    };
    // Fractions are cut off, so 59.9 stays 00:59. timeStamp2RemineTime leaves out a zero second
    // unit, while timeSnap2String keeps the seconds even at 0. The short form drops minutes and
    // seconds once there are hours: 3725 is 3600 + 125 and shows one hour.
    const Case cases[] = {
        {time2String(59.9f), "00:59"},
        {time2String(3600), "01:00:00"},
        {time2String(3725), "01:02:05"},
        {time2String2(3725), "2 m 05 s"},
        {mtime2String(65.25f), "01:05.25"},
        {mtime2String(5.0f), "00:05.00"},
        {timeStamp2RemineTime(0), "0"},
        {timeStamp2RemineTime(-5), "0"},
        {timeStamp2RemineTime(59), "59秒"},
        {timeStamp2RemineTime(60), "1分钟"},
        {timeStamp2RemineTime(61), "1分1秒"},
        {timeStamp2RemineTime(3600), "1小时"},
        {timeStamp2RemineTime(3660), "1小时1分"},
        {timeStamp2RemineTime(86400), "1天"},
        {timeStamp2RemineTime(90000), "1天1小时"},
        {timeSnap2String(3600), "1小时0秒"},
        {timeSnap2String(90061), "1天1小时1分1秒"},
        {timeSnap2String(0), "0秒"},
        {timeSnap2StringShort(3725), "1小时"},
        {timeSnap2StringShort(125), "2分5秒"},
        {timeSnap2StringShort(172800), "2天"},
        {timeSnap2StringShort(7), "7秒"},
        {timeSnap2StringShort(-7), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
    // Durations beyond the int range are clamped rather than overflowing.
    EXPECT_FALSE(time2String(1e30f).empty());
    // Converting such a float straight to int would be undefined. Only a non-empty text is
    // required, not a particular one.
    EXPECT_FALSE(mtime2String(-1e30f).empty());
}

TEST_F(TimeUtilsTest, ElapsedTime) {
    struct Case {
        long long s;
        const char* want;
    };
    // The largest unit that fits is used and rounded down: 3599 / 60 gives 59 minutes. A stamp in
    // the future, here -100, counts as just now.
    const Case cases[] = {{59, "刚刚"},      {60, "1分钟前"},     {3599, "59分钟前"},
                          {3600, "1小时前"}, {86399, "23小时前"}, {86400, "1天前"},
                          {-100, "刚刚"}};
    for (const Case& c : cases) EXPECT_EQ(formatTimeGapString(c.s), c.want) << c.s;
    // The formats stand for days, hours, minutes and just now, in that order; 7200 / 3600 picks
    // the second with 2.
    EXPECT_EQ(formatTimeGapString(7200, "%dd", "%dh ago", "%dm", "now"), "2h ago");
    EXPECT_EQ(formatTimeGapString(10, "%dd", "%dh", "%dm", "now"), "now");
    // Formats handed in (from the text table) cannot consume more than the number.
    EXPECT_EQ(formatTimeGapString(120, "%d", "%d", "%s%s%n", "now"), "%s%s%n");
}

TEST_F(TimeUtilsTest, Timestamps) {
    const int stamp = 1700000000;  // 2023-11-14 22:13:20 UTC
    EXPECT_EQ(timeStamp2Time(stamp), "22:13");
    EXPECT_EQ(timeStamp2Date(stamp), "2023年11月14日");
    EXPECT_EQ(timeStamp2DateTime(stamp), "2023年11月14日22:13:20");
    EXPECT_EQ(timeStamp2DateTimeEndWithHour(stamp), "2023年11月14日22点");
    EXPECT_EQ(timeStamp2Fmt(stamp, "%d/%m"), "14/11");
    // In this notation the sign is reversed: CST-8 is eight hours ahead of UTC, so 22:13 becomes
    // 06:13 of the next day.
    setenv("TZ", "CST-8", 1);
    tzset();
    EXPECT_EQ(timeStamp2Time(stamp), "06:13");
}

TEST_F(TimeUtilsTest, Numbers) {
    struct Case {
        int n;
        const char* want;
    };
    // Groups after the first keep their leading zeros, so 1050 gives "1,050" and not "1,50". A
    // negative number gives an empty text.
    const Case cases[] = {
        {0, "0"}, {999, "999"}, {1050, "1,050"}, {1000000, "1,000,000"}, {1234567, "1,234,567"},
        {-5, ""}};
    for (const Case& c : cases) EXPECT_EQ(formatNumber(c.n), c.want) << c.n;
}

TEST_F(TimeUtilsTest, Versions) {
    // The three pieces weigh 100, 10 and 1, so 1.0.6 is 100 + 0 + 6. Any other number of pieces
    // gives 0.
    EXPECT_EQ(int2Version(106), "1.0.6");
    EXPECT_EQ(version2int("1.0.6"), 106);
    EXPECT_EQ(version2int("1.0"), 0);
    EXPECT_EQ(version2int("1.2.3.4"), 0);
    EXPECT_EQ(version2int(""), 0);
    // The round trip holds while the last two pieces stay below 10.
    for (const char* v : {"1.0.6", "2.3.4", "0.0.1", "9.9.9"})
        EXPECT_EQ(int2Version(version2int(v)), v);
    // Versions come from servers: pieces too large for an int clamp instead of overflowing.
    EXPECT_EQ(version2int("30000000.0.0"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int. The product, -30000000 *
    // 100, lies below this limit.
    EXPECT_EQ(version2int("-30000000.0.0"), -2147483647 - 1);
    EXPECT_EQ(version2int("1.99999999999.0"), 2147483647);
    EXPECT_EQ(version2int("12.3.4"), 1234);
}

TEST_F(TimeUtilsTest, Approach) {
    // The arguments are value, step and target. The sign of the step is ignored, the direction
    // comes from the target, and a step never overshoots: 4 with step 2 stops at 5.
    EXPECT_FLOAT_EQ(approach(0, -2, 5), 2);
    EXPECT_FLOAT_EQ(approach(4, 2, 5), 5);
    EXPECT_FLOAT_EQ(approach(5, 2, 5), 5);
    EXPECT_FLOAT_EQ(approach(5, 2, 0), 3);
    EXPECT_FLOAT_EQ(approach(1, 2, 0), 0);
}

TEST_F(TimeUtilsTest, Clock) {
    long long ms = millisecondNow();
    long long s = secondNow();
    // The milliseconds are read first, so the seconds can only be equal or, if a second ends
    // between the calls, one ahead.
    EXPECT_LE(ms / 1000, s);
    EXPECT_LE(s - ms / 1000, 1);
    EXPECT_LE(static_cast<long long>(now()) - s, 1);
    engine::ManualClock manual(1700000000.25);
    engine::ScopedClock scoped(&manual);
    // A quarter second is exact in a double, so the milliseconds can be compared exactly; the
    // whole seconds drop it.
    EXPECT_EQ(millisecondNow(), 1700000000250LL);
    EXPECT_EQ(secondNow(), 1700000000LL);
    EXPECT_EQ(now(), 1700000000);
}
