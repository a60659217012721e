// The wait of a failed download: doubling from 30 s up to 10 minutes per
// URL, on the engine clock; a success forgets it; the table stays bounded;
// a reset engine starts it empty.
#include <string>

#include <gtest/gtest.h>

#include "engine/Clock.h"
#include "engine/Director.h"
#include "quorvel/net/DownloadBackoff.h"

namespace {

using QuorvelLib::DownloadBackoff;

constexpr const char* kUrl = "http://game.test/ferv/playerProfile/p1.png";

class DownloadBackoffTest : public ::testing::Test {
protected:
    engine::ManualClock clock{1700000000.0, 100.0};
    engine::ScopedClock scoped{&clock};
    DownloadBackoff table;
};

TEST_F(DownloadBackoffTest, EachFailureAfterItsWaitDoublesTheNextUpToTenMinutes) {
    EXPECT_FALSE(table.isHeld(kUrl));
    const double waits[] = {30, 60, 120, 240, 480, 600, 600};
    for (double wait : waits) {
        SCOPED_TRACE(wait);
        table.failed(kUrl);
        EXPECT_TRUE(table.isHeld(kUrl));
        EXPECT_DOUBLE_EQ(table.secondsLeft(kUrl), wait);
        clock.advance(wait - 0.5);
        EXPECT_TRUE(table.isHeld(kUrl));
        clock.advance(0.5);
        EXPECT_FALSE(table.isHeld(kUrl));
        EXPECT_DOUBLE_EQ(table.secondsLeft(kUrl), 0.0);
    }
}

TEST_F(DownloadBackoffTest, AFailureWhileStillHeldDoesNotLengthenTheWait) {
    table.failed(kUrl);
    clock.advance(10);
    // A second download of the same URL that had already started fails too.
    table.failed(kUrl);
    EXPECT_DOUBLE_EQ(table.secondsLeft(kUrl), 20.0);
    clock.advance(20);
    table.failed(kUrl);
    EXPECT_DOUBLE_EQ(table.secondsLeft(kUrl), 60.0);
}

TEST_F(DownloadBackoffTest, ASuccessForgetsTheUrlAndOtherUrlsKeepTheirOwnWait) {
    const std::string other = "http://game.test/ferv/playerProfile/p2.png";
    table.failed(kUrl);
    clock.advance(30);
    table.failed(kUrl);
    table.failed(other);
    EXPECT_DOUBLE_EQ(table.secondsLeft(kUrl), 60.0);
    EXPECT_DOUBLE_EQ(table.secondsLeft(other), 30.0);
    table.succeeded(kUrl);
    EXPECT_FALSE(table.isHeld(kUrl));
    EXPECT_TRUE(table.isHeld(other));
    // Failing again after a success starts from the first wait.
    table.failed(kUrl);
    EXPECT_DOUBLE_EQ(table.secondsLeft(kUrl), 30.0);
}

TEST_F(DownloadBackoffTest, TheTableKeepsItsBoundByForgettingTheUrlFreeSoonest) {
    table.failed("http://h/first.png");
    clock.advance(1);
    for (size_t i = 1; i < DownloadBackoff::kMaxEntries; ++i)
        table.failed("http://h/" + std::to_string(i) + ".png");
    EXPECT_EQ(table.size(), DownloadBackoff::kMaxEntries);
    table.failed("http://h/one-more.png");
    EXPECT_EQ(table.size(), DownloadBackoff::kMaxEntries);
    EXPECT_FALSE(table.isHeld("http://h/first.png"));
    EXPECT_TRUE(table.isHeld("http://h/one-more.png"));
    EXPECT_TRUE(table.isHeld("http://h/1.png"));
}

TEST_F(DownloadBackoffTest, AResetEngineEmptiesTheSharedTable) {
    DownloadBackoff::shared().failed(kUrl);
    EXPECT_TRUE(DownloadBackoff::shared().isHeld(kUrl));
    engine::Director::getInstance()->reset();
    EXPECT_FALSE(DownloadBackoff::shared().isHeld(kUrl));
    EXPECT_EQ(DownloadBackoff::shared().size(), 0u);
}

}  // namespace
