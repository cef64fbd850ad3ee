// What crosses the Java bridge: null, bool, 32- and 64-bit integers, float, double, text (which
// may be a null text), text arrays, object handles and proxies. Arguments convert implicitly,
// so calls read like the Java they stand for:
//
//   activity->Call("callLinkAgent", path, params_json);             // two texts
//   JavaObject::New("android.app.DatePickerDialog", activity, theme, listener, y, m, d);
//   collector->Call("Start", listener, JavaValue::NullText());      // proxy and a null text
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/base/errors.h"

namespace Platform::Android {

class JavaObject;
class JavaProxy;

// A backend's raw reference to a Java class or object; 0 is none.
using JavaRef = std::uintptr_t;

// The result or field type a call asks for, as a JNI signature would name it.
enum class JavaType { Void, Boolean, Int, Long, Float, Double, String, StringArray, Object };
const char* ToString(JavaType type) noexcept;

class JavaValue {
 public:
  enum class Kind { Null, Boolean, Int, Long, Float, Double, Text, TextArray, Object, Proxy };

  JavaValue() = default;  // null
  JavaValue(std::nullptr_t) {}
  JavaValue(bool value) : value_(value) {}
  // Signed types up to 32 bits become Java int, wider or unsigned ones Java long.
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  JavaValue(T value) {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4)
      value_ = static_cast<int32_t>(value);
    else
      value_ = static_cast<int64_t>(value);
  }
  JavaValue(float value) : value_(value) {}
  JavaValue(double value) : value_(value) {}
  // A null pointer is a null text.
  JavaValue(const char* text) : value_(text ? std::optional<std::string>(text) : std::nullopt) {}
  JavaValue(std::string text) : value_(std::optional<std::string>(std::move(text))) {}
  JavaValue(std::string_view text) : value_(std::optional<std::string>(std::string(text))) {}
  // nullopt is a null text.
  JavaValue(std::optional<std::string> text) : value_(std::move(text)) {}
  JavaValue(std::vector<std::string> texts) : value_(std::move(texts)) {}
  // A null handle is null.
  JavaValue(std::shared_ptr<JavaObject> object) : value_(OrNull(std::move(object))) {}
  template <typename P>
    requires std::derived_from<P, JavaProxy>
  JavaValue(std::shared_ptr<P> proxy) : value_(OrNull(std::shared_ptr<JavaProxy>(std::move(proxy)))) {}

  // A null java.lang.String, where a Java signature wants a text that is absent.
  static JavaValue NullText() { return JavaValue(std::optional<std::string>()); }

  Kind GetKind() const noexcept { return static_cast<Kind>(value_.index()); }
  // Null, or a null text.
  bool IsNull() const noexcept;

  // Typed reads; InvalidCastException when the value is of another kind. Integers and floats
  // widen (int to long, float to double); a null reads as an empty text, an empty array or a
  // null handle.
  bool AsBool() const;
  int32_t AsInt() const;
  int64_t AsLong() const;
  float AsFloat() const;
  double AsDouble() const;
  std::string AsText() const;
  std::optional<std::string> AsOptionalText() const;
  std::vector<std::string> AsTextArray() const;
  std::shared_ptr<JavaObject> AsObject() const;
  std::shared_ptr<JavaProxy> AsProxy() const;

  // The value as a C++ result type of the bridge (see JavaTypeOf).
  template <typename R>
  R As() const;

  // Kind and value, for diagnostics; text values only when show_text.
  std::string Describe(bool show_text = true) const;

 private:
  using Variant =
      std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::optional<std::string>,
                   std::vector<std::string>, std::shared_ptr<JavaObject>, std::shared_ptr<JavaProxy>>;
  template <typename T>
  static Variant OrNull(std::shared_ptr<T> handle) {
    if (!handle) return Variant();
    return Variant(std::in_place_type<std::shared_ptr<T>>, std::move(handle));
  }

  Variant value_;
};

using JavaArgs = std::vector<JavaValue>;

const char* ToString(JavaValue::Kind kind) noexcept;

// The Java type that a C++ result type of Call<R>, CallStatic<R>, Get<R> and GetStatic<R>
// stands for: void, bool, int32_t, int64_t, float, double, std::string (a null text reads as
// ""), std::optional<std::string> (a null text reads as nullopt), std::vector<std::string>,
// std::shared_ptr<JavaObject> (null when the Java answer is null).
template <typename R>
constexpr JavaType JavaTypeOf() {
  if constexpr (std::is_void_v<R>) return JavaType::Void;
  else if constexpr (std::is_same_v<R, bool>) return JavaType::Boolean;
  else if constexpr (std::is_same_v<R, int32_t>) return JavaType::Int;
  else if constexpr (std::is_same_v<R, int64_t>) return JavaType::Long;
  else if constexpr (std::is_same_v<R, float>) return JavaType::Float;
  else if constexpr (std::is_same_v<R, double>) return JavaType::Double;
  else if constexpr (std::is_same_v<R, std::string> || std::is_same_v<R, std::optional<std::string>>)
    return JavaType::String;
  else if constexpr (std::is_same_v<R, std::vector<std::string>>) return JavaType::StringArray;
  else if constexpr (std::is_same_v<R, std::shared_ptr<JavaObject>>) return JavaType::Object;
  else static_assert(!sizeof(R), "not a type the Java bridge converts");
}

template <typename R>
R JavaValue::As() const {
  constexpr JavaType type = JavaTypeOf<R>();
  if constexpr (type == JavaType::Void) return;
  else if constexpr (type == JavaType::Boolean) return AsBool();
  else if constexpr (type == JavaType::Int) return AsInt();
  else if constexpr (type == JavaType::Long) return AsLong();
  else if constexpr (type == JavaType::Float) return AsFloat();
  else if constexpr (type == JavaType::Double) return AsDouble();
  else if constexpr (std::is_same_v<R, std::optional<std::string>>) return AsOptionalText();
  else if constexpr (type == JavaType::String) return AsText();
  else if constexpr (type == JavaType::StringArray) return AsTextArray();
  else return AsObject();
}

template <typename... Args>
JavaArgs MakeJavaArgs(Args&&... args) {
  JavaArgs out;
  out.reserve(sizeof...(Args));
  (out.emplace_back(std::forward<Args>(args)), ...);
  return out;
}

}  // namespace Platform::Android
