/*
 * Computes clock readings, bit fields and 2-D hit tests by direct arithmetic, without stored
 * state. The hit tests rest on two tools: the signed side of a point against a line, which decides
 * triangles and fans, and distances compared with the radius, which decide circles. Comparisons
 * include equality, so shapes that just touch count as a hit.
 */
#include "agent_hub/graphics/math_util.h"

#include <algorithm>
#include <cmath>

#include "platform/base/date_time.h"

namespace Halvern {

// A tick is 100 nanoseconds, so 10000 of them make a millisecond; the integer division drops the
// remainder.
int64_t MathUtil::NowMillisecond() { return Platform::DateTime::Now().Ticks() / 10000; }

uint64_t MathUtil::GetTimeNow() {
  // Subtracting as integers first leaves a smaller number for the double to round.
  double ms = static_cast<double>(Platform::DateTime::Now().Ticks() - Platform::DateTime::kUnixEpochTicks) / 10000.0;
  return static_cast<uint64_t>(std::llround(ms));
}

uint32_t MathUtil::getIntegerSomeBit(uint32_t value, int n1, int n2) {
  // The lowest bit wanted, counted from the low end: n2 = 4 gives 28, so 0xF0000000 with n1 = 0
  // yields 15. n2 = 32 gives 0, and so does n2 = 0, which therefore acts like 32.
  const unsigned low = static_cast<unsigned>(32 - n2) & 31u;
  return (value & (0xFFFFFFFFu >> (static_cast<unsigned>(n1) & 31u)) & (0xFFFFFFFFu << low)) >> low;
}

uint32_t MathUtil::getIntegerSomeBit_FromLow(uint32_t value, int n1, int n2) {
  const unsigned from = static_cast<unsigned>(n1) & 31u;
  // For 240 with n1 = 4 and n2 = 8 the second mask is 0xFFFFFFFF >> 24 = 0xFF, and the final shift
  // by 4 gives 15.
  return (value & (0xFFFFFFFFu << from) & (0xFFFFFFFFu >> (static_cast<unsigned>(32 - n2) & 31u))) >> from;
}

uint64_t MathUtil::getIntegerSomeBit64_FromLow(uint64_t value, int n1, int n2) {
  const unsigned from = static_cast<unsigned>(n1) & 63u;
  return (value & (~0ull << from) & (~0ull >> (static_cast<unsigned>(64 - n2) & 63u))) >> from;
}

uint32_t MathUtil::getUint64SomeBit(uint64_t value, int n1, int n2) {
  const unsigned low = static_cast<unsigned>(64 - n2) & 63u;
  return static_cast<uint32_t>((value & (~0ull >> (static_cast<unsigned>(n1) & 63u)) & (~0ull << low)) >> low);
}

bool MathUtil::GetBit(int32_t mask, int index) {
  // Worked on as unsigned, so that bit 31, the sign bit, can be tested like the others.
  return (static_cast<uint32_t>(mask) & (1u << (static_cast<unsigned>(index) & 31u))) != 0;
}

void MathUtil::SetBit(int32_t& mask, int index) {
  mask = static_cast<int32_t>(static_cast<uint32_t>(mask) | (1u << (static_cast<unsigned>(index) & 31u)));
}

float MathUtil::DistanceBetweenTwoPoints(float x1, float y1, float x2, float y2) {
  return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

float MathUtil::EvaluatePointToLine(float x, float y, float x1, float y1, float x2, float y2) {
  // The negated cross product of A to B and A to P: positive to the right of the direction of
  // travel, with y up. Its size is the distance from the line times the length of AB.
  return y1 * x2 - x1 * y2 + (x1 - x2) * y + (y2 - y1) * x;
}

float MathUtil::DistanceFromPointToLine(float x, float y, float x1, float y1, float x2, float y2) {
  double length = std::sqrt(static_cast<double>((x1 - x2) * (x1 - x2) + (y2 - y1) * (y2 - y1)));
  // A line through one point has no direction: measure to the point.
  if (length == 0) return DistanceBetweenTwoPoints(x, y, x1, y1);
  // Dividing by the length leaves the distance: P (3, 4) against (0, 0) to (10, 0) gives |-40| /
  // 10 = 4.
  return static_cast<float>(std::fabs(EvaluatePointToLine(x, y, x1, y1, x2, y2)) / length);
}

bool MathUtil::IsPointInTriangle(float x, float y, float x1, float y1, float x2, float y2, float x3, float y3) {
  // The sides are taken in a cycle, so a point inside has the same sign for all three, whichever
  // way the corners wind.
  float d1 = EvaluatePointToLine(x, y, x1, y1, x2, y2);
  float d2 = EvaluatePointToLine(x, y, x2, y2, x3, y3);
  float d3 = EvaluatePointToLine(x, y, x3, y3, x1, y1);
  if (d1 == 0 && d2 == 0 && d3 == 0) {
    // No area: the point lies on the one line of the corners, and the triangle is the stretch
    // of that line they span.
    return x >= std::min({x1, x2, x3}) && x <= std::max({x1, x2, x3}) && y >= std::min({y1, y2, y3}) &&
           y <= std::max({y1, y2, y3});
  }
  // Outside as soon as two sides disagree; zero (on an edge's line) agrees with either.
  bool negative = d1 < 0 || d2 < 0 || d3 < 0;
  bool positive = d1 > 0 || d2 > 0 || d3 > 0;
  return !(negative && positive);
}

bool MathUtil::IsCircleIntersectLineSeg(float x, float y, float r, float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  const float length = std::sqrt(dx * dx + dy * dy);
  float nx = x1, ny = y1;
  if (length > 0) {
    // The centre's projection on the segment, as a length from the first end. At or past the full
    // length the nearest point is the second end, at 0 or less the first. A segment of no length
    // skips this division and keeps the first end.
    const float t = ((x - x1) * dx + (y - y1) * dy) / length;
    if (t >= length) {
      nx = x2;
      ny = y2;
    } else if (t > 0) {
      nx = x1 + dx * t / length;
      ny = y1 + dy * t / length;
    }
  }
  return (x - nx) * (x - nx) + (y - ny) * (y - ny) <= r * r;
}

bool MathUtil::IsCircleIntersectRectangle(float x, float y, float r, float x0, float y0, float x1, float y1, float x2,
                                          float y2) {
  // h and w are half extents. d is measured from the axis that h runs along, so it is the offset
  // in w's direction and is compared with w; e pairs with h in the same way.
  const float h = DistanceBetweenTwoPoints(x0, y0, x1, y1);
  const float w = DistanceBetweenTwoPoints(x0, y0, x2, y2);
  const float d = DistanceFromPointToLine(x, y, x0, y0, x1, y1);
  const float e = DistanceFromPointToLine(x, y, x0, y0, x2, y2);
  if (d > w + r || e > h + r) return false;
  // Within the span of one side the nearest point lies straight across, and the line above has
  // already limited that gap to r.
  if (d <= w || e <= h) return true;
  // What is left is nearest to a corner. With half extents 3 and 2, a centre at (4, 3) gives 1 + 1
  // = 2, which r = 1.5 reaches (2.25) and r = 1.4 does not (1.96).
  return (d - w) * (d - w) + (e - h) * (e - h) <= r * r;
}

bool MathUtil::IsCircleIntersectFan(float x, float y, float r, float x1, float y1, float x2, float y2, float theta) {
  const float radius = DistanceBetweenTwoPoints(x1, y1, x2, y2);
  if (DistanceBetweenTwoPoints(x, y, x1, y1) > radius + r) return false;
  const float vx = x2 - x1, vy = y2 - y1;
  const float c = std::cos(theta / 2), s = std::sin(theta / 2);
  // The axis vector turned by half the opening each way: e1 is the counterclockwise end, e2 the
  // clockwise one.
  const float e1x = x1 + vx * c - vy * s, e1y = y1 + vx * s + vy * c;
  const float e2x = x1 + vx * c + vy * s, e2y = y1 - vx * s + vy * c;
  // The centre lies between both straight edges when it is right of apex to e1 and right of e2 to
  // apex; the arc was settled by the distance check.
  if (EvaluatePointToLine(x, y, x1, y1, e1x, e1y) >= 0 && EvaluatePointToLine(x, y, e2x, e2y, x1, y1) >= 0) return true;
  return IsCircleIntersectLineSeg(x, y, r, x1, y1, e1x, e1y) || IsCircleIntersectLineSeg(x, y, r, x1, y1, e2x, e2y);
}

bool MathUtil::isCollisionWithCircle(float x1, float y1, float x2, float y2, float r1, float r2) {
  const double dx = static_cast<double>(x2) - x1, dy = static_cast<double>(y2) - y1;
  return std::sqrt(dx * dx + dy * dy) <= static_cast<double>(r1) + r2;
}

// Degrees from -180 to 180; the vector's length plays no part, so AngleToVec2 gives back a unit
// vector.
float MathUtil::Vec2ToAngle(Platform::UI::Vector2 v) { return std::atan2(v.y, v.x) * 57.29578f; }

Platform::UI::Vector2 MathUtil::AngleToVec2(float angle) {
  const float a = angle * 0.017453292f;
  return {std::cos(a), std::sin(a)};
}

}  // namespace Halvern
