// The member tables of records: what a field list (record.h) becomes, built once per record.
// Each member carries its JSON name, its rules, where it sits in the record, and the functions
// of its C++ type (made once per type, not per member); the record walk itself is one piece of
// code for all records. Included at the end of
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

// How a member of one C++ type is written and read, shared by every member of that type: the
// functions take the member's address.
struct MemberFunctions {
  bool (*absent)(const void* member) = nullptr;
  void (*write)(const void* member, ValueWriter& out, const Rules& rules) = nullptr;
  void (*read)(ValueReader& in, void* member, const Rules& rules) = nullptr;
};

// A member of a record, ready to write and read.
struct FieldInfo {
  std::string_view member;
  MemberName name;
  Rules rules;
  bool required = false;
  // The member's own options, which hold over any rules (RecordRules::Given).
  std::optional<std::string_view> own_name;
  std::optional<Int64Form> own_int64;
  std::optional<EnumForm> own_enums;
  std::optional<AbsentMembers> own_absent;
  void* (*address)(void* record) = nullptr;  // the member of a record
  MemberFunctions functions;

  const void* Of(const void* record) const { return address(const_cast<void*>(record)); }
  void* Of(void* record) const { return address(record); }
};

// What a field-list entry says, before the family's rules apply.
struct FieldSpec {
  std::string_view member;
  std::optional<std::string_view> name;
  std::optional<Int64Form> int64;
  std::optional<EnumForm> enums;
  std::optional<AbsentMembers> absent;
  bool required = false;
  void* (*address)(void* record) = nullptr;
  MemberFunctions functions;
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

template <typename Member, typename Converter>
struct MemberOps {
  static bool Absent(const void* member) {
    const Member& value = *static_cast<const Member*>(member);
    if constexpr (!std::is_void_v<Converter> && requires { Converter::IsAbsent(value); }) {
      return Converter::IsAbsent(value);
    } else {
      return IsAbsent(value);
    }
  }
  static void Write(const void* member, ValueWriter& out, const Rules& rules) {
    const Member& value = *static_cast<const Member*>(member);
    if constexpr (std::is_void_v<Converter>) WriteTo(value, out, rules);
    else ConverterWrite<Converter>(value, out, rules);
  }
  static void Read(ValueReader& in, void* member, const Rules& rules) {
    Member& value = *static_cast<Member*>(member);
    if constexpr (std::is_void_v<Converter>) ReadFrom(in, value, rules);
    else ConverterRead<Converter>(in, value, rules);
  }
  static constexpr MemberFunctions kFunctions{&Absent, &Write, &Read};
};

template <typename R, auto Ptr>
void* MemberAddress(void* record) {
  return &(static_cast<R*>(record)->*Ptr);
}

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
  spec.address = &MemberAddress<R, Ptr>;
  spec.functions = MemberOps<Member, Converter>::kFunctions;
  return spec;
}

}  // namespace detail
}  // namespace Platform::Json
