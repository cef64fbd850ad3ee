// The member tables of records: what a field list (record.h) becomes, built once per record.
// Each member carries its JSON name, its rules and three functions made for its C++ type; the
// record walk itself is one piece of code for all records. Included at the end of
// codec_impl.h, whose declarations it uses.
#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform::Json {

// A member of a record, ready to write and read.
struct FieldInfo {
  std::string_view member;
  MemberName name;
  Rules rules;
  bool required = false;
  bool (*absent)(const void* record) = nullptr;
  void (*write)(const void* record, ValueWriter& out, const Rules& rules) = nullptr;
  void (*read)(ValueReader& in, void* record, const Rules& rules) = nullptr;
};

// What a field-list entry says, before the family's rules apply.
struct FieldSpec {
  std::string_view member;
  std::optional<std::string_view> name;
  std::optional<Int64Form> int64;
  std::optional<EnumForm> enums;
  std::optional<AbsentMembers> absent;
  bool required = false;
  bool (*is_absent)(const void* record) = nullptr;
  void (*write)(const void* record, ValueWriter& out, const Rules& rules) = nullptr;
  void (*read)(ValueReader& in, void* record, const Rules& rules) = nullptr;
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

class RecordInfoBase {
 public:
  // reset gives a record its start state.
  RecordInfoBase(const Rules& family, void (*reset)(void* record), std::initializer_list<FieldSpec> specs);
  RecordInfoBase(const RecordInfoBase&) = delete;
  RecordInfoBase& operator=(const RecordInfoBase&) = delete;

  const Rules& FamilyRules() const { return family_; }
  const std::vector<FieldInfo>& Fields() const { return fields_; }
  bool HasRequired() const { return has_required_; }
  void Reset(void* record) const { reset_(record); }
  // The member that a JSON member of this name fills, or null.
  const FieldInfo* Find(std::string_view json_key) const {
    size_t i = index_.Find(json_key);
    return i == detail::NameIndex::kNone ? nullptr : &fields_[i];
  }

 private:
  Rules family_;
  void (*reset_)(void*);
  std::vector<FieldInfo> fields_;
  detail::NameIndex index_;
  bool has_required_ = false;
};

// The member table of record R.
template <typename R>
class RecordInfo : public RecordInfoBase {
 public:
  RecordInfo(const Rules& family, std::initializer_list<FieldSpec> specs) : RecordInfoBase(family, &Reset, specs) {}

 private:
  static void Reset(void* record) {
    R* r = static_cast<R*>(record);
    if constexpr (std::is_nothrow_default_constructible_v<R>) {
      std::destroy_at(r);
      std::construct_at(r);
    } else {
      *r = R{};
    }
  }
};

template <Described R>
const RecordInfo<R>& DescribeRecord() {
  return KorvaneJsonDescribe(Tag<R>{});
}

namespace detail {

template <typename R, auto Ptr, typename Member, typename Converter>
struct FieldOps {
  static const Member& Of(const void* record) { return static_cast<const R*>(record)->*Ptr; }
  static bool Absent(const void* record) {
    if constexpr (!std::is_void_v<Converter> && requires { Converter::IsAbsent(Of(record)); }) {
      return Converter::IsAbsent(Of(record));
    } else {
      return IsAbsent(Of(record));
    }
  }
  static void Write(const void* record, ValueWriter& out, const Rules& rules) {
    if constexpr (std::is_void_v<Converter>) WriteTo(Of(record), out, rules);
    else ConverterWrite<Converter>(Of(record), out, rules);
  }
  static void Read(ValueReader& in, void* record, const Rules& rules) {
    Member& member = static_cast<R*>(record)->*Ptr;
    if constexpr (std::is_void_v<Converter>) ReadFrom(in, member, rules);
    else ConverterRead<Converter>(in, member, rules);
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

inline void ApplyOption(FieldSpec& spec, options::Name o) { spec.name = o.value; }
inline void ApplyOption(FieldSpec& spec, options::Int64Option o) { spec.int64 = o.form; }
inline void ApplyOption(FieldSpec& spec, options::EnumOption o) { spec.enums = o.form; }
inline void ApplyOption(FieldSpec& spec, options::AbsentOption o) { spec.absent = o.absent; }
inline void ApplyOption(FieldSpec& spec, options::RequiredOption) { spec.required = true; }
template <typename C>
void ApplyOption(FieldSpec&, options::WithConverter<C>) {}

template <typename R, auto Ptr, typename... Options>
FieldSpec MakeField(std::string_view member, Options... options) {
  using Member = std::remove_cvref_t<decltype(std::declval<R&>().*Ptr)>;
  using Converter = typename ConverterOption<Options...>::type;
  static_assert(!std::is_void_v<Converter> || JsonType<Member>,
                "no JSON rule for this member's type: declare it as a record (JSON_RECORD...), "
                "give it a converter, or use (Member, With<Converter>)");
  FieldSpec spec;
  spec.member = member;
  (ApplyOption(spec, options), ...);
  using Ops = FieldOps<R, Ptr, Member, Converter>;
  spec.is_absent = &Ops::Absent;
  spec.write = &Ops::Write;
  spec.read = &Ops::Read;
  return spec;
}

}  // namespace detail
}  // namespace Platform::Json
