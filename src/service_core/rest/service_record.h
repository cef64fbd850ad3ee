// The record family of the maker's platform services (time, questionnaire, agreement, gift
// code, configuration, announcements, accounts, pay, mail, identity check): JSON names are the
// member names with the first letter lower-cased unless a member names its own, absent members
// are left out, int64 and enumerations travel as numbers. A null element in a list of these
// records is left out with a warning: a record made of nothing would pass for a real one.
//
//   struct UtcNowResponse { std::optional<std::string> Time{}; };
//   SERVICE_RECORD(UtcNowResponse, Time);
//
// Two member rules the family does not give by itself:
//   (Message, With<NonNull>)              may be absent; a JSON null fails the document
//   (Code, With<AlwaysWritten>, Required) always written, so writing an absent value fails;
//                                        on reading, absent (with Required) or null fails
#pragma once

#include <optional>
#include <string>

#include "platform/base/errors.h"
#include "platform/json/record.h"

namespace Korvane::Services::Core {

inline constexpr Platform::Json::Rules kServiceRecordRules{
    Platform::Json::NameStyle::LowerFirst, Platform::Json::AbsentMembers::Omit, Platform::Json::Int64Form::Number,
    Platform::Json::EnumForm::Number, Platform::Json::RecordRules::Family, Platform::Json::EnumText::Accepted,
    Platform::Json::NullElements::Drop};

namespace detail {
template <typename M>
struct ValueOf {
  using Type = M;
};
template <typename M>
struct ValueOf<std::optional<M>> {
  using Type = M;
};
template <typename M>
const std::string& ValueTypeName() {
  return Platform::TypeFullName<typename ValueOf<M>::Type>();
}
}  // namespace detail

struct NonNull {
  template <typename M>
  static void WriteJson(const M& value, Platform::Json::Document& out, const Platform::Json::Rules& rules) {
    Platform::Json::WriteValue(value, out, rules);
  }
  template <typename M>
  static void ReadJson(const Platform::Json::Document& in, M& out, const Platform::Json::Rules& rules) {
    if (in.is_null()) Platform::Json::FailNull(detail::ValueTypeName<M>());
    Platform::Json::ReadValue(in, out, rules);
  }
};

struct AlwaysWritten {
  template <typename M>
  static bool IsAbsent(const M&) {
    return false;  // the member is always handed to Write, which refuses an absent value
  }
  template <typename M>
  static void WriteJson(const M& value, Platform::Json::Document& out, const Platform::Json::Rules& rules) {
    if (Platform::Json::IsAbsent(value))
      throw Platform::JsonSerializationException("Cannot write a null value for a member that requires a value.");
    Platform::Json::WriteValue(value, out, rules);
  }
  template <typename M>
  static void ReadJson(const Platform::Json::Document& in, M& out, const Platform::Json::Rules& rules) {
    NonNull::ReadJson(in, out, rules);
  }
};

}  // namespace Korvane::Services::Core

#define SERVICE_RECORD(T, ...) JSON_RECORD_WITH(T, ::Korvane::Services::Core::kServiceRecordRules, __VA_ARGS__)
