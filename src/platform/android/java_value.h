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
#include <ostream>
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

enum class JavaValueKind { Null, Boolean, Int, Long, Float, Double, Text, TextArray, Object, Proxy };
const char* ToString(JavaValueKind kind) noexcept;

// One value type for both sides of the bridge; only the object handle differs. The bridge
// holds objects as JavaObject handles (JavaValue); the fake Android side holds them as its own
// object ids (FakeValue, fake_android.h).
template <typename ObjectHandle>
class BasicJavaValue {
 public:
  using Kind = JavaValueKind;

  BasicJavaValue() = default;  // null
  BasicJavaValue(std::nullptr_t) {}
  BasicJavaValue(bool value) : value_(value) {}
  // Signed types up to 32 bits become Java int, wider or unsigned ones Java long.
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  BasicJavaValue(T value) {
    if constexpr (std::is_signed_v<T> && sizeof(T) <= 4)
      value_ = static_cast<int32_t>(value);
    else
      value_ = static_cast<int64_t>(value);
  }
  BasicJavaValue(float value) : value_(value) {}
  BasicJavaValue(double value) : value_(value) {}
  // A null pointer is a null text.
  BasicJavaValue(const char* text) : value_(text ? std::optional<std::string>(text) : std::nullopt) {}
  BasicJavaValue(std::string text) : value_(std::optional<std::string>(std::move(text))) {}
  BasicJavaValue(std::string_view text) : value_(std::optional<std::string>(std::string(text))) {}
  // nullopt is a null text.
  BasicJavaValue(std::optional<std::string> text) : value_(std::move(text)) {}
  BasicJavaValue(std::vector<std::string> texts) : value_(std::move(texts)) {}
  // A null handle is null.
  BasicJavaValue(ObjectHandle object) {
    if (object) value_.template emplace<ObjectHandle>(std::move(object));
  }
  template <typename P>
    requires std::derived_from<P, JavaProxy>
  BasicJavaValue(std::shared_ptr<P> proxy) {
    if (proxy) value_.template emplace<ProxyRef>(ProxyRef{proxy, proxy});
  }

  // A null java.lang.String, where a Java signature wants a text that is absent.
  static BasicJavaValue NullText() { return BasicJavaValue(std::optional<std::string>()); }

  Kind GetKind() const noexcept { return static_cast<Kind>(value_.index()); }
  // Null, or a null text.
  bool IsNull() const noexcept;

  // Typed reads; InvalidCastException when the value is of another kind. Integers and floats
  // widen (int to long, float to double); a null reads as an empty text, an empty array or a
  // null handle.
  bool Bool() const;
  int32_t Int() const;
  int64_t Long() const;
  float Float() const;
  double Double() const;
  std::string Text() const;
  std::optional<std::string> OptionalText() const;
  std::vector<std::string> TextArray() const;
  ObjectHandle Object() const;
  // Null once a weakened proxy is gone.
  std::shared_ptr<JavaProxy> Proxy() const;

  // The value as a C++ result type of the bridge (see JavaTypeOf).
  template <typename R>
  R As() const;

  // The same value, holding a proxy only weakly (records must not keep proxies alive).
  BasicJavaValue Weakened() const;

  // Kind and value, for diagnostics; text values only when show_text.
  std::string Describe(bool show_text = true) const;

  // Same kind and value; proxies compare by identity.
  friend bool operator==(const BasicJavaValue& a, const BasicJavaValue& b) {
    if (a.value_.index() != b.value_.index()) return false;
    if (auto* pa = std::get_if<ProxyRef>(&a.value_)) {
      auto* pb = std::get_if<ProxyRef>(&b.value_);
      return !pa->weak.owner_before(pb->weak) && !pb->weak.owner_before(pa->weak);
    }
    return std::visit(
        [&](const auto& x) {
          using T = std::decay_t<decltype(x)>;
          if constexpr (std::is_same_v<T, ProxyRef>) return false;
          else return x == std::get<T>(b.value_);
        },
        a.value_);
  }
  friend std::ostream& operator<<(std::ostream& out, const BasicJavaValue& value) {
    return out << value.Describe();
  }

 private:
  struct ProxyRef {
    std::shared_ptr<JavaProxy> strong;
    std::weak_ptr<JavaProxy> weak;
  };
  using Variant = std::variant<std::monostate, bool, int32_t, int64_t, float, double,
                               std::optional<std::string>, std::vector<std::string>, ObjectHandle,
                               ProxyRef>;
  [[noreturn]] void Mismatch(const char* wanted) const;

  Variant value_;
};

// The bridge's value: objects as JavaObject handles.
using JavaValue = BasicJavaValue<std::shared_ptr<JavaObject>>;
extern template class BasicJavaValue<std::shared_ptr<JavaObject>>;
// "object", for JavaValue::Describe.
std::string DescribeJavaHandle(const std::shared_ptr<JavaObject>& object);

using JavaArgs = std::vector<JavaValue>;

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

template <typename ObjectHandle>
template <typename R>
R BasicJavaValue<ObjectHandle>::As() const {
  constexpr JavaType type = JavaTypeOf<R>();
  if constexpr (type == JavaType::Void) return;
  else if constexpr (type == JavaType::Boolean) return Bool();
  else if constexpr (type == JavaType::Int) return Int();
  else if constexpr (type == JavaType::Long) return Long();
  else if constexpr (type == JavaType::Float) return Float();
  else if constexpr (type == JavaType::Double) return Double();
  else if constexpr (std::is_same_v<R, std::optional<std::string>>) return OptionalText();
  else if constexpr (type == JavaType::String) return Text();
  else if constexpr (type == JavaType::StringArray) return TextArray();
  else return Object();
}

template <typename... Args>
JavaArgs MakeJavaArgs(Args&&... args) {
  JavaArgs out;
  out.reserve(sizeof...(Args));
  (out.emplace_back(std::forward<Args>(args)), ...);
  return out;
}

}  // namespace Platform::Android
