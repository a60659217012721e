/*
 * Answers plane geometry questions: point in polygon, overlap of shapes, and angle arithmetic. The
 * polygon tests project both shapes onto axes and report no collision as soon as one axis shows a
 * gap, which gives exact answers for convex polygons only. The y direction differs: NRECT extends
 * from y to y + height, while the rectangle and circle test expects top to be the larger value.
 */
#include "quorvel/util/Geometry.h"

#include <cmath>

namespace QuorvelLib {

namespace {
const float kTwoPi = 6.28318530717958647692f;
}

bool pointInPolygon(NPOINT p, const NPOINT* points, int count) {
    if (!points || count < 3) return false;
    int crossings = 0;
    for (int i = 0; i < count; ++i) {
        NPOINT a = points[i];
        NPOINT b = points[(i + 1) % count];
        // A horizontal edge is never crossed by the horizontal ray, and it would divide by zero
        // below.
        if (a.y == b.y) continue;
        float low = a.y < b.y ? a.y : b.y;
        float high = a.y < b.y ? b.y : a.y;
        // The lower end belongs to the edge and the upper end does not, so a ray through a corner
        // shared by two rising edges counts once.
        if (p.y < low || p.y >= high) continue;
        float x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
        // Only crossings to the right count, and an odd number means inside. For the square from
        // (0,0) to (4,4) and point (1,2), the side at x 4 counts and the side at x 0 does not.
        if (x > p.x) ++crossings;
    }
    return (crossings % 2) == 1;
}

bool intersect(float l1, float t1, float r1, float b1, float l2, float t2, float r2, float b2) {
    // Expects left <= right and top <= bottom; rectangles that merely touch count as intersecting.
    return !(l2 > r1 || l1 > r2 || t2 > b1 || t1 > b2);
}

bool intersect(NRECT a, NRECT b) {
    return intersect(a.x, a.y, a.x + a.width, a.y + a.height, b.x, b.y, b.x + b.width,
                     b.y + b.height);
}

double distance(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    return std::sqrt(dx * dx + dy * dy);
}

float radIn2PI(float r) {
    if (!std::isfinite(r)) return 0;
    // Both ends of the range are kept as they are, so a full turn stays a full turn instead of
    // becoming 0.
    if (r < 0 || r > kTwoPi) {
        r = std::fmod(r, kTwoPi);
        if (r < 0) r += kTwoPi;
    }
    return r;
}

float angleIn2PI(float a) {
    if (!std::isfinite(a)) return 0;
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative remainder can round to exactly 360, which has to become 0.
    if (r >= 360.0f) r -= 360.0f;
    return r;
}

float angleDis(float a, float b) {
    // The shorter way round, from 0 to 180: for 10 and 350 the difference -340 wraps to 20, and 20
    // is less than 340.
    float d = angleIn2PI(a - b);
    return 360.0f - d > d ? d : 360.0f - d;
}

unsigned long ccNextPOT(unsigned long x) {
    if (x == 0) return 0;
    unsigned long p = 1;
    while (p < x && p != 0) p <<= 1;
    // 5 gives 8 and 8 stays 8. When no power of two that large fits the type, the shift runs out
    // to 0, which ends the loop and is returned.
    return p;
}

}  // namespace QuorvelLib

using QuorvelLib::NPOINT;

namespace {

struct Span {
    float min;
    float max;
};

Span project(const Polygon& p, float ax, float ay) {
    Span s{0, 0};
    for (int i = 0; i < p.count; ++i) {
        float v = p.points[i].x * ax + p.points[i].y * ay;
        // The first point sets both ends; otherwise the initial 0 would wrongly belong to the
        // span.
        if (i == 0 || v < s.min) s.min = v;
        if (i == 0 || v > s.max) s.max = v;
    }
    return s;
}

bool separated(Span a, Span b) {
    float gap = a.min > b.min ? a.min - b.max : b.min - a.max;
    // A gap of exactly 0 is not a separation, so touching shapes collide.
    return gap > 0;
}

bool separatedByEdges(const Polygon& edges, const Polygon& a, const Polygon& b) {
    for (int i = 0; i < edges.count; ++i) {
        NPOINT prev = edges.points[(i + edges.count - 1) % edges.count];
        NPOINT cur = edges.points[i];
        // The axis is perpendicular to the edge. It need not have length 1, because both spans are
        // stretched by the same factor.
        float ax = -(cur.y - prev.y), ay = cur.x - prev.x;
        if (separated(project(a, ax, ay), project(b, ax, ay))) return true;
    }
    return false;
}

}  // namespace

bool polygonCollision(Polygon a, Polygon b) {
    if (!a.points || !b.points || a.count <= 0 || b.count <= 0) return false;
    // The edges of both polygons must be tried, since the separating axis may come from either
    // one.
    return !separatedByEdges(a, a, b) && !separatedByEdges(b, a, b);
}

bool polygonCircleCollision(Polygon p, Circle c) {
    if (!p.points || p.count <= 0) return false;
    auto circleSpan = [&](float ax, float ay) {
        float centre = c.x * ax + c.y * ay;
        // The radius is stretched by the axis length to match the projected points: axis (3,4) and
        // radius 2 give 10.
        float r = c.radius * std::sqrt(ax * ax + ay * ay);
        return Span{centre - r, centre + r};
    };
    for (int i = 0; i < p.count; ++i) {
        NPOINT prev = p.points[(i + p.count - 1) % p.count];
        NPOINT cur = p.points[i];
        float ax = -(cur.y - prev.y), ay = cur.x - prev.x;
        if (separated(project(p, ax, ay), circleSpan(ax, ay))) return false;
    }
    // Near a corner no edge axis may show the gap, so the axes from the corners to the centre are
    // tried as well.
    for (int i = 0; i < p.count; ++i) {
        float ax = c.x - p.points[i].x, ay = c.y - p.points[i].y;
        if (separated(project(p, ax, ay), circleSpan(ax, ay))) return false;
    }
    return true;
}

bool circleCollision(Circle a, Circle b) {
    float dx = a.x - b.x, dy = a.y - b.y, r = a.radius + b.radius;
    // Comparing squares saves the square root; circles that just touch collide.
    return dx * dx + dy * dy <= r * r;
}

bool rectangleCircleCollision(Rectangle r, Circle c) {
    if (!(c.x > r.left - c.radius && c.x < r.right + c.radius && c.y < r.top + c.radius &&
          c.y > r.bottom - c.radius))
        return false;
    auto beyond = [&](float cx, float cy) {
        float dx = c.x - cx, dy = c.y - cy;
        return dx * dx + dy * dy > c.radius * c.radius;
    };
    // Beyond a corner the grown box is too generous. With a square from 0 to 4, centre (5,5) and
    // radius 1.2 the box test passes, but the squared distance 2 exceeds 1.44, so there is no
    // collision.
    if (c.x < r.left && c.y > r.top) return !beyond(r.left, r.top);
    if (c.x > r.right && c.y > r.top) return !beyond(r.right, r.top);
    if (c.x < r.left && c.y < r.bottom) return !beyond(r.left, r.bottom);
    if (c.x > r.right && c.y < r.bottom) return !beyond(r.right, r.bottom);
    // The centre is not diagonally beyond a corner, so the box test above was already exact.
    return true;
}
