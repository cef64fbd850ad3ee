/*
 * Holds the arithmetic behind UI colours, rotations and 2D placement, plus text forms of the
 * values. Rotations are quaternions built from half angles; affine transforms are a 2x2 matrix
 * with a translation, where x' = a*x + c*y + tx and y' = b*x + d*y + ty. Intermediate rotation
 * work is done in double and narrowed at the end, and degenerate input gets a neutral result
 * rather than a division by nearly zero.
 */
#include "platform/ui/geometry.h"

#include <algorithm>
#include <numbers>

#include "platform/json/number_text.h"

namespace Platform::UI {

Color32 Color::ToColor32() const {
  auto channel = [](float v) {
    // Clamped first, so the cast cannot wrap; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {channel(r), channel(g), channel(b), channel(a)};
}

Color Color::FromColor32(Color32 c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  float length = std::sqrt(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
  if (length < 1e-12f) return Identity();
  // Dividing by 360 rather than 180 gives half the angle in radians: 90 degrees about z yields z =
  // w = 0.707.
  double half = degrees * std::numbers::pi / 360.0;
  // The division by length means the axis need not be a unit vector.
  float s = static_cast<float>(std::sin(half)) / length;
  return {axis.x * s, axis.y * s, axis.z * s, static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
  if (dot < 0) {  // the shorter way round
    // A quaternion and its negative are the same rotation, so flipping b changes only the path
    // taken.
    b = {-b.x, -b.y, -b.z, -b.w};
    dot = -dot;
  }
  double wa, wb;
  // Here sin_theta nears 0 and the general formula would divide by it.
  if (dot > 0.9995) {  // nearly the same: a straight blend is exact enough and stable
    wa = 1 - t;
    wb = t;
  } else {
    double theta = std::acos(dot);
    double sin_theta = std::sin(theta);
    wa = std::sin((1 - t) * theta) / sin_theta;
    wb = std::sin(t * theta) / sin_theta;
  }
  double x = wa * a.x + wb * b.x, y = wa * a.y + wb * b.y, z = wa * a.z + wb * b.z, w = wa * a.w + wb * b.w;
  // Brings the result back to unit length, which the straight blend does not keep.
  double n = std::sqrt(x * x + y * y + z * z + w * w);
  if (n < 1e-12) return Identity();
  return {static_cast<float>(x / n), static_cast<float>(y / n), static_cast<float>(z / n), static_cast<float>(w / n)};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The rotation from a to b (conjugate of a, then b); its half angle by atan2 stays exact for
  // nearly equal rotations, where acos of the dot product would not.
  double w = double(a.w) * b.w + double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
  double x = double(a.w) * b.x - double(a.x) * b.w - double(a.y) * b.z + double(a.z) * b.y;
  double y = double(a.w) * b.y + double(a.x) * b.z - double(a.y) * b.w - double(a.z) * b.x;
  double z = double(a.w) * b.z - double(a.x) * b.y + double(a.y) * b.x - double(a.z) * b.w;
  double v = std::sqrt(x * x + y * y + z * z);
  // The absolute value of w treats both signs of a quaternion alike and keeps the answer within 0
  // to 180.
  return static_cast<float>(2 * std::atan2(v, std::fabs(w)) * 180.0 / std::numbers::pi);
}

// Applies this transform first and o second. Scaling by 2 and then moving by 3 gives tx = 3; the
// other order gives 6.
Affine2D Affine2D::Then(const Affine2D& o) const {
  return {o.a * a + o.c * b,       o.b * a + o.d * b,       o.a * c + o.c * d,
          o.b * c + o.d * d,       o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

Affine2D Affine2D::Inverse() const {
  float det = a * d - b * c;
  // A transform that flattens the plane has no inverse; the default Affine2D stands in.
  if (std::fabs(det) < 1e-12f) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  // The old translation is sent through the inverted matrix and negated: scale 2 with tx = 6
  // inverts to scale 0.5 with tx = -3.
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2D Affine2D::RotateScale(float degrees, Vector2 scale) {
  double radians = degrees * std::numbers::pi / 180.0;
  float cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
  // Scales first, then rotates: at 90 degrees with scale (2, 1), the point (1, 0) lands on (0, 2).
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, 0, 0};
}

namespace {
std::string Num(float v) { return Json::ShortestFloatText(v); }
}  // namespace

std::string ToString(Vector2 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ")"; }
std::string ToString(Vector3 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")"; }
// Prints the stored floats without the clamping of ToColor32, so a channel above 1 shows as such.
std::string ToString(Color c) {
  return "RGBA(" + Num(c.r) + ", " + Num(c.g) + ", " + Num(c.b) + ", " + Num(c.a) + ")";
}

}  // namespace Platform::UI
