// The generic reader and writer behind record.h and json.h: one rule per kind of C++ type,
// picked at compile time, recursing through optionals, pointers, lists, maps and records. The
// rules talk to a ValueReader / ValueWriter (value_io.h), so JSON text and documents are read
// and written by the same rules. Include record.h or json.h instead of this file.
#pragma once

#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/base/errors.h"
#include "platform/json/document_io.h"
#include "platform/json/enum_names.h"
#include "platform/json/number_text.h"
#include "platform/json/ordered_map.h"
#include "platform/json/rules.h"
#include "platform/json/type_name.h"
#include "platform/json/value_io.h"

namespace Platform::Json {

// A decoding failure on its way up to the caller; each level adds its member name or list
// index, so the final text names where in the document it happened. Converters throw it
// (through Fail) for JSON that does not fit.
class DecodeError {
 public:
  explicit DecodeError(std::string message, bool exact = false, std::exception_ptr inner = nullptr)
      : message_(std::move(message)), exact_(exact), inner_(std::move(inner)) {}

  void AddMember(std::string_view name) { segments_.emplace_back(name); }
  void AddIndex(size_t index) { segments_.push_back("[" + std::to_string(index) + "]"); }

  const std::string& Message() const { return message_; }
  // True when the message is the whole error text (no path is appended).
  bool Exact() const { return exact_; }
  const std::exception_ptr& Inner() const { return inner_; }
  // "items[2].num"; empty at the document's root.
  std::string Path() const;

