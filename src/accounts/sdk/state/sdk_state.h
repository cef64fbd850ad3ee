// Who is signed in: the one account state of the process (AccountStateManager::Instance()->State()),
// its user and session, and the login window's settings. The messaging, payment and real-name
// parts read the user id, the token and the login type here.
//
//   const auto& state = *AccountStateManager::Instance()->State();
//   if (state.Status == LoginStatus::LoggedIn) Connect(state.User.Id, state.Session.Token);
//
// The session token is a secret: it goes to the shared client's Authorization header and, in
// protected form, to the stored settings, never to a log.
// Thread: the main thread, which is where every writer runs; no lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "accounts/clients/user_auth_records.h"
#include "platform/base/date_time.h"
#include "platform/json/enum_names.h"
#include "platform/json/record.h"

namespace Korvane::Services::Accounts::Sdk {

using Halvern::Config::UniversalSdkType;

// Only UnLogin, LoggedIn, Registing and RegisteSuccess are ever set; a ban is User::Banned.
enum class LoginStatus : int32_t {
  UnLogin = 0,
  LoggedIn = 1,
  Logining = 2,
  RegisteSuccess = 3,
  Registing = 4,
  ChangeAccountBind = 5,
  Banned = 6,
  Invalid = 7,
};
JSON_ENUM(LoginStatus, UnLogin, LoggedIn, Logining, RegisteSuccess, Registing, ChangeAccountBind, Banned, Invalid);

enum class LoginPlaneType : int32_t { PhoneOrEmail = 0, EmailOnly = 1 };
JSON_ENUM(LoginPlaneType, PhoneOrEmail, EmailOnly);

enum class RegisterPlaneType : int32_t { Phone = 0, Email = 1 };
JSON_ENUM(RegisterPlaneType, Phone, Email);

class User {
 public:
  int64_t Id = 0;
  // Offset zero.
  Platform::DateTime CreatedAt{};
  std::optional<std::string> AccountName{};
  std::optional<std::string> Email{};
  std::optional<std::string> Phone{};
  bool IsEmailValidated = false;
  // Absent when not bound.
  std::optional<UserAuthService::GooglePlayProfile> GooglePlay{};
  std::optional<UserAuthService::AppleProfile> Apple{};
  UserAuthService::AppleGameCenterProfile AppleGameCenter{};
  // The channel-side user of the login reply; absent for logins without one.
  std::optional<UserAuthService::NativeUserInfo> NativeUserInfo{};
  std::optional<UserAuthService::LegacyGateway> LegacyGateway{};
  int64_t PlayerId = 0;
  bool BetaAccess = false;
  // Set when the server refused the account as banned.
  bool Banned = false;
  // As the server gives it; -1 when it gave none.
  int64_t RemainingBanTime = 0;
  bool IsNewUser = false;

  // The signed-in user of a login, renewal or profile reply. Uses and updates the list of
  // accounts registered on this device ("NEW_USER_IDS") of AccountStateManager::Instance():
  // the first login of such an account counts as new, once, unless the reply has a channel
  // user. NullReferenceException when the reply has no user or no player.
  static User From(const UserAuthService::LoginReply& loginReply);
  // The same, except that the entries it counts stay in the list: their accounts are added to
  // newUserEntries, for SpendNewUserEntries once the sign-in they belong to is stored.
  static User From(const UserAuthService::LoginReply& loginReply, std::vector<std::string>& newUserEntries);
  static void SpendNewUserEntries(const std::vector<std::string>& newUserEntries);
  static User From(const UserAuthService::UserProfile& userProfile, const UserAuthService::Player& player);
  static User From(const UserAuthService::UserProfile& userProfile, const UserAuthService::Player& player,
                   const std::optional<UserAuthService::LegacyGateway>& legacyGateway);
};

class Session {
 public:
  // The bearer token; empty while signed out.
  std::string Token{};
  // The expiry as a UTC calendar time; nothing in the system compares the clock with it.
  Platform::DateTime Expire{};
  UniversalSdkType LoginBy = UniversalSdkType::Unknown;

  // Token and expiry of a reply's session; LoginBy stays Unknown. NullReferenceException for
  // an absent session.
  static Session From(const std::optional<UserAuthService::SessionInfoLite>& sessionInfo);
};

struct GrantInfo {
  UniversalSdkType LoginBy = UniversalSdkType::Unknown;
  std::optional<std::string> OpenId{};  // carried, not read
};

class SdkLoginView {
 public:
  Sdk::LoginPlaneType LoginPlaneType = Sdk::LoginPlaneType::PhoneOrEmail;
  Sdk::RegisterPlaneType RegisterPlaneType = Sdk::RegisterPlaneType::Phone;
  // The login window may be closed without signing in.
  bool Closable = true;
  // The account of the last successful password login.
  std::string LastLoginAccount{};
};

class SdkState {
 public:
  // The device's unique id.
  std::string UniqueId{};
  LoginStatus Status = LoginStatus::UnLogin;
  UniversalSdkType CurrentLoginType = UniversalSdkType::Unknown;
  Sdk::User User{};
  Sdk::Session Session{};
  SdkLoginView View{};
};

// The stored form: names as declared, absent members as null, the service records in their
// own JSON form, login kinds by name.
JSON_RECORD(User, Id, CreatedAt, AccountName, Email, Phone, IsEmailValidated, GooglePlay, Apple, AppleGameCenter,
            NativeUserInfo, LegacyGateway, PlayerId, BetaAccess, Banned, RemainingBanTime, IsNewUser);
JSON_RECORD(Session, Token, Expire, (LoginBy, ByName));

}  // namespace Korvane::Services::Accounts::Sdk
