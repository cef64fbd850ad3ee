#include "platform/android/java_value.h"

#include "platform/android/java_proxy.h"

namespace Platform::Android {

const char* ToString(JavaType type) noexcept {
  switch (type) {
    case JavaType::Void: return "void";
    case JavaType::Boolean: return "boolean";
    case JavaType::Int: return "int";
    case JavaType::Long: return "long";
    case JavaType::Float: return "float";
    case JavaType::Double: return "double";
    case JavaType::String: return "java.lang.String";
    case JavaType::StringArray: return "java.lang.String[]";
    case JavaType::Object: return "java.lang.Object";
  }
  return "?";
}

const char* ToString(JavaValue::Kind kind) noexcept {
  switch (kind) {
    case JavaValue::Kind::Null: return "null";
    case JavaValue::Kind::Boolean: return "boolean";
    case JavaValue::Kind::Int: return "int";
    case JavaValue::Kind::Long: return "long";
    case JavaValue::Kind::Float: return "float";
    case JavaValue::Kind::Double: return "double";
    case JavaValue::Kind::Text: return "text";
    case JavaValue::Kind::TextArray: return "text array";
    case JavaValue::Kind::Object: return "object";
    case JavaValue::Kind::Proxy: return "proxy";
  }
  return "?";
}

namespace {
[[noreturn]] void Mismatch(JavaValue::Kind kind, const char* wanted) {
  throw InvalidCastException(std::string("A Java ") + ToString(kind) + " value read as " + wanted +
                             ".");
}
}  // namespace

bool JavaValue::IsNull() const noexcept {
  if (std::holds_alternative<std::monostate>(value_)) return true;
  if (auto* text = std::get_if<std::optional<std::string>>(&value_)) return !text->has_value();
  return false;
}

bool JavaValue::AsBool() const {
  if (auto* v = std::get_if<bool>(&value_)) return *v;
  Mismatch(GetKind(), "boolean");
}

int32_t JavaValue::AsInt() const {
  if (auto* v = std::get_if<int32_t>(&value_)) return *v;
  Mismatch(GetKind(), "int");
}

int64_t JavaValue::AsLong() const {
  if (auto* v = std::get_if<int64_t>(&value_)) return *v;
  if (auto* v = std::get_if<int32_t>(&value_)) return *v;
  Mismatch(GetKind(), "long");
}

float JavaValue::AsFloat() const {
  if (auto* v = std::get_if<float>(&value_)) return *v;
  Mismatch(GetKind(), "float");
}

double JavaValue::AsDouble() const {
  if (auto* v = std::get_if<double>(&value_)) return *v;
  if (auto* v = std::get_if<float>(&value_)) return *v;
  Mismatch(GetKind(), "double");
}

std::string JavaValue::AsText() const { return AsOptionalText().value_or(std::string()); }

std::optional<std::string> JavaValue::AsOptionalText() const {
  if (auto* v = std::get_if<std::optional<std::string>>(&value_)) return *v;
  if (std::holds_alternative<std::monostate>(value_)) return std::nullopt;
  Mismatch(GetKind(), "text");
}

std::vector<std::string> JavaValue::AsTextArray() const {
  if (auto* v = std::get_if<std::vector<std::string>>(&value_)) return *v;
  if (std::holds_alternative<std::monostate>(value_)) return {};
  Mismatch(GetKind(), "text array");
}

std::shared_ptr<JavaObject> JavaValue::AsObject() const {
  if (auto* v = std::get_if<std::shared_ptr<JavaObject>>(&value_)) return *v;
  if (std::holds_alternative<std::monostate>(value_)) return nullptr;
  Mismatch(GetKind(), "object");
}

std::shared_ptr<JavaProxy> JavaValue::AsProxy() const {
  if (auto* v = std::get_if<std::shared_ptr<JavaProxy>>(&value_)) return *v;
  if (std::holds_alternative<std::monostate>(value_)) return nullptr;
  Mismatch(GetKind(), "proxy");
}

std::string JavaValue::Describe(bool show_text) const {
  switch (GetKind()) {
    case Kind::Null: return "null";
    case Kind::Boolean: return AsBool() ? "true" : "false";
    case Kind::Int: return std::to_string(AsInt());
    case Kind::Long: return std::to_string(AsLong()) + "L";
    case Kind::Float: return std::to_string(AsFloat()) + "f";
    case Kind::Double: return std::to_string(AsDouble());
    case Kind::Text: {
      auto text = AsOptionalText();
      if (!text) return "null";
      if (!show_text) return "text(" + std::to_string(text->size()) + " bytes)";
      return "\"" + *text + "\"";
    }
    case Kind::TextArray: {
      auto texts = AsTextArray();
      if (!show_text) return "text[" + std::to_string(texts.size()) + "]";
      std::string out = "[";
      for (size_t i = 0; i < texts.size(); ++i) out += (i ? ", \"" : "\"") + texts[i] + "\"";
      return out + "]";
    }
    case Kind::Object: return "object";
    case Kind::Proxy: return "proxy " + AsProxy()->InterfaceName();
  }
  return "?";
}

}  // namespace Platform::Android