 private:
  std::string message_;
  bool exact_;
  std::exception_ptr inner_;
  std::vector<std::string> segments_;  // innermost first
};

// Throws a DecodeError; the reader appends " Path '...'." to message.
[[noreturn]] void Fail(std::string message);
// Throws a DecodeError whose message is the whole error text.
[[noreturn]] void FailExact(std::string message, std::exception_ptr inner = nullptr);
// "null", "a number", "a string", ...
std::string_view KindOf(const Document& value);
[[noreturn]] void FailKind(std::string_view expected, const Document& value, std::string_view type_name);
[[noreturn]] void FailKind(std::string_view expected, ValueKind kind, std::string_view type_name);
[[noreturn]] void FailNull(std::string_view type_name);

namespace detail {

template <typename T, template <typename...> class Template>
struct IsSpecialization : std::false_type {};
template <template <typename...> class Template, typename... Args>
struct IsSpecialization<Template<Args...>, Template> : std::true_type {};
template <typename T, template <typename...> class Template>
inline constexpr bool kIsSpecialization = IsSpecialization<T, Template>::value;

template <typename T>
inline constexpr bool kIsMap = kIsSpecialization<T, std::map> || kIsSpecialization<T, std::unordered_map> ||
                               kIsSpecialization<T, Platform::OrderedMap>;

template <typename T>
inline constexpr bool kIsInt64 = IntegerType<T> && std::is_signed_v<T> && sizeof(T) == 8;

template <typename>
inline constexpr bool kAlwaysFalse = false;

}  // namespace detail

// A type that declared its members (record.h).
template <typename T>
concept Described = requires { KorvaneJsonDescribe(Tag<T>{}); };

// A type with a converter of its own, found by KorvaneJsonConverter(Tag<T>) in T's namespace
// (or the namespace of a template argument of T, such as the Base of std::shared_ptr<Base>).
template <typename T>
concept HasConverter = requires { KorvaneJsonConverter(Tag<T>{}); };

template <HasConverter T>
using ConverterOf = decltype(KorvaneJsonConverter(Tag<T>{}));

// Whether the codec can write and read T.
template <typename T>
struct IsJsonType;
template <typename T>
concept JsonType = IsJsonType<std::remove_cv_t<T>>::value;

template <typename K>
inline constexpr bool kIsMapKey = std::is_same_v<K, std::string> || IntegerType<K> || std::is_enum_v<K>;

template <typename T>
struct IsJsonType
    : std::bool_constant<HasConverter<T> || Described<T> || std::is_same_v<T, bool> || IntegerType<T> ||
                         std::is_floating_point_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                         std::is_same_v<T, Document> || std::is_same_v<T, nlohmann::json> ||
                         std::is_same_v<T, DateTime>> {};
template <typename T>
struct IsJsonType<std::optional<T>> : std::bool_constant<JsonType<T>> {};
template <typename T>
struct IsJsonType<std::shared_ptr<T>>
    : std::bool_constant<HasConverter<std::shared_ptr<T>> || (JsonType<T> && !std::is_polymorphic_v<T>)> {};
template <typename T, typename A>
struct IsJsonType<std::vector<T, A>> : std::bool_constant<JsonType<T>> {};
template <typename K, typename V, typename... Rest>
struct IsJsonType<std::map<K, V, Rest...>> : std::bool_constant<JsonType<V> && kIsMapKey<K>> {};
template <typename K, typename V, typename... Rest>
struct IsJsonType<std::unordered_map<K, V, Rest...>> : std::bool_constant<JsonType<V> && kIsMapKey<K>> {};
template <typename K, typename V, typename... Rest>
struct IsJsonType<Platform::OrderedMap<K, V, Rest...>> : std::bool_constant<JsonType<V> && kIsMapKey<K>> {};

class RecordInfoBase;

namespace detail {
// Records, through their member tables (record_info.h). Reading starts the record afresh.
void WriteRecord(const void* record, const RecordInfoBase& info, ValueWriter& out, const Rules& rules);
// fresh: the record is at its start state already (just made), so it is not reset again.
void ReadRecord(ValueReader& in, void* record, const RecordInfoBase& info, std::string_view type_name,
                bool fresh = false);
}  // namespace detail

// Writes value through a writer / reads the reader's current value into out.
template <typename T>
void WriteTo(const T& value, ValueWriter& out, const Rules& rules);
template <typename T>
void ReadFrom(ValueReader& in, T& out, const Rules& rules);

// The same rules on a document, for converters (see record.h).
template <typename T>
void WriteValue(const T& value, Document& out, const Rules& rules) {
  DocumentWriter writer;
  WriteTo(value, writer, rules);
  out = writer.Take();
}
template <typename T>
void ReadValue(const Document& in, T& out, const Rules& rules) {
  DocumentReader reader(in);
  ReadFrom(reader, out, rules);
}

// Whether value counts as absent (an empty optional, a null pointer).
template <typename T>
bool IsAbsent(const T& value) {
  if constexpr (HasConverter<T> && requires { ConverterOf<T>::IsAbsent(value); }) {
    return ConverterOf<T>::IsAbsent(value);
  } else if constexpr (detail::kIsSpecialization<T, std::optional> || detail::kIsSpecialization<T, std::shared_ptr>) {
    return !value;
  } else {
    return false;
  }
}

namespace detail {

// A converter's operations, under either of the names converters give them.
template <typename C, typename M>
void ConverterWrite(const M& value, ValueWriter& out, const Rules& rules) {
  Document document;
  if constexpr (requires { C::Write(value, document, rules); }) C::Write(value, document, rules);
  else C::WriteJson(value, document, rules);
  out.Value(document);
}
template <typename C, typename M>
void ConverterRead(ValueReader& in, M& out, const Rules& rules) {
  const Document& document = in.CurrentDocument();
  if constexpr (requires { C::Read(document, out, rules); }) C::Read(document, out, rules);
  else C::ReadJson(document, out, rules);
}

// Scalars: one reader each, whatever the C++ type's width (error texts name the type, which
// name_of gives only when one is needed).
using TypeNameOf = const std::string& (*)();
bool ReadBoolean(ValueReader& in);
int64_t ReadSigned(ValueReader& in, int64_t min, int64_t max, TypeNameOf name_of);
uint64_t ReadUnsigned(ValueReader& in, uint64_t max, TypeNameOf name_of);
double ReadFloating(ValueReader& in, bool single, TypeNameOf name_of);
void ReadText(ValueReader& in, std::string& out);
DateTime ReadDateTime(ValueReader& in);
void WriteFloating(double value, bool single, ValueWriter& out);

template <typename T>
T ReadInteger(ValueReader& in) {
  if constexpr (std::is_signed_v<T>) {
    return static_cast<T>(
        ReadSigned(in, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), &TypeFullName<T>));
  } else {
    return static_cast<T>(ReadUnsigned(in, std::numeric_limits<T>::max(), &TypeFullName<T>));
  }
}

template <typename E>
void ReadEnum(ValueReader& in, E& out, const Rules& rules) {
  using U = std::underlying_type_t<E>;
  ValueKind kind = in.Kind();
  if (kind == ValueKind::String && rules.enum_text == EnumText::Accepted) {
    std::string_view text = in.String();
    if constexpr (NamedEnum<E>) {
      if (auto named = KorvaneJsonEnum(Tag<E>{}).FromName(text)) {
        out = *named;
        return;
      }
    }
    auto number = ParseInteger<U>(text);
    if (!number) Fail("The string names no member of " + TypeFullName<E>() + ".");
    out = static_cast<E>(*number);
    return;
  }
  if (kind == ValueKind::Null) FailNull(TypeFullName<E>());
  if (kind != ValueKind::Number) FailKind("a number", kind, TypeFullName<E>());
  out = static_cast<E>(ReadInteger<U>(in));
}

// Map keys: text as is, integers as decimal text, enumerations by name (or number).
template <typename K>
std::string WriteKey(const K& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    return key;
  } else if constexpr (IntegerType<K>) {
    return std::to_string(key);
  } else if constexpr (std::is_enum_v<K>) {
    if constexpr (NamedEnum<K>) {
      if (auto name = EnumName(key)) return std::string(*name);
    }
    return std::to_string(static_cast<std::underlying_type_t<K>>(key));
  } else {
    static_assert(kAlwaysFalse<K>, "map keys are text, integers or enumerations");
  }
}

