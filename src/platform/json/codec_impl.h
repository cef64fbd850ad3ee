// The generic reader and writer behind record.h and json.h: one rule per kind of C++ type,
// picked at compile time, recursing through optionals, pointers, lists, maps and records.
// Include record.h or json.h instead of this file.
#pragma once

#include <cmath>
#include <cstdint>
#include <exception>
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
#include "platform/json/enum_names.h"
#include "platform/json/number_text.h"
#include "platform/json/ordered_map.h"
#include "platform/json/rules.h"
#include "platform/json/type_name.h"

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
inline constexpr bool kIsCharacter = std::is_same_v<T, char> || std::is_same_v<T, wchar_t> ||
                                     std::is_same_v<T, char8_t> || std::is_same_v<T, char16_t> ||
                                     std::is_same_v<T, char32_t>;

template <typename T>
inline constexpr bool kIsInteger = std::is_integral_v<T> && !std::is_same_v<T, bool> && !kIsCharacter<T>;

template <typename T>
inline constexpr bool kIsInt64 = kIsInteger<T> && std::is_signed_v<T> && sizeof(T) == 8;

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

template <typename T>
struct IsJsonType
    : std::bool_constant<HasConverter<T> || Described<T> || std::is_same_v<T, bool> || detail::kIsInteger<T> ||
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
struct IsJsonType<std::map<K, V, Rest...>>
    : std::bool_constant<JsonType<V> && (std::is_same_v<K, std::string> || detail::kIsInteger<K> || std::is_enum_v<K>)> {};
template <typename K, typename V, typename... Rest>
struct IsJsonType<std::unordered_map<K, V, Rest...>>
    : std::bool_constant<JsonType<V> && (std::is_same_v<K, std::string> || detail::kIsInteger<K> || std::is_enum_v<K>)> {};
template <typename K, typename V, typename... Rest>
struct IsJsonType<Platform::OrderedMap<K, V, Rest...>>
    : std::bool_constant<JsonType<V> && (std::is_same_v<K, std::string> || detail::kIsInteger<K> || std::is_enum_v<K>)> {};

template <typename T>
void WriteValue(const T& value, Document& out, const Rules& rules);
template <typename T>
void ReadValue(const Document& in, T& out, const Rules& rules);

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

// A member of record R, ready to write and read.
template <typename R>
struct Field {
  std::string_view member;
  std::string json_name;
  Rules rules;
  bool required = false;
  // The member's own options, which hold over any rules (RecordRules::Given).
  std::optional<std::string_view> own_name;
  std::optional<Int64Form> own_int64;
  std::optional<EnumForm> own_enums;
  std::optional<AbsentMembers> own_absent;
  void (*write)(const R&, Document::object_t&, const Field&) = nullptr;
  void (*read)(const Document&, R&, const Field&) = nullptr;
};

// What a field-list entry says, before the family's rules apply.
template <typename R>
struct FieldSpec {
  std::string_view member;
  std::optional<std::string_view> name;
  std::optional<Int64Form> int64;
  std::optional<EnumForm> enums;
  std::optional<AbsentMembers> absent;
  bool required = false;
  void (*write)(const R&, Document::object_t&, const Field<R>&) = nullptr;
  void (*read)(const Document&, R&, const Field<R>&) = nullptr;
};

namespace detail {

// Member lookup by JSON name: exact first, then ASCII case-insensitive; built once per record.
class NameIndex {
 public:
  static constexpr size_t kNone = static_cast<size_t>(-1);
  // names must outlive the index.
  void Build(const std::vector<std::string_view>& names);
  size_t Find(std::string_view key) const;

 private:
  struct FoldedHash {
    size_t operator()(std::string_view s) const noexcept;
  };
  struct FoldedEqual {
    bool operator()(std::string_view a, std::string_view b) const noexcept;
  };
  std::unordered_map<std::string_view, size_t> exact_;
  std::unordered_map<std::string_view, size_t, FoldedHash, FoldedEqual> folded_;
};

std::string JsonName(std::string_view member, NameStyle style);

}  // namespace detail

