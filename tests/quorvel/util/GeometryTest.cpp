/*
 * Checks collision tests, angle helpers, power-of-two rounding and random draws with values worked
 * out by hand. Many cases sit exactly on a border, because the functions differ there: touching
 * rectangles, polygons and circles collide, but a circle that just touches a Rectangle does not.
 * The random test seeds the engine's shared generator, so the order of its draws matters.
 */
#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "quorvel/util/Geometry.h"
#include "quorvel/util/Random.h"

using namespace QuorvelLib;

TEST(Geometry, PointInPolygonEdges) {
    const NPOINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    struct Case {
        NPOINT p;
        bool inside;
    };
    const Case cases[] = {
        {{5, 5}, true},   {{15, 5}, false},
        {{-1, 5}, false}, {{5, 0}, true},  // lower end of the vertical edges counts
        {{5, 10}, false},                  // upper end does not
    };
    // Counting one end of an edge but not the other keeps a vertex shared by two edges from being
    // counted twice.
    for (const Case& c : cases)
        EXPECT_EQ(pointInPolygon(c.p, square, 4), c.inside) << c.p.x << "," << c.p.y;
    // With no corners the answer is false for any point.
    EXPECT_FALSE(pointInPolygon({0, 0}, square, 0));
}

TEST(Geometry, Rectangles) {
    EXPECT_TRUE(intersect(NRECT{0, 0, 10, 10}, NRECT{10, 0, 5, 5}));  // shared edge
    // The first rectangle ends at x = 10 and the second starts at 10.5.
    EXPECT_FALSE(intersect(NRECT{0, 0, 10, 10}, NRECT{10.5f, 0, 5, 5}));
    EXPECT_TRUE(intersect(0, 0, 4, 4, 2, 2, 6, 6));
    EXPECT_DOUBLE_EQ(distance(0, 0, 3, 4), 5.0);
}

TEST(Geometry, Angles) {
    // The shorter way round is measured: from 350 to 10 it crosses zero and is 20, not 340. The
    // order of the angles does not matter.
    EXPECT_FLOAT_EQ(angleDis(350, 10), 20);
    EXPECT_FLOAT_EQ(angleDis(10, 350), 20);
    EXPECT_FLOAT_EQ(angleDis(0, 180), 180);
    EXPECT_FLOAT_EQ(angleIn2PI(-30), 330);
    EXPECT_FLOAT_EQ(angleIn2PI(720), 0);
    EXPECT_NEAR(radIn2PI(-0.5f), 2 * M_PI - 0.5, 1e-5);
    // A full turn stays a full turn and is not folded to 0, so the result range includes both
    // ends.
    EXPECT_NEAR(radIn2PI(static_cast<float>(2 * M_PI)), 2 * M_PI, 1e-5);
    EXPECT_NEAR(radIn2PI(7.0f), 7.0 - 2 * M_PI, 1e-5);
    // At this size neighbouring floats are much further apart than a full turn, so subtracting 2
    // pi again and again would never change the value.
    float huge = radIn2PI(1e30f);  // must not loop forever
    EXPECT_GE(huge, 0.0f);
    EXPECT_LE(huge, static_cast<float>(2 * M_PI));
}

TEST(Geometry, NextPowerOfTwo) {
    struct Case {
        unsigned long in, out;
    };
    // Powers of two stay as they are, others go up to the next one, and 0 stays 0.
    const Case cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 4}, {1024, 1024}, {1025, 2048}};
    for (const Case& c : cases) EXPECT_EQ(ccNextPOT(c.in), c.out) << c.in;
}

