#include "platform/ui/geometry.h"

#include <algorithm>
#include <numbers>

#include "platform/json/number_text.h"

namespace Platform::UI {

Color32 Color::ToColor32() const {
  auto channel = [](float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {channel(r), channel(g), channel(b), channel(a)};
}

Color Color::FromColor32(Color32 c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

Affine2D Affine2D::Then(const Affine2D& o) const {
  return {o.a * a + o.c * b,       o.b * a + o.d * b,       o.a * c + o.c * d,
          o.b * c + o.d * d,       o.a * tx + o.c * ty + o.tx, o.b * tx + o.d * ty + o.ty};
}

Affine2D Affine2D::Inverse() const {
  float det = a * d - b * c;
  if (std::fabs(det) < 1e-12f) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2D Affine2D::RotateScale(float degrees, Vector2 scale) {
  double radians = degrees * std::numbers::pi / 180.0;
  float cs = static_cast<float>(std::cos(radians)), sn = static_cast<float>(std::sin(radians));
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, 0, 0};
}

namespace {
std::string Num(float v) { return Json::ShortestFloatText(v); }
}  // namespace

std::string ToString(Vector2 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ")"; }
std::string ToString(Vector3 v) { return "(" + Num(v.x) + ", " + Num(v.y) + ", " + Num(v.z) + ")"; }
std::string ToString(Color c) {
  return "RGBA(" + Num(c.r) + ", " + Num(c.g) + ", " + Num(c.b) + ", " + Num(c.a) + ")";
}

}  // namespace Platform::UI
