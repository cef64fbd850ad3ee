// The definitions behind BasicJavaValue (java_value.h), instantiated once per handle type in
// java_value.cpp and fake_value.cpp. Include java_value.h instead of this file.
#pragma once

#include <string>

#include "platform/android/java_proxy.h"
#include "platform/android/java_value.h"

namespace Platform::Android {

// Ends a typed read that found another kind: Int() on a text says "A Java text value read as int."
// It does not return, which is why the readers can end with it and no return statement.
template <typename H>
void BasicJavaValue<H>::Mismatch(const char* wanted) const {
  throw InvalidCastException(std::string("A Java ") + ToString(GetKind()) + " value read as " +
                             wanted + ".");
}

template <typename H>
bool BasicJavaValue<H>::IsNull() const noexcept {
  if (std::holds_alternative<std::monostate>(value_)) return true;
  // A text alternative can be active and still hold nothing, so the kind alone does not tell null.
  if (auto* text = std::get_if<std::optional<std::string>>(&value_)) return !text->has_value();
  return false;
}

template <typename H>
bool BasicJavaValue<H>::Bool() const {
  if (auto* v = std::get_if<bool>(&value_)) return *v;
  Mismatch("boolean");
}

// Does not narrow: a uint32_t 5 is stored as a long, so reading it here throws although 5 would
// fit.
template <typename H>
int32_t BasicJavaValue<H>::Int() const {
  if (auto* v = std::get_if<int32_t>(&value_)) return *v;
  Mismatch("int");
}

template <typename H>
int64_t BasicJavaValue<H>::Long() const {
  if (auto* v = std::get_if<int64_t>(&value_)) return *v;
  if (auto* v = std::get_if<int32_t>(&value_)) return *v;
  Mismatch("long");
}

template <typename H>
float BasicJavaValue<H>::Float() const {
  if (auto* v = std::get_if<float>(&value_)) return *v;
  Mismatch("float");
}

template <typename H>
double BasicJavaValue<H>::Double() const {
  if (auto* v = std::get_if<double>(&value_)) return *v;
  // A float converts to double exactly; Float() has no reverse step, which could lose digits.
  if (auto* v = std::get_if<float>(&value_)) return *v;
  Mismatch("double");
}

// Both kinds of null become "" here; callers that must tell absent from empty use OptionalText.
template <typename H>
std::string BasicJavaValue<H>::Text() const {
  return OptionalText().value_or(std::string());
}

template <typename H>
std::optional<std::string> BasicJavaValue<H>::OptionalText() const {
  if (auto* v = std::get_if<std::optional<std::string>>(&value_)) return *v;
  // A plain null is accepted beside a null text, so a null Java answer reads the same whichever
  // way it was stored.
  if (std::holds_alternative<std::monostate>(value_)) return std::nullopt;
  Mismatch("text");
}

template <typename H>
std::vector<std::string> BasicJavaValue<H>::TextArray() const {
  if (auto* v = std::get_if<std::vector<std::string>>(&value_)) return *v;
  if (std::holds_alternative<std::monostate>(value_)) return {};
  Mismatch("text array");
}

template <typename H>
H BasicJavaValue<H>::Object() const {
  if (auto* v = std::get_if<H>(&value_)) return *v;
  if (std::holds_alternative<std::monostate>(value_)) return H();
  Mismatch("object");
}

template <typename H>
std::shared_ptr<JavaProxy> BasicJavaValue<H>::Proxy() const {
  // A strong proxy is returned as it is; a weakened one has to be locked, which yields null once
  // its last owner has gone.
  if (auto* v = std::get_if<ProxyRef>(&value_)) return v->strong ? v->strong : v->weak.lock();
  if (std::holds_alternative<std::monostate>(value_)) return nullptr;
  Mismatch("proxy");
}

template <typename H>
BasicJavaValue<H> BasicJavaValue<H>::Weakened() const {
  BasicJavaValue copy = *this;
  // The weak pointer stays, so the copy still compares equal to the original by owner.
  if (auto* v = std::get_if<ProxyRef>(&copy.value_)) v->strong.reset();
  return copy;
}

template <typename H>
std::string BasicJavaValue<H>::Describe(bool show_text) const {
  switch (GetKind()) {
    case Kind::Null: return "null";
    case Kind::Boolean: return Bool() ? "true" : "false";
    case Kind::Int: return std::to_string(Int());
    case Kind::Long: return std::to_string(Long()) + "L";
    case Kind::Float: return std::to_string(Float()) + "f";
    case Kind::Double: return std::to_string(Double());
    case Kind::Text: {
      auto text = OptionalText();
      if (!text) return "null";
      // Gives the length in bytes and none of the content: abc becomes text(3 bytes).
      if (!show_text) return "text(" + std::to_string(text->size()) + " bytes)";
      return "\"" + *text + "\"";
    }
    case Kind::TextArray: {
      auto texts = TextArray();
      if (!show_text) return "text[" + std::to_string(texts.size()) + "]";
      std::string out = "[";
      // The separator goes before each text but the first, so a and b give ["a", "b"]; quotes
      // inside a text are not escaped.
      for (size_t i = 0; i < texts.size(); ++i) out += (i ? ", \"" : "\"") + texts[i] + "\"";
      return out + "]";
    }
    case Kind::Object: return DescribeJavaHandle(Object());
    case Kind::Proxy: {
      auto proxy = Proxy();
      return proxy ? "proxy " + proxy->InterfaceName() : "proxy (gone)";
    }
  }
  return "?";
}

}  // namespace Platform::Android
