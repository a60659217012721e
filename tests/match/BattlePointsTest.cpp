// The round's named points, kept with their room from round to round.
#include <string>

#include <gtest/gtest.h>

#include "match/BattlePoints.h"

namespace {

using ferv::BattlePoints;

bool at(const engine::Vec2& p, float x, float y) { return p.x == x && p.y == y; }

TEST(BattlePointsTest, ARoundReadsOnlyThePointsSetSinceTheClearAndTheLastOfEachName) {
    BattlePoints points;
    const std::string longName(BattlePoints::kPreparedNameLength * 2, 'n');
    points.set("shot", engine::Vec2(1.f, 2.f));
    points.set(longName, engine::Vec2(3.f, 4.f));
    points.set("shot", engine::Vec2(5.f, 6.f));
    EXPECT_EQ(points.size(), 2u);
    EXPECT_TRUE(at(points.get("shot"), 5.f, 6.f));
    EXPECT_TRUE(at(points.get(longName), 3.f, 4.f));
    // A name that only starts like one set is another name.
    EXPECT_FALSE(points.has("sho"));
    EXPECT_TRUE(at(points.get("shots"), 0.f, 0.f));

    // The next round sets fewer points, in other places of the kept room.
    points.clear();
    EXPECT_EQ(points.size(), 0u);
    points.set(longName.substr(1), engine::Vec2(7.f, 8.f));
    EXPECT_FALSE(points.has("shot"));
    EXPECT_FALSE(points.has(longName));
    EXPECT_TRUE(at(points.get("shot"), 0.f, 0.f));
    EXPECT_TRUE(at(points.get(longName), 0.f, 0.f));
    EXPECT_TRUE(at(points.get(longName.substr(1)), 7.f, 8.f));
    EXPECT_EQ(points.size(), 1u);
}

TEST(BattlePointsTest, MorePointsThanPreparedStillKeepTheirOwnPlaces) {
    BattlePoints points;
    const int count = static_cast<int>(BattlePoints::kPreparedPoints) + 5;
    for (int i = 0; i < count; ++i)
        points.set("p" + std::to_string(i), engine::Vec2(static_cast<float>(i), 0.f));
    EXPECT_EQ(points.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(at(points.get("p" + std::to_string(i)), static_cast<float>(i), 0.f)) << i;
    points.clear();
    EXPECT_TRUE(at(points.get("p" + std::to_string(count - 1)), 0.f, 0.f));
}

}  // namespace
