// Value types of the UI and graphics layer: vectors, colours, rectangles and a 2-D affine
// transform. Plain values, no allocation, usable from any thread.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>

namespace Platform::UI {

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
  friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
  friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
  friend constexpr Vector2 operator*(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  friend constexpr bool operator==(Vector2, Vector2) = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr explicit Vector3(Vector2 v) : x(v.x), y(v.y) {}
  constexpr Vector2 XY() const { return {x, y}; }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
  friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
  friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
  friend constexpr bool operator==(Vector3, Vector3) = default;
};

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  friend constexpr bool operator==(Vector4, Vector4) = default;
};

// A rotation as a unit quaternion.
struct Quaternion {
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quaternion Identity() { return {0, 0, 0, 1}; }
  // The rotation by degrees about axis (normalised here).
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  // The spherical interpolation from a (t 0) to b (t 1) along the shorter arc; t is clamped to
  // 0..1.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  // The angle between two rotations in degrees.
  static float Angle(Quaternion a, Quaternion b);
  friend constexpr bool operator==(Quaternion, Quaternion) = default;
};

// 8-bit RGBA, the pixel format of textures.
struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  friend constexpr bool operator==(Color32, Color32) = default;
};

// Floating-point RGBA, each channel 0..1.
struct Color {
  float r = 0, g = 0, b = 0, a = 1;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  friend constexpr bool operator==(Color, Color) = default;
  // Each channel clamped to 0..1 and rounded to the nearest of 256 steps.
  Color32 ToColor32() const;
  static Color FromColor32(Color32 c);
};

// An axis-aligned rectangle: position of its minimum corner and its size.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr float xMin() const { return x; }
  constexpr float yMin() const { return y; }
  constexpr float xMax() const { return x + width; }
  constexpr float yMax() const { return y + height; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width / 2, y + height / 2}; }
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x < xMax() && p.y >= y && p.y < yMax(); }
  friend constexpr bool operator==(Rect, Rect) = default;
};

// A 2-D affine map (rotation about z, scale, translation): the UI's local-to-screen mapping.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;  // x' = a x + c y + tx, y' = b x + d y + ty
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // this after inner.
  Affine2D Then(const Affine2D& outer) const;
  // The inverse; the identity when the map is singular (a zero scale).
  Affine2D Inverse() const;
  static Affine2D Translate(Vector2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static Affine2D RotateScale(float degrees, Vector2 scale);
};

std::string ToString(Vector2 v);
std::string ToString(Vector3 v);
std::string ToString(Color c);

}  // namespace Platform::UI