template <typename R>
class RecordInfo {
 public:
  RecordInfo(const Rules& family, std::initializer_list<FieldSpec<R>> specs) : family_(family) {
    fields_.reserve(specs.size());
    for (const auto& spec : specs) {
      Field<R> field;
      field.member = spec.member;
      field.json_name = spec.name ? std::string(*spec.name) : detail::JsonName(spec.member, family.names);
      field.rules = family;
      if (spec.int64) field.rules.int64 = *spec.int64;
      if (spec.enums) field.rules.enums = *spec.enums;
      if (spec.absent) field.rules.absent = *spec.absent;
      field.required = spec.required;
      field.own_name = spec.name;
      field.own_int64 = spec.int64;
      field.own_enums = spec.enums;
      field.own_absent = spec.absent;
      has_required_ = has_required_ || spec.required;
      field.write = spec.write;
      field.read = spec.read;
      fields_.push_back(std::move(field));
    }
    std::vector<std::string_view> names;
    names.reserve(fields_.size());
    for (const auto& f : fields_) names.push_back(f.json_name);
    index_.Build(names);
  }
  RecordInfo(const RecordInfo&) = delete;
  RecordInfo& operator=(const RecordInfo&) = delete;

  const Rules& FamilyRules() const { return family_; }
  const std::vector<Field<R>>& Fields() const { return fields_; }
  bool HasRequired() const { return has_required_; }
  // The member that a JSON member of this name fills, or null.
  const Field<R>* Find(std::string_view json_key) const {
    size_t i = index_.Find(json_key);
    return i == detail::NameIndex::kNone ? nullptr : &fields_[i];
  }

 private:
  Rules family_;
  std::vector<Field<R>> fields_;
  detail::NameIndex index_;
  bool has_required_ = false;
};

template <Described R>
const RecordInfo<R>& DescribeRecord() {
  return KorvaneJsonDescribe(Tag<R>{});
}

