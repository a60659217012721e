#pragma once
// Plane geometry on points, rectangles, polygons and circles, and the
// separating-axis collision tests.
namespace QuorvelLib {

struct NPOINT {
    float x;
    float y;
};

struct NRECT {
    float x;
    float y;
    float width;
    float height;
};

bool pointInPolygon(NPOINT p, const NPOINT* points, int count);
bool intersect(float l1, float t1, float r1, float b1, float l2, float t2, float r2, float b2);
bool intersect(NRECT a, NRECT b);
double distance(double x1, double y1, double x2, double y2);
float radIn2PI(float r);
float angleIn2PI(float a);
float angleDis(float a, float b);
unsigned long ccNextPOT(unsigned long x);

}  // namespace QuorvelLib

// The collision shapes and tests live outside the library namespace.
struct Polygon {
    int count;
    const QuorvelLib::NPOINT* points;
};

struct Circle {
    float x;
    float y;
    float radius;
};

// y grows upward: top >= bottom.
struct Rectangle {
    float left;
    float right;
    float top;
    float bottom;
};

bool polygonCollision(Polygon a, Polygon b);
bool polygonCircleCollision(Polygon p, Circle c);
bool circleCollision(Circle a, Circle b);
bool rectangleCircleCollision(Rectangle r, Circle c);