[[noreturn]] void FailIntegerKey(std::string_view text, std::string_view type_name);
[[noreturn]] void FailEnumKey(std::string_view text);
[[noreturn]] void FailDuplicateKey(std::string_view text);

template <typename K>
K ReadKey(std::string_view text) {
  if constexpr (IntegerType<K>) {
    auto value = ParseInteger<K>(text);
    if (!value) FailIntegerKey(text, TypeFullName<K>());
    return *value;
  } else if constexpr (std::is_enum_v<K>) {
    if constexpr (NamedEnum<K>) {
      if (auto named = KorvaneJsonEnum(Tag<K>{}).FromName(text)) return *named;
    }
    auto number = ParseInteger<std::underlying_type_t<K>>(text);
    if (!number) FailEnumKey(text);
    return static_cast<K>(*number);
  } else {
    static_assert(kAlwaysFalse<K>, "map keys are text, integers or enumerations");
  }
}

// Reads into a value that was just made.
template <typename T>
void ReadNew(ValueReader& in, T& out, const Rules& rules) {
  if constexpr (Described<T> && !HasConverter<T>) {
    ReadRecord(in, &out, KorvaneJsonDescribe(Tag<T>{}), TypeFullName<T>(), true);
  } else {
    ReadFrom(in, out, rules);
  }
}

// Containers are made at their size where counting them first is cheap: their elements are
// scalars, or so large that growing would move much (the outermost such container only).
template <typename T>
inline constexpr bool kIsScalar = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> ||
                                  std::is_same_v<T, DateTime>;
template <typename T>
inline constexpr bool kIsScalar<std::optional<T>> = kIsScalar<T>;
template <typename T>
inline constexpr Count kCountFor = kIsScalar<T> || sizeof(T) < 128 ? Count::Always : Count::Outermost;

template <typename V>
void ReadElement(ValueReader& in, V& out, const Rules& rules, std::string_view key) {
  try {
    ReadNew(in, out, rules);
  } catch (DecodeError& e) {
    e.AddMember(key);
    throw;
  }
}

// The text each number key of a map was read from, for telling a repeated key from two texts
// of one number. Such texts are short and maps of number keys small: the first few are kept
// inline, others on the heap.
template <typename K>
class KeyTexts {
 public:
  void Add(K key, std::string_view text) {
    if (count_ < kInline && text.size() <= sizeof(Entry::text)) {
      Entry& entry = inline_[count_++];
      entry.key = key;
      entry.size = static_cast<uint8_t>(text.size());
      std::memcpy(entry.text, text.data(), text.size());
    } else {
      more_.emplace_back(key, std::string(text));
    }
  }
  std::string_view Of(K key) const {
    for (size_t i = 0; i < count_; ++i)
      if (inline_[i].key == key) return std::string_view(inline_[i].text, inline_[i].size);
    for (const auto& [k, text] : more_)
      if (k == key) return text;
    return {};
  }

 private:
  static constexpr size_t kInline = 8;
  struct Entry {
    K key;
    uint8_t size;
    char text[23];
  };
  Entry inline_[kInline];
  size_t count_ = 0;
  std::vector<std::pair<K, std::string>> more_;
};