namespace detail {

template <typename R, auto Ptr, typename Member, typename Converter>
struct FieldOps {
  static void Write(const R& record, Document::object_t& object, const Field<R>& field) {
    const Member& value = record.*Ptr;
    bool absent;
    if constexpr (std::is_void_v<Converter>) {
      absent = IsAbsent(value);
    } else if constexpr (requires { Converter::IsAbsent(value); }) {
      absent = Converter::IsAbsent(value);
    } else {
      absent = IsAbsent(value);
    }
    if (absent && field.rules.absent == AbsentMembers::Omit) return;
    Document element;
    if constexpr (std::is_void_v<Converter>) {
      WriteValue(value, element, field.rules);
    } else {
      Converter::WriteJson(value, element, field.rules);
    }
    object.emplace_back(field.json_name, std::move(element));
  }
  static void Read(const Document& in, R& record, const Field<R>& field) {
    if constexpr (std::is_void_v<Converter>) {
      ReadValue(in, record.*Ptr, field.rules);
    } else {
      Converter::ReadJson(in, record.*Ptr, field.rules);
    }
  }
};

template <typename... Options>
struct ConverterOption {
  using type = void;
};
template <typename C, typename... Rest>
struct ConverterOption<options::WithConverter<C>, Rest...> {
  using type = C;
};
template <typename First, typename... Rest>
struct ConverterOption<First, Rest...> : ConverterOption<Rest...> {};

template <typename R>
void ApplyOption(FieldSpec<R>& spec, options::Name o) { spec.name = o.value; }
template <typename R>
void ApplyOption(FieldSpec<R>& spec, options::Int64Option o) { spec.int64 = o.form; }
template <typename R>
void ApplyOption(FieldSpec<R>& spec, options::EnumOption o) { spec.enums = o.form; }
template <typename R>
void ApplyOption(FieldSpec<R>& spec, options::AbsentOption o) { spec.absent = o.absent; }
template <typename R>
void ApplyOption(FieldSpec<R>& spec, options::RequiredOption) { spec.required = true; }
template <typename R, typename C>
void ApplyOption(FieldSpec<R>&, options::WithConverter<C>) {}

template <typename R, auto Ptr, typename... Options>
FieldSpec<R> MakeField(std::string_view member, Options... options) {
  using Member = std::remove_cvref_t<decltype(std::declval<R&>().*Ptr)>;
  using Converter = typename ConverterOption<Options...>::type;
  static_assert(!std::is_void_v<Converter> || JsonType<Member>,
                "no JSON rule for this member's type: declare it as a record (JSON_RECORD...), "
                "give it a converter, or use (Member, With<Converter>)");
  FieldSpec<R> spec;
  spec.member = member;
  (ApplyOption(spec, options), ...);
  spec.write = &FieldOps<R, Ptr, Member, Converter>::Write;
  spec.read = &FieldOps<R, Ptr, Member, Converter>::Read;
  return spec;
}

// Map keys: text as is, integers as decimal text, enumerations by name (or number).
template <typename K>
std::string WriteKey(const K& key) {
  if constexpr (std::is_same_v<K, std::string>) {
    return key;
  } else if constexpr (kIsInteger<K>) {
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

[[noreturn]] void FailIntegerKey(const std::string& text, std::string_view type_name);
[[noreturn]] void FailEnumKey(const std::string& text);
[[noreturn]] void FailDuplicateKey(const std::string& text);

template <typename K>
K ReadKey(const std::string& text) {
  if constexpr (std::is_same_v<K, std::string>) {
    return text;
  } else if constexpr (kIsInteger<K>) {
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

template <typename T>
T ReadInteger(const Document& in) {
  switch (in.type()) {
    case Document::value_t::number_integer: {
      int64_t v = *in.get_ptr<const Document::number_integer_t*>();
      if (!std::in_range<T>(v)) Fail("Value " + std::to_string(v) + " is out of range for " + TypeFullName<T>() + ".");
      return static_cast<T>(v);
    }
    case Document::value_t::number_unsigned: {
      uint64_t v = *in.get_ptr<const Document::number_unsigned_t*>();
      if (!std::in_range<T>(v)) Fail("Value " + std::to_string(v) + " is out of range for " + TypeFullName<T>() + ".");
      return static_cast<T>(v);
    }
    case Document::value_t::number_float: {
      double v = *in.get_ptr<const Document::number_float_t*>();
      if (!std::isfinite(v) || std::trunc(v) != v)
        Fail("Input " + in.dump() + " is not a valid integer for " + TypeFullName<T>() + ".");
      // Both bounds as doubles: the upper one (2^63 or 2^64) is exact, so '<' is exact.
      constexpr double lower = static_cast<double>(std::numeric_limits<T>::min());
      constexpr double upper = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
      if (v < lower || v >= upper) Fail("Value " + in.dump() + " is out of range for " + TypeFullName<T>() + ".");
      return static_cast<T>(v);
    }
    case Document::value_t::string: {
      const std::string& text = *in.get_ptr<const Document::string_t*>();
      auto v = ParseInteger<T>(text);
      // The text itself stays out of the message: documents may carry personal data.
      if (!v) Fail("Could not convert the string to " + TypeFullName<T>() + ": not a decimal integer in range.");
      return *v;
    }
    case Document::value_t::null:
      FailNull(TypeFullName<T>());
    default:
      FailKind("a number", in, TypeFullName<T>());
  }
}

template <typename T>
T ReadFloat(const Document& in) {
  double v = 0;
  switch (in.type()) {
    case Document::value_t::number_integer:
      v = static_cast<double>(*in.get_ptr<const Document::number_integer_t*>());
      break;
    case Document::value_t::number_unsigned:
      v = static_cast<double>(*in.get_ptr<const Document::number_unsigned_t*>());
      break;
    case Document::value_t::number_float:
      v = *in.get_ptr<const Document::number_float_t*>();
      break;
    case Document::value_t::string: {
      // The texts a float that is not a number is written as.
      const std::string& text = *in.get_ptr<const Document::string_t*>();
      if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
      if (text == "Infinity") return std::numeric_limits<T>::infinity();
      if (text == "-Infinity") return -std::numeric_limits<T>::infinity();
      FailKind("a number", in, TypeFullName<T>());
    }
    case Document::value_t::null:
      FailNull(TypeFullName<T>());
    default:
      FailKind("a number", in, TypeFullName<T>());
  }
  if constexpr (std::is_same_v<T, float>) {
    if (std::isfinite(v) && std::fabs(v) > static_cast<double>(std::numeric_limits<float>::max()))
      Fail("Value " + in.dump() + " is out of range for " + TypeFullName<T>() + ".");
  }
  return static_cast<T>(v);
}

template <typename T>
void WriteFloat(T value, Document& out) {
  if (std::isnan(value)) {
    out = "NaN";
  } else if (std::isinf(value)) {
    out = value > 0 ? "Infinity" : "-Infinity";
  } else if constexpr (std::is_same_v<T, float>) {
    // The double nearest the float's shortest text prints as that text again.
    out = std::strtod(ShortestFloatText(value).c_str(), nullptr);
  } else {
    out = static_cast<double>(value);
  }
}

template <typename E>
void ReadEnum(const Document& in, E& out) {
  using U = std::underlying_type_t<E>;
  if (in.is_string()) {
    const std::string& text = *in.get_ptr<const Document::string_t*>();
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
  if (in.is_null()) FailNull(TypeFullName<E>());
  if (!in.is_number()) FailKind("a number", in, TypeFullName<E>());
  out = static_cast<E>(ReadInteger<U>(in));
}

template <typename R>
void WriteRecord(const R& record, Document& out, const Rules& rules) {
  const RecordInfo<R>& info = DescribeRecord<R>();
  out = Document::object();
  auto& object = *out.get_ptr<Document::object_t*>();
  object.reserve(info.Fields().size());
  if (rules.records == RecordRules::Family) {
    for (const auto& field : info.Fields()) field.write(record, object, field);
    return;
  }
  for (const auto& field : info.Fields()) {
    Field<R> given = field;
    given.rules = rules;
    if (field.own_int64) given.rules.int64 = *field.own_int64;
    if (field.own_enums) given.rules.enums = *field.own_enums;
    if (field.own_absent) given.rules.absent = *field.own_absent;
    given.json_name = field.own_name ? std::string(*field.own_name) : JsonName(field.member, rules.names);
    field.write(record, object, given);
  }
}

[[noreturn]] void FailRequired(std::string_view json_name, std::string_view type_name);

template <typename R>
void ReadRecord(const Document& in, R& out) {
  out = R{};
  if (in.is_null()) return;
  if (!in.is_object()) FailKind("an object", in, TypeFullName<R>());
  const RecordInfo<R>& info = DescribeRecord<R>();
  std::vector<bool> seen;
  if (info.HasRequired()) seen.resize(info.Fields().size());
  for (auto it = in.begin(); it != in.end(); ++it) {
    const Field<R>* field = info.Find(it.key());
    if (!field) continue;
    try {
      field->read(it.value(), out, *field);
    } catch (DecodeError& e) {
      e.AddMember(it.key());
      throw;
    }
    if (!seen.empty()) seen[static_cast<size_t>(field - info.Fields().data())] = true;
  }
  if (!seen.empty()) {
    for (size_t i = 0; i < seen.size(); ++i)
      if (!seen[i] && info.Fields()[i].required) FailRequired(info.Fields()[i].json_name, TypeFullName<R>());
  }
}

template <typename M>
void ReadMap(const Document& in, M& out, const Rules& rules) {
  using K = typename M::key_type;
  using V = typename M::mapped_type;
  out.clear();
  if (in.is_null()) return;
  if (!in.is_object()) FailKind("an object", in, "a map");
  for (auto it = in.begin(); it != in.end(); ++it) {
    const std::string& text = it.key();
    K key = ReadKey<K>(text);
    V value{};
    try {
      ReadValue(it.value(), value, rules);
    } catch (DecodeError& e) {
      e.AddMember(text);
      throw;
    }
    if (!out.try_emplace(std::move(key), std::move(value)).second) FailDuplicateKey(text);
  }
}

}  // namespace detail

template <typename T>
void WriteValue(const T& value, Document& out, const Rules& rules) {
  if constexpr (HasConverter<T>) {
    ConverterOf<T>::WriteJson(value, out, rules);
  } else if constexpr (Described<T>) {
    detail::WriteRecord(value, out, rules);
  } else if constexpr (std::is_same_v<T, bool>) {
    out = value;
  } else if constexpr (detail::kIsInt64<T>) {
    if (rules.int64 == Int64Form::String) {
      out = std::to_string(value);
    } else {
      out = static_cast<int64_t>(value);
    }
  } else if constexpr (detail::kIsInteger<T>) {
    out = value;
  } else if constexpr (std::is_floating_point_v<T>) {
    detail::WriteFloat(value, out);
  } else if constexpr (std::is_enum_v<T>) {
    if constexpr (NamedEnum<T>) {
      if (rules.enums == EnumForm::Name) {
        if (auto name = EnumName(value)) {
          out = std::string(*name);
          return;
        }
      }
    }
    out = static_cast<std::underlying_type_t<T>>(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    out = value;
  } else if constexpr (std::is_same_v<T, Document>) {
    out = value;
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    out = Document(value);
  } else if constexpr (std::is_same_v<T, DateTime>) {
    out = value.ToIso8601();
  } else if constexpr (detail::kIsSpecialization<T, std::optional>) {
    if (!value) {
      out = nullptr;
    } else if constexpr (detail::kIsInt64<typename T::value_type>) {
      // A nullable int64 is not taken by the decimal-text rule.
      Rules number_rules = rules;
      number_rules.int64 = Int64Form::Number;
      WriteValue(*value, out, number_rules);
    } else {
      WriteValue(*value, out, rules);
    }
  } else if constexpr (detail::kIsSpecialization<T, std::shared_ptr>) {
    static_assert(!std::is_polymorphic_v<typename T::element_type>,
                  "a member of a polymorphic type is written and read only through a converter over "
                  "its known concrete types (see Polymorphic in record.h)");
    if (!value) {
      out = nullptr;
    } else {
      WriteValue(*value, out, rules);
    }
  } else if constexpr (detail::kIsSpecialization<T, std::vector>) {
    out = Document::array();
    auto& array = *out.get_ptr<Document::array_t*>();
    array.reserve(value.size());
    for (const auto& element : value) {
      array.emplace_back();
      WriteValue(static_cast<const typename T::value_type&>(element), array.back(), rules);
    }
  } else if constexpr (detail::kIsMap<T>) {
    out = Document::object();
    auto& object = *out.get_ptr<Document::object_t*>();
    object.reserve(value.size());
    for (const auto& [key, element] : value) {
      Document item;
      WriteValue(element, item, rules);
      object.emplace_back(detail::WriteKey(key), std::move(item));
    }
  } else {
    static_assert(detail::kAlwaysFalse<T>,
                  "no JSON rule for this type: declare it as a record (JSON_RECORD...) or give it a converter");
  }
}

template <typename T>
void ReadValue(const Document& in, T& out, const Rules& rules) {
  if constexpr (HasConverter<T>) {
    ConverterOf<T>::ReadJson(in, out, rules);
  } else if constexpr (Described<T>) {
    detail::ReadRecord(in, out);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (in.is_boolean()) {
      out = *in.get_ptr<const Document::boolean_t*>();
    } else if (in.is_null()) {
      FailNull(TypeFullName<bool>());
    } else {
      FailKind("true or false", in, TypeFullName<bool>());
    }
  } else if constexpr (detail::kIsInteger<T>) {
    out = detail::ReadInteger<T>(in);
  } else if constexpr (std::is_floating_point_v<T>) {
    out = detail::ReadFloat<T>(in);
  } else if constexpr (std::is_enum_v<T>) {
    detail::ReadEnum(in, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    // Text is a reference kind: null leaves it at its start (empty).
    if (in.is_string()) {
      out = *in.get_ptr<const Document::string_t*>();
    } else if (in.is_null()) {
      out.clear();
    } else {
      FailKind("a string", in, TypeFullName<std::string>());
    }
  } else if constexpr (std::is_same_v<T, Document>) {
    out = in;
  } else if constexpr (std::is_same_v<T, nlohmann::json>) {
    out = nlohmann::json(in);
  } else if constexpr (std::is_same_v<T, DateTime>) {
    if (in.is_null()) FailNull("DateTime");
    if (!in.is_string()) FailKind("an ISO 8601 text", in, "DateTime");
    auto parsed = DateTime::ParseIso8601(*in.get_ptr<const Document::string_t*>());
    if (!parsed) Fail("Could not convert the string to DateTime: not ISO 8601.");
    out = *parsed;
  } else if constexpr (detail::kIsSpecialization<T, std::optional>) {
    if (in.is_null()) {
      out.reset();
    } else {
      out.emplace();
      ReadValue(in, *out, rules);
    }
  } else if constexpr (detail::kIsSpecialization<T, std::shared_ptr>) {
    using E = typename T::element_type;
    static_assert(!std::is_polymorphic_v<E>,
                  "a member of a polymorphic type is written and read only through a converter over "
                  "its known concrete types (see Polymorphic in record.h)");
    if (in.is_null()) {
      out.reset();
    } else {
      auto made = std::make_shared<std::remove_const_t<E>>();
      ReadValue(in, *made, rules);
      out = std::move(made);
    }
  } else if constexpr (detail::kIsSpecialization<T, std::vector>) {
    out.clear();
    if (in.is_null()) return;
    if (!in.is_array()) FailKind("an array", in, "a list");
    out.reserve(in.size());
    size_t index = 0;
    for (const auto& element : in) {
      typename T::value_type item{};
      try {
        ReadValue(element, item, rules);
      } catch (DecodeError& e) {
        e.AddIndex(index);
        throw;
      }
      out.push_back(std::move(item));
      ++index;
    }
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

// The text of member key when in is an object that has it as a string; for converters that
// look at a member before they choose how to read.
inline std::optional<std::string_view> StringMember(const Document& in, std::string_view key) {
  if (!in.is_object()) return std::nullopt;
  auto it = in.find(key);
  if (it == in.end() || !it->is_string()) return std::nullopt;
  return std::string_view(*it->get_ptr<const Document::string_t*>());
}

// A converter for members declared as std::shared_ptr<Base> over a closed list of concrete
// types. Writing takes the object's dynamic type (the first of Concrete... it is); reading
// builds the concrete type the converter's own selection picks, never a type named by the data.
//
//   struct GrantTypeConverter {
//     using Types = Platform::Json::Polymorphic<IGrantType, PasswordAuthGrantType, NativeAuthGrantType>;
//     static void WriteJson(const std::shared_ptr<IGrantType>& v, Document& out, const Rules& r) { Types::Write(v, out, r); }
//     static void ReadJson(const Document& in, std::shared_ptr<IGrantType>& out, const Rules& r) {
//       out = StringMember(in, "type") == "Password" ? Types::Read<PasswordAuthGrantType>(in, r)
//                                                    : Types::Read<NativeAuthGrantType>(in, r);
//     }
//   };
//   inline GrantTypeConverter KorvaneJsonConverter(Platform::Json::Tag<std::shared_ptr<IGrantType>>) { return {}; }
template <typename Base, typename... Concrete>
struct Polymorphic {
  static_assert((std::is_base_of_v<Base, Concrete> && ...), "every concrete type derives from Base");

  static void Write(const std::shared_ptr<Base>& value, Document& out, const Rules& rules) {
    if (!value) {
      out = nullptr;
      return;
    }
    bool written = (TryWrite<Concrete>(value, out, rules) || ...);
    if (!written) out = Document::object();  // a type outside the list carries nothing
  }
  // Reads in as C; JSON null gives a null pointer.
  template <typename C>
  static std::shared_ptr<Base> Read(const Document& in, const Rules& rules) {
    static_assert((std::is_same_v<C, Concrete> || ...), "C is one of the known concrete types");
    if (in.is_null()) return nullptr;
    auto made = std::make_shared<C>();
    ReadValue(in, *made, rules);
    return made;
  }

 private:
  template <typename C>
  static bool TryWrite(const std::shared_ptr<Base>& value, Document& out, const Rules& rules) {
    const auto* concrete = dynamic_cast<const C*>(value.get());
    if (!concrete) return false;
    WriteValue(*concrete, out, rules);
    return true;
  }
};

}  // namespace Platform::Json
