// The records and enumerations of the identity-check service, as the service names them on the
// wire. Member rules:
//   required  (the two identity records) present and not null, or the whole reply fails
//   non-null  may be absent (then zero or empty); a JSON null fails the reply; a text without
//             a value is left out when sent, never written as null; numbers and enumerations
//             are always written
//   optional  absent or null means none
// Enumerations travel as their member names (read in any letter case, or as numbers). The
// records hold names, identity numbers and birthdays: they are never logged.
#pragma once

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include "platform/json/enum_names.h"
#include "real_name/idcheck/additional_properties.h"
#include "service_core/rest/service_record.h"

namespace Korvane::Idcheck::V1 {

using Services::Core::NonNull;

enum class ValidateStatus : int32_t { UNKNOWN = 0, PASS = 1, REJECT = 2, PENDING = 3, PERMISSIVE = 4 };
JSON_ENUM(ValidateStatus, UNKNOWN, PASS, REJECT, PENDING, PERMISSIVE);

enum class EventType : int32_t { UNKNOWN = 0, SessionBegin = 1, SessionEnd = 2 };
JSON_ENUM(EventType, UNKNOWN, SessionBegin, SessionEnd);

// The identity the service holds (China mainland).
struct UserIdentityMembers {
  std::string Name{};
  std::string Gender{};
  // Birth date, Unix seconds.
  int64_t Birthday = 0;
  std::string Province{};
  std::string City{};
  ValidateStatus Status = ValidateStatus::UNKNOWN;
  int32_t Changes = 0;
};
SERVICE_RECORD(UserIdentityMembers, (Name, With<NonNull>, Required), (Gender, With<NonNull>, Required),
               (Birthday, Required), (Province, With<NonNull>, Required), (City, With<NonNull>, Required),
               (Status, ByName, Required), (Changes, Required));

struct UserIdentity : UserIdentityMembers {
  std::map<std::string, Platform::Json::Document> AdditionalProperties{};
};
inline AdditionalPropertiesConverter<UserIdentity, UserIdentityMembers> KorvaneJsonConverter(
    Platform::Json::Tag<UserIdentity>) {
  return {};
}

// The identity the Vietnam service holds.
struct VNUserIdentityMembers {
  std::string UserName{};
  std::string FullName{};
  std::string Address{};
  std::string Email{};
  std::string PhoneNumber{};
  std::string IdentifyNumber{};
  int64_t Birthday = 0;
  std::string DeviceRegister{};
  // The one member that may be absent.
  int64_t AgreeTermTime = 0;
  int64_t RegistrationTime = 0;
  std::string Ip{};
};
SERVICE_RECORD(VNUserIdentityMembers, (UserName, With<NonNull>, Required), (FullName, With<NonNull>, Required),
               (Address, With<NonNull>, Required), (Email, With<NonNull>, Required),
               (PhoneNumber, With<NonNull>, Required), (IdentifyNumber, With<NonNull>, Required),
               (Birthday, Required), (DeviceRegister, With<NonNull>, Required), AgreeTermTime,
               (RegistrationTime, Required), (Ip, With<NonNull>, Required));

struct VNUserIdentity : VNUserIdentityMembers {
  std::map<std::string, Platform::Json::Document> AdditionalProperties{};
};
inline AdditionalPropertiesConverter<VNUserIdentity, VNUserIdentityMembers> KorvaneJsonConverter(
    Platform::Json::Tag<VNUserIdentity>) {
  return {};
}

struct ValidateRequest {
  std::optional<std::string> Idcard{};
  std::optional<std::string> Name{};
  // How long the service may take over the check, in milliseconds.
  int32_t Waitms = 0;
};
SERVICE_RECORD(ValidateRequest, (Idcard, With<NonNull>), (Name, With<NonNull>), Waitms);

struct ValidateResponse {
  ValidateStatus Status = ValidateStatus::UNKNOWN;
  std::optional<UserIdentity> User{};
};
SERVICE_RECORD(ValidateResponse, (Status, ByName), User);

struct GetIdentityResponse {
  std::optional<UserIdentity> User{};
};
SERVICE_RECORD(GetIdentityResponse, User);

struct NotifyUserSessionRequest {
  std::optional<std::string> Sessionid{};
  EventType Type = EventType::UNKNOWN;
  std::optional<std::string> Deviceid{};
};
SERVICE_RECORD(NotifyUserSessionRequest, (Sessionid, With<NonNull>), (Type, ByName), (Deviceid, With<NonNull>));

struct SessionHeartBeatRequest {
  std::optional<std::string> Sessionid{};
  std::optional<std::string> Deviceid{};
};
SERVICE_RECORD(SessionHeartBeatRequest, (Sessionid, With<NonNull>), (Deviceid, With<NonNull>));

// A purchased amount beyond what a float holds is more than any limit allows, not a reply that
// does not read: it reads as infinity, as the text "Infinity" does. Everything else reads as any
// float member does, so a negative one beyond the range still fails the reply.
struct AmountBeyondFloat {
  static void WriteJson(const float& value, Platform::Json::Document& out, const Platform::Json::Rules& rules) {
    Platform::Json::WriteValue(value, out, rules);
  }
  static void ReadJson(const Platform::Json::Document& in, float& out, const Platform::Json::Rules& rules) {
    if (in.is_number() && in.get<double>() > std::numeric_limits<float>::max()) {
      out = std::numeric_limits<float>::infinity();
      return;
    }
    Platform::Json::ReadValue(in, out, rules);
  }
};

struct GetPurchasedAmountResponse {
  float Amount = 0;
};
SERVICE_RECORD(GetPurchasedAmountResponse, (Amount, With<AmountBeyondFloat>));

struct ChangePurchasedAmountRequest {
  // Added to the account's total.
  int64_t Amount = 0;
};
SERVICE_RECORD(ChangePurchasedAmountRequest, Amount);

struct GameTimeReportRequest {
  int64_t Seconds = 0;
  std::optional<std::string> Country{};
};
SERVICE_RECORD(GameTimeReportRequest, Seconds, (Country, With<NonNull>));

struct GetGameTimeRequest {
  std::optional<std::string> Country{};
};
SERVICE_RECORD(GetGameTimeRequest, (Country, With<NonNull>));

struct GetGameTimeResponse {
  int64_t Seconds = 0;
};
SERVICE_RECORD(GetGameTimeResponse, Seconds);

struct ValidateVNRequest {
  std::optional<std::string> UserName{};
  std::optional<std::string> FullName{};
  std::optional<std::string> Address{};
  std::optional<std::string> Email{};
  std::optional<std::string> PhoneNumber{};
  std::optional<std::string> IdentifyNumber{};
  int64_t Birthday = 0;
  std::optional<std::string> DeviceRegister{};
  int64_t AgreeTermTime = 0;
};
SERVICE_RECORD(ValidateVNRequest, (UserName, With<NonNull>), (FullName, With<NonNull>), (Address, With<NonNull>),
               (Email, With<NonNull>), (PhoneNumber, With<NonNull>), (IdentifyNumber, With<NonNull>), Birthday,
               (DeviceRegister, With<NonNull>), AgreeTermTime);

struct ValidateVNResponse {
  ValidateStatus Status = ValidateStatus::UNKNOWN;
  std::optional<VNUserIdentity> User{};
};
SERVICE_RECORD(ValidateVNResponse, (Status, ByName), User);

struct GetIdentityVNResponse {
  std::optional<VNUserIdentity> User{};
};
SERVICE_RECORD(GetIdentityVNResponse, User);

struct LoginHistoryVNRequest {
  std::optional<std::string> UserName{};
  std::optional<std::string> DeviceId{};
  std::optional<std::string> DeviceName{};
  std::optional<std::string> Os{};
};
SERVICE_RECORD(LoginHistoryVNRequest, (UserName, With<NonNull>), (DeviceId, With<NonNull>),
               (DeviceName, With<NonNull>), (Os, With<NonNull>));

}  // namespace Korvane::Idcheck::V1