TEST(Geometry, RotatedRectanglesWhoseBoxesOverlapDoNotCollide) {
    // Two squares rotated by 45 degrees, side by side along a diagonal: their
    // bounding boxes overlap but the shapes are apart.
    const float h = 5.0f;  // half diagonal
    const NPOINT a[] = {{0, -h}, {h, 0}, {0, h}, {-h, 0}};
    // Centred on (6, 6). The first square ends at x + y = 5 and this one begins at 12 - 5 = 7, so
    // there is a gap, although the boxes share the range 1 to 5 on both axes.
    const NPOINT b[] = {{6, 6 - h}, {6 + h, 6}, {6, 6 + h}, {6 - h, 6}};
    EXPECT_TRUE(intersect(NRECT{-h, -h, 2 * h, 2 * h}, NRECT{6 - h, 6 - h, 2 * h, 2 * h}));
    EXPECT_FALSE(polygonCollision(Polygon{4, a}, Polygon{4, b}));
    // Centred on (3, 3), this one begins at x + y = 1, inside the first square.
    const NPOINT c[] = {{3, 3 - h}, {3 + h, 3}, {3, 3 + h}, {3 - h, 3}};
    EXPECT_TRUE(polygonCollision(Polygon{4, a}, Polygon{4, c}));
    // Touching counts.
    const NPOINT s1[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const NPOINT s2[] = {{1, 0}, {2, 0}, {2, 1}, {1, 1}};
    EXPECT_TRUE(polygonCollision(Polygon{4, s1}, Polygon{4, s2}));
}

TEST(Geometry, Circles) {
    const NPOINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
    // The circle reaches exactly to x = 10, and touching counts here.
    EXPECT_TRUE(polygonCircleCollision(Polygon{4, square}, Circle{12, 5, 2}));
    // The nearest corner (10, 10) is about 4.24 away, more than the radius of 3, though the
    // circle's box touches it.
    EXPECT_FALSE(polygonCircleCollision(Polygon{4, square}, Circle{13, 13, 3}));
    EXPECT_TRUE(circleCollision(Circle{0, 0, 1}, Circle{2, 0, 1}));
    EXPECT_FALSE(circleCollision(Circle{0, 0, 1}, Circle{2.1f, 0, 1}));
    // Covers 0 to 10 on both axes.
    const Rectangle r{0, 10, 10, 0};
    EXPECT_TRUE(rectangleCircleCollision(r, Circle{5, 5, 1}));
    EXPECT_TRUE(rectangleCircleCollision(r, Circle{11, 5, 2}));
    EXPECT_FALSE(rectangleCircleCollision(r, Circle{12, 5, 2}));         // strict bound
    // The corner is 1.5 away on each axis, about 2.12 in a straight line and so beyond the radius.
    // In the next case it is about 1.41 away and within reach.
    EXPECT_FALSE(rectangleCircleCollision(r, Circle{11.5f, 11.5f, 2}));  // beyond the corner
    EXPECT_TRUE(rectangleCircleCollision(r, Circle{11, 11, 2}));
}

TEST(Random, Draws) {
    engine::Random::seed(12345);
    for (int i = 0; i < 1000; ++i) {
        int v = getRandom(7);
        EXPECT_GE(v, 0);
        EXPECT_LT(v, 7);
        EXPECT_GE(getRandom(), 0);
    }
    // A bound of zero or less leaves nothing to draw from and gives 0.
    for (int n : {0, -3}) EXPECT_EQ(getRandom(n), 0) << n;
    int t = getTimesRandom(11);
    EXPECT_GE(t, 3);
    EXPECT_LE(t, 7);
    for (int i = 0; i < 50; ++i) {
        // Made anew in each round because the call overwrites it. Index 1 holds all the weight and
        // must be chosen; afterwards each entry holds the sum of the weights before it: 0, 0, 10.
        std::vector<int> w{0, 10, 0};
        EXPECT_EQ(getRandomByPercent(w), 1);
        EXPECT_EQ(w, (std::vector<int>{0, 0, 10}));
    }
    // The same seed replays the same draws.
    engine::Random::seed(7);
    // Values in braces are evaluated from left to right, so the order of the three draws is fixed
    // and can be repeated below.
    const int first[3] = {getRandom(1000), getRandom(1000), getRandom()};
    engine::Random::seed(7);
    EXPECT_EQ(getRandom(1000), first[0]);
    EXPECT_EQ(getRandom(1000), first[1]);
    EXPECT_EQ(getRandom(), first[2]);
    std::vector<int> zero{0, 0, 0};
    // Weights that are all zero, or no weights at all, give 0, which a caller cannot tell from
    // choosing the first entry.
    EXPECT_EQ(getRandomByPercent(zero), 0);
    std::vector<int> none;
    EXPECT_EQ(getRandomByPercent(none), 0);
}