// A key that repeats in the text keeps its first place and takes the later value (as a
// parsed document holds it); two texts of one number key ("1", "01") fail the document.
template <typename M>
[[gnu::noinline]] void ReadMap(ValueReader& in, M& out, const Rules& rules) {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  out.clear();
  ValueKind kind = in.Kind();
  if (kind == ValueKind::Null) return;
  if (kind != ValueKind::Object) FailKind("an object", kind, "a map");
  size_t size = in.EnterObject(kCountFor<typename M::mapped_type>);
  if constexpr (requires { out.reserve(size); }) {
    if (size) out.reserve(size);
  }
  std::string_view key;
  if constexpr (std::is_same_v<K, std::string>) {
    while (in.NextMember(key)) {
      auto [it, inserted] = out.try_emplace(std::string(key));
      if (!inserted) it->second = V{};
      ReadElement(in, it->second, rules, key);
    }
  } else {
    KeyTexts<K> texts;
    while (in.NextMember(key)) {
      auto [it, inserted] = out.try_emplace(ReadKey<K>(key));
      if (!inserted) {
        if (texts.Of(it->first) != key) FailDuplicateKey(key);
        it->second = V{};
      } else {
        texts.Add(it->first, key);
      }
      ReadElement(in, it->second, rules, key);
    }
  }
}

// Logs that the null element at index of a list of type_name was left out.
void WarnNullElementDropped(std::string_view type_name, size_t index);

template <typename T>
bool DropsNullElements() {
  if constexpr (Described<T> && !HasConverter<T>) {
    return KorvaneJsonDescribe(Tag<T>{}).FamilyRules().null_elements == NullElements::Drop;
  } else {
    return false;
  }
}

template <typename T>
[[gnu::noinline]] void ReadList(ValueReader& in, std::vector<T>& out, const Rules& rules) {
  out.clear();
  ValueKind kind = in.Kind();
  if (kind == ValueKind::Null) return;
  if (kind != ValueKind::Array) FailKind("an array", kind, "a list");
  size_t size = in.EnterArray(kCountFor<T>);
  if (size) out.reserve(size);
  const bool drop_nulls = DropsNullElements<T>();
  size_t index = 0;
  while (in.NextElement()) {
    if (drop_nulls && in.Kind() == ValueKind::Null) {
      in.Skip();
      WarnNullElementDropped(TypeFullName<T>(), index++);
      continue;
    }
    try {
      if constexpr (std::is_same_v<T, bool>) {
        out.push_back(ReadBoolean(in));
      } else {
        ReadNew(in, out.emplace_back(), rules);
      }
    } catch (DecodeError& e) {
      e.AddIndex(index);
      throw;
    }
    ++index;
  }
  // Large elements are not counted ahead below the outermost list, so such a list may hold
  // up to half its room unused; a saved game keeps every byte it decodes.
  if constexpr (kCountFor<T> != Count::Always) {
    if (out.capacity() - out.size() > out.size() / 8) out.shrink_to_fit();
  }
}

template <typename T>
[[gnu::noinline]] void WriteList(const std::vector<T>& value, ValueWriter& out, const Rules& rules) {
  out.BeginArray(value.size());
  for (const auto& element : value) WriteTo(static_cast<const T&>(element), out, rules);
  out.EndArray();
}

template <typename M>
[[gnu::noinline]] void WriteMap(const M& value, ValueWriter& out, const Rules& rules) {
  out.BeginObject(value.size());
  for (const auto& [key, element] : value) {
    if constexpr (std::is_same_v<typename M::key_type, std::string>) out.Key(key);
    else out.Key(WriteKey(key));
    WriteTo(element, out, rules);
  }
  out.EndObject();
}

}  // namespace detail

