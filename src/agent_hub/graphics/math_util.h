// Small maths for the game logic: local clock readings, bit fields and 2-D hit tests between
// points, segments, rectangles, triangles, fans and circles. Pure functions, any thread.
//
// Bit-field shift counts are taken modulo the word size (32 or 64), so every n1, n2 is
// defined. Points are (x, y) in single precision; Vec2ToAngle and AngleToVec2 use degrees,
// the fan of IsCircleIntersectFan opens by theta radians.
#pragma once

#include <cstdint>

#include "platform/ui/geometry.h"

namespace Halvern {

class MathUtil {
 public:
  static constexpr float SpringFactor = 0.2f;
  static constexpr float DampingFactor = 0.8944272f;  // twice the square root of 0.2
  static constexpr uint32_t cSignMask = 0x80000000u;

  // Milliseconds since 0001-01-01 on the local clock.
  static int64_t NowMillisecond();
  // Milliseconds from 1970-01-01 00:00 to the local wall-clock time (the Unix time moved by
  // the local offset), rounded half away from zero.
  static uint64_t GetTimeNow();

  // Bits n1 .. n2-1 counted from the most significant bit (bit 0 is the top), right-aligned.
  static uint32_t getIntegerSomeBit(uint32_t value, int n1, int n2);
  // Bits n1 .. n2-1 counted from the least significant bit, right-aligned.
  static uint32_t getIntegerSomeBit_FromLow(uint32_t value, int n1, int n2);
  static uint64_t getIntegerSomeBit64_FromLow(uint64_t value, int n1, int n2);
  // getIntegerSomeBit on 64 bits, cut to the low 32 bits of the result.
  static uint32_t getUint64SomeBit(uint64_t value, int n1, int n2);
  static bool GetBit(int32_t mask, int index);
  static void SetBit(int32_t& mask, int index);

  static float DistanceBetweenTwoPoints(float x1, float y1, float x2, float y2);
  // From P to the line through A and B; to A itself when A and B coincide.
  static float DistanceFromPointToLine(float x, float y, float x1, float y1, float x2, float y2);
  // Signed side of P against the line A to B; 0 on the line.
  static float EvaluatePointToLine(float x, float y, float x1, float y1, float x2, float y2);
  // Edges count as inside.
  static bool IsPointInTriangle(float x, float y, float x1, float y1, float x2, float y2, float x3, float y3);
  static bool IsCircleIntersectLineSeg(float x, float y, float r, float x1, float y1, float x2, float y2);
  // The rectangle centred on (x0, y0) with (x1, y1) and (x2, y2) the midpoints of two
  // adjacent sides.
  static bool IsCircleIntersectRectangle(float x, float y, float r, float x0, float y0, float x1, float y1, float x2,
                                         float y2);
  // The fan with its apex at (x1, y1), its axis and radius given by (x2, y2) and its full
  // opening angle theta.
  static bool IsCircleIntersectFan(float x, float y, float r, float x1, float y1, float x2, float y2, float theta);
  static bool isCollisionWithCircle(float x1, float y1, float x2, float y2, float r1, float r2);
  static float Vec2ToAngle(Platform::UI::Vector2 v);
  static Platform::UI::Vector2 AngleToVec2(float angle);
};

}  // namespace Halvern
