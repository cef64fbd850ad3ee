#include <ostream>

#include "platform/android/fake_android.h"

namespace Platform::Android {

namespace {
[[noreturn]] void Mismatch(FakeValue::Kind kind, const char* wanted) {
  throw InvalidCastException(std::string("A fake Java ") + ToString(kind) + " value read as " +
                             wanted + ".");
}
}  // namespace

bool FakeValue::IsNull() const noexcept {
  if (std::holds_alternative<std::monostate>(value_)) return true;
  if (auto* text = std::get_if<std::optional<std::string>>(&value_)) return !text->has_value();
  return false;
}

bool FakeValue::Bool() const {
  if (auto* v = std::get_if<bool>(&value_)) return *v;
  Mismatch(GetKind(), "boolean");
}

int32_t FakeValue::Int() const {
  if (auto* v = std::get_if<int32_t>(&value_)) return *v;
  Mismatch(GetKind(), "int");
}

int64_t FakeValue::Long() const {
  if (auto* v = std::get_if<int64_t>(&value_)) return *v;
  if (auto* v = std::get_if<int32_t>(&value_)) return *v;
  Mismatch(GetKind(), "long");
}

float FakeValue::Float() const {
  if (auto* v = std::get_if<float>(&value_)) return *v;
  Mismatch(GetKind(), "float");
}

double FakeValue::Double() const {
  if (auto* v = std::get_if<double>(&value_)) return *v;
  if (auto* v = std::get_if<float>(&value_)) return *v;
  Mismatch(GetKind(), "double");
}

std::string FakeValue::Text() const { return OptionalText().value_or(std::string()); }

std::optional<std::string> FakeValue::OptionalText() const {
  if (auto* v = std::get_if<std::optional<std::string>>(&value_)) return *v;
  if (std::holds_alternative<std::monostate>(value_)) return std::nullopt;
  Mismatch(GetKind(), "text");
}

std::vector<std::string> FakeValue::TextArray() const {
  if (auto* v = std::get_if<std::vector<std::string>>(&value_)) return *v;
  if (std::holds_alternative<std::monostate>(value_)) return {};
  Mismatch(GetKind(), "text array");
}

FakeObject FakeValue::Object() const {
  if (auto* v = std::get_if<FakeObject>(&value_)) return *v;
  if (std::holds_alternative<std::monostate>(value_)) return FakeObject();
  Mismatch(GetKind(), "object");
}

std::shared_ptr<JavaProxy> FakeValue::Proxy() const {
  if (auto* v = std::get_if<ProxyRef>(&value_)) return v->strong ? v->strong : v->weak.lock();
  if (std::holds_alternative<std::monostate>(value_)) return nullptr;
  Mismatch(GetKind(), "proxy");
}

FakeValue FakeValue::Weakened() const {
  FakeValue copy = *this;
  if (auto* v = std::get_if<ProxyRef>(&copy.value_)) v->strong.reset();
  return copy;
}

std::string FakeValue::Describe(bool show_text) const {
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
      if (!show_text) return "text(" + std::to_string(text->size()) + " bytes)";
      return "\"" + *text + "\"";
    }
    case Kind::TextArray: {
      auto texts = TextArray();
      if (!show_text) return "text[" + std::to_string(texts.size()) + "]";
      std::string out = "[";
      for (size_t i = 0; i < texts.size(); ++i) out += (i ? ", \"" : "\"") + texts[i] + "\"";
      return out + "]";
    }
    case Kind::Object: return "object#" + std::to_string(Object().Id());
    case Kind::Proxy: {
      auto proxy = Proxy();
      return proxy ? "proxy " + proxy->InterfaceName() : "proxy (gone)";
    }
  }
  return "?";
}

bool operator==(const FakeValue& a, const FakeValue& b) {
  if (a.value_.index() != b.value_.index()) return false;
  if (auto* pa = std::get_if<FakeValue::ProxyRef>(&a.value_)) {
    auto* pb = std::get_if<FakeValue::ProxyRef>(&b.value_);
    return !pa->weak.owner_before(pb->weak) && !pb->weak.owner_before(pa->weak);
  }
  return std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, FakeValue::ProxyRef>) return false;
        else return x == std::get<T>(b.value_);
      },
      a.value_);
}

std::ostream& operator<<(std::ostream& out, const FakeValue& value) {
  return out << value.Describe();
}

}  // namespace Platform::Android
