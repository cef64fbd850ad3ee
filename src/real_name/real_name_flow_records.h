// The records that travel between the entry forms, the verification policies and the
// real-name client. They carry names and identity numbers: never logged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/json/record_fwd.h"
#include "real_name/real_name_info.h"

namespace Korvane::RealName::Model {

// What a form delivers on confirm, submit or skip: the raw texts of its inputs.
struct LaunchSetRealNameViewResult {
  std::string Name{};
  std::string IdCardNumber{};
  std::string PhoneNumber{};
  std::string Email{};
  std::string Address{};
  // "0" the China form, "1" the Vietnam form.
  std::string Type{};
  std::string BirthDay{};
  std::string BirthMonth{};
  std::string BirthYear{};
  std::string ApprovalDateDay{};
  std::string ApprovalDateMonth{};
  std::string ApprovalDateYear{};
  std::string ApprovalAuthPlace{};
  bool IsSkip = false;
};

// Inputs that passed the pre-check. The Vietnam flow hands it to its submission as JSON text
// under the declared member names.
struct PreCheckRealNameInfoResult {
  std::string Name{};
  std::string IdCardNumber{};
  std::string PhoneNumber{};
  std::string Email{};
  std::string Address{};
  std::string Type{};
  int64_t BirthDateUnixTime = 0;
  int64_t ApprovalDateUnixTime = 0;
  std::string ApprovalAuthPlace{};
};
JSON_RECORD_DECLARE(PreCheckRealNameInfoResult);

// An accepted (or skipped) entry.
struct SetRealNameResult {
  Model::RealNameInfo RealNameInfo{};
  std::string LocalizationMessage{};
  bool IsSkip = false;
};

// The check after sign-in passed.
struct CheckRealNameStatusResult {
  std::optional<std::string> RawMessage{};
  std::optional<std::string> LocalizationMessage{};
};

}  // namespace Korvane::RealName::Model
