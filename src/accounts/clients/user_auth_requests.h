// The request bodies of the account services, with the same JSON rules as the replies
// (user_auth_records.h): absent members are left out, UniversalSdkType goes by name, the
// service's own enumerations as integers.
//
//   LoginArgs{.LoginType = UniversalSdkType::OneKey, .Credential = token}
//       -> {"loginType":"OneKey","credential":"..."}
//
// Passwords, codes, credentials and tokens they carry are secrets: none of these records is
// ever written to a log.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "accounts/clients/user_auth_enums.h"
#include "accounts/clients/user_auth_records.h"

namespace Korvane::Services::UserAuthService {

// Login, PNVSLogin: LoginType always; Credential for channel, guest and one-key logins;
// Account and Password for a password login.
struct LoginArgs {
  UniversalSdkType LoginType = UniversalSdkType::Unknown;
  std::optional<std::string> Account{};
  std::optional<std::string> Password{};
  std::optional<std::string> Credential{};
};

struct PasswordLogin {
  UserAuthService::LoginType LoginType = UserAuthService::LoginType::Unknown;
  std::optional<std::string> Account{};
  std::optional<std::string> Password{};
};

// Decoded from the Google agent's login JSON, which carries these keys.
struct GooglePlayLoginArgs {
  std::optional<std::string> Token{};
  std::optional<std::string> Uid{};
  std::optional<std::string> Email{};
};

struct AppleLogin {
  std::optional<std::string> IdentityToken{};
};

struct RegisterByPhoneArgs {
  std::optional<std::string> Phone{};
  std::optional<std::string> Password{};
  // The SMS code, under "verification_code".
  std::optional<std::string> Verification_code{};
};

struct RegisterByEmailArgs {
  std::optional<std::string> Email{};
  std::optional<std::string> Password{};
};

struct SendVerificationCodeArgs {
  VerificationKind Type{};
  // The phone number or e-mail address.
  std::optional<std::string> Account{};
};

struct VerifyCodeArgs {
  std::optional<std::string> Account{};
  std::optional<std::string> Code{};
};

struct ResetPasswordByEmailArgs {
  std::optional<std::string> Email{};
  // The new password.
  std::optional<std::string> Password{};
};

struct ResetPasswordByPhoneArgs {
  std::optional<std::string> Phone{};
  std::optional<std::string> Password{};
  std::optional<std::string> Code{};
};

struct CancelDeactivationRequestArgs {
  // Given by a login refused for an account in its deactivation period.
  std::optional<std::string> DeactivationToken{};
};

struct GetFusionAuthTokenArgs {
  std::optional<std::string> PackageName{};
  std::optional<std::string> BundleId{};
  // Required: writing the request fails, before anything is sent, when it is absent.
  std::optional<std::string> Platform{};
};

struct GetUserProfileWhereInput {
  // The login kinds whose bound identities the reply covers; each item by name.
  std::optional<std::vector<UniversalSdkType>> GrantTypes{};
};

// The new values; the account SDK sets the phone or the e-mail, never the password.
struct PasswordAuthUpdateInput {
  std::optional<std::string> Phone{};
  std::optional<std::string> Email{};
  std::optional<std::string> Password{};
};

struct DoubleCheckOption {
  // The current password.
  std::optional<std::string> Password{};
  LoginType VerificationBy = LoginType::Unknown;
  std::optional<std::string> VerificationCode{};
};

struct EditUserProfileArgs {
  std::optional<PasswordAuthUpdateInput> UpdateInput{};
  std::optional<DoubleCheckOption> DoubleCheck{};
};

struct InspectArgs {
  UniversalSdkType InspectType = UniversalSdkType::Unknown;
  std::optional<std::string> Credential{};
};

struct BindArgs {
  UniversalSdkType BindType = UniversalSdkType::Unknown;
  std::optional<std::string> Credential{};
};

ACCOUNT_RECORD(LoginArgs, (LoginType, ByName), Account, Password, Credential);
ACCOUNT_RECORD(PasswordLogin, LoginType, Account, Password);
ACCOUNT_RECORD(GooglePlayLoginArgs, Token, Uid, Email);
ACCOUNT_RECORD(AppleLogin, IdentityToken);
ACCOUNT_RECORD(RegisterByPhoneArgs, Phone, Password, Verification_code);
ACCOUNT_RECORD(RegisterByEmailArgs, Email, Password);
ACCOUNT_RECORD(SendVerificationCodeArgs, Type, Account);
ACCOUNT_RECORD(VerifyCodeArgs, Account, Code);
ACCOUNT_RECORD(ResetPasswordByEmailArgs, Email, Password);
ACCOUNT_RECORD(ResetPasswordByPhoneArgs, Phone, Password, Code);
ACCOUNT_RECORD(CancelDeactivationRequestArgs, DeactivationToken);
ACCOUNT_RECORD(GetFusionAuthTokenArgs, PackageName, BundleId, (Platform, With<Core::AlwaysWritten>));
ACCOUNT_RECORD(GetUserProfileWhereInput, (GrantTypes, ByName));
ACCOUNT_RECORD(PasswordAuthUpdateInput, Phone, Email, Password);
ACCOUNT_RECORD(DoubleCheckOption, Password, VerificationBy, VerificationCode);
ACCOUNT_RECORD(EditUserProfileArgs, UpdateInput, DoubleCheck);
ACCOUNT_RECORD(InspectArgs, (InspectType, ByName), Credential);
ACCOUNT_RECORD(BindArgs, (BindType, ByName), Credential);

}  // namespace Korvane::Services::UserAuthService
