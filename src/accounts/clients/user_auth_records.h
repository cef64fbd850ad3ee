// The records the account services answer with, and the profile records the account SDK keeps
// with its signed-in user. Requests are in user_auth_requests.h.
//
//   LoginReply reply = co_await auth->LoginAsync(LoginArgs{.LoginType = UniversalSdkType::Guest,
//                                                          .Credential = credential});
//   int64_t id = reply.User->Id;
//
// JSON (ACCOUNT_RECORD): names are the member names with the first letter lower-cased unless a
// member names its own; members the JSON does not carry keep their start values and unknown
// ones are skipped. A value member (numbers, bool, enumerations, and the two texts of
// AppleGameCenterProfile) may be absent but a JSON null for it fails the whole body; optional
// members read null as absent and are left out when absent. int64 members read from a number
// or decimal text and are written as decimal text. UniversalSdkType travels as its member name
// ("OneKey", never 31), read in any letter case or as a number; a name it does not have fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "agent_hub/config/config_enums.h"
#include "platform/json/record.h"
#include "service_core/rest/service_record.h"

namespace Korvane::Services::UserAuthService {

using Halvern::Config::UniversalSdkType;

// The platform-service family with int64 as decimal text: the clients' JSON settings carry the
// 64-bit-as-text converter.
inline constexpr Platform::Json::Rules kAccountRecordRules{
    Platform::Json::NameStyle::LowerFirst, Platform::Json::AbsentMembers::Omit, Platform::Json::Int64Form::String,
    Platform::Json::EnumForm::Number};

// The Game Center identity; a value, so a profile always has one (its texts absent when none
// is bound).
struct AppleGameCenterProfile {
  std::optional<std::string> PlayerId{};
  std::optional<std::string> TeamPlayerId{};
};

struct GooglePlayProfile {
  // Empty or absent: not bound.
  std::optional<std::string> OpenId{};
};

struct AppleProfile {
  // Empty or absent: not bound.
  std::optional<std::string> Sub{};
};

struct BilibiliProfile {
  std::optional<std::string> OpenId{};
  std::optional<std::string> Username{};
};

struct ShangYouProfile {
  std::optional<std::string> ShangYouUid{};
  std::optional<std::string> ChannelUid{};
  int64_t BoundUid = 0;
  std::optional<std::string> BoundDistroId{};
};

// Also the reply of BindAsync.
struct UserProfile {
  AppleGameCenterProfile AppleGameCenter{};
  int64_t Id = 0;
  // Seconds since 1970-01-01 UTC.
  int64_t CreatedAt = 0;
  int64_t DeactivatedAt = 0;
  std::optional<std::string> AccountName{};
  std::optional<std::string> Email{};
  // Empty or absent: no phone bound.
  std::optional<std::string> Phone{};
  bool IsEmailValidated = false;
  std::optional<GooglePlayProfile> GooglePlay{};
  std::optional<AppleProfile> Apple{};
  std::optional<BilibiliProfile> Bilibili{};
  std::optional<ShangYouProfile> ShangYou{};
};

struct SessionInfoLite {
  int64_t Uid = 0;
  // The bearer token of later calls: a secret, never logged.
  std::optional<std::string> Token{};
  // Seconds since 1970-01-01 UTC.
  int64_t Expire = 0;
};

struct Player {
  int64_t Id = 0;
  std::optional<std::string> Status{};
  bool BetaAccess = false;
};

// The player as the login channel knows them.
struct NativeUserInfo {
  UniversalSdkType Type = UniversalSdkType::Unknown;
  std::optional<std::string> Id{};
  std::optional<std::string> Name{};
  // Handed unchanged to the channel agent's login confirmation.
  std::optional<std::string> Extra{};
};

struct LegacyGateway {
  std::optional<std::string> Host{};
  // A secret: stored only protected, never logged.
  std::optional<std::string> Token{};
};

// The reply of every login-like operation and of the profile fetch and update.
struct LoginReply {
  std::optional<SessionInfoLite> Session{};
  std::optional<UserProfile> User{};
  std::optional<NativeUserInfo> NativeUser{};
  std::optional<UserAuthService::Player> Player{};
  bool IsNewUser = false;
  std::optional<UserAuthService::LegacyGateway> LegacyGateway{};
};

// The reply of the three inspect operations.
struct InspectResult {
  bool Ok = false;
};

// Whatever object the service sends to a logout.
struct LogoutReply {};

struct GetFusionAuthTokenReply {
  std::optional<std::string> Model{};
  std::optional<std::string> SchemeCode{};
};

}  // namespace Korvane::Services::UserAuthService

#define ACCOUNT_RECORD(T, ...) \
  JSON_RECORD_WITH(T, ::Korvane::Services::UserAuthService::kAccountRecordRules, __VA_ARGS__)

namespace Korvane::Services::UserAuthService {

// Left out when absent by every writer: a null would not read back.
ACCOUNT_RECORD(AppleGameCenterProfile, (PlayerId, With<Core::NonNull>, OmitWhenAbsent),
               (TeamPlayerId, Name("teamPlayId"), With<Core::NonNull>, OmitWhenAbsent));
ACCOUNT_RECORD(GooglePlayProfile, OpenId);
ACCOUNT_RECORD(AppleProfile, Sub);
ACCOUNT_RECORD(BilibiliProfile, OpenId, Username);
ACCOUNT_RECORD(ShangYouProfile, ShangYouUid, ChannelUid, BoundUid, BoundDistroId);
ACCOUNT_RECORD(UserProfile, AppleGameCenter, Id, CreatedAt, DeactivatedAt, AccountName, Email, Phone, IsEmailValidated,
               GooglePlay, Apple, Bilibili, ShangYou);
ACCOUNT_RECORD(SessionInfoLite, Uid, Token, Expire);
ACCOUNT_RECORD(Player, Id, Status, BetaAccess);
ACCOUNT_RECORD(NativeUserInfo, (Type, ByName), Id, Name, Extra);
ACCOUNT_RECORD(LegacyGateway, Host, Token);
ACCOUNT_RECORD(LoginReply, Session, User, NativeUser, Player, IsNewUser, LegacyGateway);
ACCOUNT_RECORD(InspectResult, Ok);
ACCOUNT_RECORD(LogoutReply);
ACCOUNT_RECORD(GetFusionAuthTokenReply, Model, SchemeCode);

}  // namespace Korvane::Services::UserAuthService
