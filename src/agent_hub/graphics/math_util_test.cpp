/*
 * Runs tables of named cases through the bit-field and hit-test functions, and checks distances,
 * angles and clock readings directly. The table entries are computed while the table is built; the
 * loop then compares them without stopping, so each wrong row is reported by its name. Many cases
 * come in pairs just on and just past a limit.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <numbers>

#include "agent_hub/graphics/math_util.h"
#include "testing/test_engine.h"

namespace Halvern {
namespace {

TEST(MathUtil, BitFieldsMaskTheirShiftCounts) {
  struct Case {
    const char* name;
    // 64 bits wide so that results of both word sizes fit without being cut.
    uint64_t got;
    uint64_t want;
  };
  // The modulo rows repeat plain ones: 36 & 31 = 4 and (32 - 40) & 31 = 24 are the shifts that 4
  // and 8 give, -32 & 31 is 0, and for 64 bits 68 & 63 = 4 and (64 - 72) & 63 = 56. The row with
  // n2 = 32 keeps the last hex digit of 0x12345678, which is 8.
  const Case cases[] = {
      {"top four bits, from the top", MathUtil::getIntegerSomeBit(0xF0000000u, 0, 4), 15},
      {"bits 4..7 from the low end", MathUtil::getIntegerSomeBit_FromLow(240, 4, 8), 15},
      {"n2 32 cuts nothing at the low end", MathUtil::getIntegerSomeBit(0x12345678u, 28, 32), 8},
      {"whole word from the low end", MathUtil::getIntegerSomeBit_FromLow(0x12345678u, 0, 32), 0x12345678u},
      {"shift counts taken modulo 32", MathUtil::getIntegerSomeBit_FromLow(240, 36, 40), 15},
      {"negative counts too", MathUtil::getIntegerSomeBit(0xF0000000u, -32, 4), 15},
      {"64-bit from the low end", MathUtil::getIntegerSomeBit64_FromLow(0xFull << 60, 60, 64), 15},
      {"64-bit modulo 64", MathUtil::getIntegerSomeBit64_FromLow(0xF0, 68, 72), 15},
      {"64-bit from the top", MathUtil::getUint64SomeBit(0xF000000000000000ull, 0, 4), 15},
      {"64-bit result cut to 32 bits", MathUtil::getUint64SomeBit(~0ull, 0, 64), 0xFFFFFFFFull},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;

  int32_t mask = 0;
  MathUtil::SetBit(mask, 31);
  MathUtil::SetBit(mask, 33);  // bit 1
  // Bit 31 makes the signed mask negative, so it is compared as unsigned: 0x80000000 | 2.
  EXPECT_EQ(static_cast<uint32_t>(mask), 0x80000002u);
  EXPECT_TRUE(MathUtil::GetBit(mask, 31));
  EXPECT_TRUE(MathUtil::GetBit(mask, 1));
  EXPECT_FALSE(MathUtil::GetBit(mask, 0));
}

TEST(MathUtil, DistancesSidesAndAngles) {
  EXPECT_FLOAT_EQ(MathUtil::DistanceBetweenTwoPoints(0, 0, 3, 4), 5);
  // Only the term (x1 - x2) * y is left here: (0 - 1) * 1 = -1.
  EXPECT_FLOAT_EQ(MathUtil::EvaluatePointToLine(0, 1, 0, 0, 1, 0), -1);  // left of A to B
  EXPECT_FLOAT_EQ(MathUtil::EvaluatePointToLine(0, -1, 0, 0, 1, 0), 1);
  // x = 5 lies beyond B and still gives 0, because the line is endless.
  EXPECT_FLOAT_EQ(MathUtil::EvaluatePointToLine(5, 0, 0, 0, 1, 0), 0);
  EXPECT_FLOAT_EQ(MathUtil::DistanceFromPointToLine(3, 4, 0, 0, 10, 0), 4);
  // A line through a single point measures to the point instead of dividing by zero.
  EXPECT_FLOAT_EQ(MathUtil::DistanceFromPointToLine(3, 4, 0, 0, 0, 0), 5);
  EXPECT_FLOAT_EQ(MathUtil::Vec2ToAngle({0, 1}), 90);
  auto back = MathUtil::AngleToVec2(180);
  // Compared with a tolerance: 180 degrees in single precision is not exactly pi, so the sine
  // leaves a tiny remainder instead of 0.
  EXPECT_NEAR(back.x, -1, 1e-6);
  EXPECT_NEAR(back.y, 0, 1e-6);
}

TEST(MathUtil, HitTests) {
  struct Case {
    const char* name;
    bool got;
    bool want;
  };
  // The fan takes radians; its edges then lie 45 degrees either side of the axis.
  const float kQuarter = static_cast<float>(std::numbers::pi / 2);
  // Circle rows pass centre and radius first, then the shape. Near the segment's end, centre (11,
  // 0.5) is 1 + 0.25 = 1.25 from (10, 0) in squares, within 1.2 * 1.2 = 1.44; centre (12, 0) gives
  // 4 against 2.25. The rectangle reaches 3 along x, so r = 1.5 covers a centre at 4 while r = 1
  // misses one at 5. The fan's edge is 5 / sqrt(2), about 3.54, from (0, 5), between the radii 3.6
  // and 3.4. The touching circles are 5 apart, exactly 2 + 3.
  const Case cases[] = {
      {"inside a triangle", MathUtil::IsPointInTriangle(0.2f, 0.2f, 0, 0, 1, 0, 0, 1), true},
      {"on an edge", MathUtil::IsPointInTriangle(0.5f, 0, 0, 0, 1, 0, 0, 1), true},
      {"on a corner", MathUtil::IsPointInTriangle(1, 0, 0, 0, 1, 0, 0, 1), true},
      {"either winding", MathUtil::IsPointInTriangle(0.2f, 0.2f, 0, 0, 0, 1, 1, 0), true},
      // On the line B to C beyond the triangle: d = (1, 0, -2).
      {"outside on an edge's line", MathUtil::IsPointInTriangle(2, -1, 0, 0, 1, 0, 0, 1), false},
      {"outside", MathUtil::IsPointInTriangle(1, 1, 0, 0, 1, 0, 0, 1), false},
      // Zero area: only the stretch its corners span.
      {"beyond a flat triangle's corners", MathUtil::IsPointInTriangle(5, 0, 0, 0, 1, 0, 2, 0), false},
      {"within a flat triangle", MathUtil::IsPointInTriangle(1.5f, 0, 0, 0, 1, 0, 2, 0), true},
      {"beside a flat slanted triangle", MathUtil::IsPointInTriangle(-1, -1, 0, 0, 1, 1, 2, 2), false},
      {"off a triangle of one point", MathUtil::IsPointInTriangle(1, 1, 0, 0, 0, 0, 0, 0), false},
      {"on a triangle of one point", MathUtil::IsPointInTriangle(0, 0, 0, 0, 0, 0, 0, 0), true},
      {"segment crossed", MathUtil::IsCircleIntersectLineSeg(5, 1, 1, 0, 0, 10, 0), true},
      {"beyond the end, near it", MathUtil::IsCircleIntersectLineSeg(11, 0.5f, 1.2f, 0, 0, 10, 0), true},
      {"beyond the end, too far", MathUtil::IsCircleIntersectLineSeg(12, 0, 1.5f, 0, 0, 10, 0), false},
      {"before the start", MathUtil::IsCircleIntersectLineSeg(-1, 1, 1.5f, 0, 0, 10, 0), true},
      {"a segment of one point", MathUtil::IsCircleIntersectLineSeg(0.5f, 0, 1, 0, 0, 0, 0), true},
      // A 6 × 4 rectangle centred on the origin.
      {"rect side", MathUtil::IsCircleIntersectRectangle(4, 0, 1.5f, 0, 0, 0, 2, 3, 0), true},
      {"rect far", MathUtil::IsCircleIntersectRectangle(5, 0, 1, 0, 0, 0, 2, 3, 0), false},
      {"rect corner reached", MathUtil::IsCircleIntersectRectangle(4, 3, 1.5f, 0, 0, 0, 2, 3, 0), true},
      {"rect corner missed", MathUtil::IsCircleIntersectRectangle(4, 3, 1.4f, 0, 0, 0, 2, 3, 0), false},
      // A fan along +x, radius 10, opening 90 degrees.
      {"fan inside", MathUtil::IsCircleIntersectFan(5, 1, 0.5f, 0, 0, 10, 0, kQuarter), true},
      {"fan edge touched", MathUtil::IsCircleIntersectFan(0, 5, 3.6f, 0, 0, 10, 0, kQuarter), true},
      {"fan edge missed", MathUtil::IsCircleIntersectFan(0, 5, 3.4f, 0, 0, 10, 0, kQuarter), false},
      {"fan beyond radius plus r", MathUtil::IsCircleIntersectFan(20, 0, 1, 0, 0, 10, 0, kQuarter), false},
      {"circles touching", MathUtil::isCollisionWithCircle(0, 0, 3, 4, 2, 3), true},
      {"circles apart", MathUtil::isCollisionWithCircle(0, 0, 3, 4, 2, 2.9f), false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.want) << c.name;
}

TEST(MathUtil, ClockReadingsAreLocal) {
  // POSIX counts the offset westward, so CST-8 is eight hours ahead of UTC. It is set, and loaded
  // by tzset, before the clock is read.
  setenv("TZ", "CST-8", 1);
  tzset();
  Platform::Testing::TestEngine engine;  // the manual clock: 2026-01-01T00:00:00Z
  engine.Clock().AdvanceMillis(1500);
  // 2026-01-01T00:00:00Z is 1767225600000 ms after the Unix epoch, plus the 1500 ms advanced
  // above.
  const uint64_t unix_ms = 1767225601500ull;
  // Eight hours are 28800000 ms, added because the reading follows the local wall clock.
  EXPECT_EQ(MathUtil::GetTimeNow(), unix_ms + 8 * 3600 * 1000);
  // 62135596800000 ms lie between 0001-01-01 and 1970-01-01, so both readings describe the same
  // instant from different starting points.
  EXPECT_EQ(MathUtil::NowMillisecond(), static_cast<int64_t>(62135596800000ull + unix_ms + 8 * 3600 * 1000));
}

}  // namespace
}  // namespace Halvern