template <typename T>
void WriteTo(const T& value, ValueWriter& out, const Rules& rules) {
  if constexpr (HasConverter<T>) {
    detail::ConverterWrite<ConverterOf<T>>(value, out, rules);
  } else if constexpr (Described<T>) {
    detail::WriteRecord(&value, KorvaneJsonDescribe(Tag<T>{}), out, rules);
  } else if constexpr (std::is_same_v<T, bool>) {
    out.Boolean(value);
  } else if constexpr (detail::kIsInt64<T>) {
    if (rules.int64 == Int64Form::String) out.String(std::to_string(value));
    else out.Integer(value);
  } else if constexpr (IntegerType<T>) {
    if constexpr (std::is_signed_v<T>) out.Integer(value);
    else out.Unsigned(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    detail::WriteFloating(static_cast<double>(value), std::is_same_v<T, float>, out);
  } else if constexpr (std::is_enum_v<T>) {
    using U = std::underlying_type_t<T>;
    if constexpr (NamedEnum<T>) {
      if (rules.enums == EnumForm::Name) {
        if (auto name = EnumName(value)) {
          out.String(*name);
          return;
        }
      }
    }
    if constexpr (std::is_signed_v<U>) out.Integer(static_cast<U>(value));
    else out.Unsigned(static_cast<U>(value));
  } else if constexpr (std::is_same_v<T, std::string>) {
    out.String(value);
  } else if constexpr (std::is_same_v<T, Document>) {
    out.Value(value);
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    out.Value(Document(value));
  } else if constexpr (std::is_same_v<T, DateTime>) {
    out.String(value.ToIso8601());
  } else if constexpr (detail::kIsSpecialization<T, std::optional>) {
    if (!value) {
      out.Null();
    } else if constexpr (detail::kIsInt64<typename T::value_type>) {
      // A nullable int64 is not taken by the decimal-text rule.
      out.Integer(*value);
    } else {
      WriteTo(*value, out, rules);
    }
  } else if constexpr (detail::kIsSpecialization<T, std::shared_ptr>) {
    static_assert(!std::is_polymorphic_v<typename T::element_type>,
                  "a member of a polymorphic type is written and read only through a converter over "
                  "its known concrete types (see Polymorphic in record.h)");
    if (!value) out.Null();
    else WriteTo(*value, out, rules);
  } else if constexpr (detail::kIsSpecialization<T, std::vector>) {
    detail::WriteList(value, out, rules);
  } else if constexpr (detail::kIsMap<T>) {
    detail::WriteMap(value, out, rules);
  } else {
    static_assert(detail::kAlwaysFalse<T>,
                  "no JSON rule for this type: declare it as a record (JSON_RECORD...) or give it a converter");
  }
}

template <typename T>
void ReadFrom(ValueReader& in, T& out, const Rules& rules) {
  if constexpr (HasConverter<T>) {
    detail::ConverterRead<ConverterOf<T>>(in, out, rules);
  } else if constexpr (Described<T>) {
    detail::ReadRecord(in, &out, KorvaneJsonDescribe(Tag<T>{}), TypeFullName<T>());
  } else if constexpr (std::is_same_v<T, bool>) {
    out = detail::ReadBoolean(in);
  } else if constexpr (IntegerType<T>) {
    out = detail::ReadInteger<T>(in);
  } else if constexpr (std::is_floating_point_v<T>) {
    out = static_cast<T>(detail::ReadFloating(in, std::is_same_v<T, float>, &TypeFullName<T>));
  } else if constexpr (std::is_enum_v<T>) {
    detail::ReadEnum(in, out, rules);
  } else if constexpr (std::is_same_v<T, std::string>) {
    detail::ReadText(in, out);
  } else if constexpr (std::is_same_v<T, Document>) {
    out = in.CurrentDocument();
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    out = nlohmann::json(in.CurrentDocument());
  } else if constexpr (std::is_same_v<T, DateTime>) {
    out = detail::ReadDateTime(in);
  } else if constexpr (detail::kIsSpecialization<T, std::optional>) {
    if (in.Kind() == ValueKind::Null) {
      out.reset();
    } else {
      detail::ReadNew(in, out.emplace(), rules);
    }
  } else if constexpr (detail::kIsSpecialization<T, std::shared_ptr>) {
    using E = typename T::element_type;
    static_assert(!std::is_polymorphic_v<E>,
                  "a member of a polymorphic type is written and read only through a converter over "
                  "its known concrete types (see Polymorphic in record.h)");
    if (in.Kind() == ValueKind::Null) {
      out.reset();
    } else {
      auto made = std::make_shared<std::remove_const_t<E>>();
      detail::ReadNew(in, *made, rules);
      out = std::move(made);
    }
  } else if constexpr (detail::kIsSpecialization<T, std::vector>) {
    detail::ReadList(in, out, rules);
  } else if constexpr (detail::kIsMap<T>) {
    detail::ReadMap(in, out, rules);
  } else {
    static_assert(detail::kAlwaysFalse<T>,
                  "no JSON rule for this type: declare it as a record (JSON_RECORD...) or give it a converter");
  }
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view text) {
  if (auto named = KorvaneJsonEnum(Tag<E>{}).FromName(text)) return named;
  if (auto number = ParseInteger<std::underlying_type_t<E>>(text)) return static_cast<E>(*number);
  return std::nullopt;
}

}  // namespace Platform::Json

#include "platform/json/converter_support.h"
#include "platform/json/record_info.h"
