// The static controller behind every password-account flow of the account window: sign-in
// with an e-mail or phone account and its password, sign-out, registration, verification
// codes, password resets, phone binding and account changes. It holds the one
// PasswordAuthService (made on first use, which sets up the click throttles) and, through it,
// the two UI parents.
//
//   AccountSdkController::SetShowLoadingTransformParent(canvas);
//   auto [ok, message] = co_await AccountSdkController::EmailOrPhoneLogin("+86 13800138000", "secret12");
//
// What a flow guarantees:
// - It answers (success, the player's text, already localized). Input that fails a check
//   never reaches the service: the flow toasts the check's message for 4 seconds under
//   ShowLoadingTransformParent and answers it (the Base... flows answer without a toast).
// - A click the throttle refuses (tags below) opens the blocking loading window for the
//   freeze time and answers "cloudsave/operate_too_ofen"; nothing is sent.
// - Service failures come back as the service's pair; an unexpected failure that the service
//   reports through the flow's exception callback takes the callback's text instead.
// - The flows that validate input before they are throttled count no click for refused input.
//
// Main thread only: the views, the account SDK and the game logic start the flows there; two
// flows may run at once.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/sdk/password/password_auth_service.h"
#include "agent_hub/config/config_enums.h"
#include "platform/async/task.h"
#include "platform/json/enum_names.h"

namespace Korvane::Services::Accounts::Sdk {

class AccountSdkController {
 public:
  using Pair = ResultPair;

  // Click-throttle tags. The e-mail code flow throttles under SendSmsCodeTag too, so
  // SendEmailCodeTag has no configuration.
  static constexpr std::string_view RegisteTag = "RegisteTag";
  static constexpr std::string_view LoginTag = "LoginTag";
  static constexpr std::string_view ClickForgetPasswordTag = "ClickForgetPasswordTag";
  static constexpr std::string_view SendSmsCodeTag = "SendSmsCodeTag";
  static constexpr std::string_view SendEmailCodeTag = "SendEmailCodeTag";
  static constexpr std::string_view VerifySMSCodeTag = "VerifySMSCodeTag";

  // How long a toast stays.
  static constexpr float kToastSeconds = 4;

  // What the account information view's text hook is asked about.
  enum class DataType : int32_t { Email = 0, Phone = 1, DeviceId = 2, UUID = 3, CloudSaveIdentify = 4 };

  // The one service, made on first use.
  static PasswordAuthService& _agent();

  static Utils::UiParent ShowLoadingTransformParent();
  static void SetShowLoadingTransformParent(Utils::UiParent parent);
  static Utils::UiParent ShowLoadingCloudSaveParent();
  static void SetShowLoadingCloudSaveParent(Utils::UiParent parent);

  // The player's text for a failure nobody expected: logs the exception (or "异常没有捕捉到"
  // without one) and answers "cloudsave/server_error".
  static std::string expFunc(const std::exception_ptr& error);

  // ---- input checks: on failure they write their message to checkResult ----
  // A phone account ("+86 138...") is Phone, an e-mail address Email; anything else is
  // (false, Unknown) with "cloudsave/account_invalid".
  static std::pair<bool, Halvern::Config::LoginType> CheckAccountValid(const std::string& str,
                                                                       std::string& checkResult);
  // Not blank (Unicode white space counts as blank), 6 to 32 characters (UTF-16 units); white
  // space inside passes.
  static bool CheckLoginPasswordValid(const std::string& str, std::string& checkResult);

  // ---- sign-in and sign-out ----
  // Throttled by LoginTag (a refusal raises LoginResultAction "FrequentClick"); a 15 s loading
  // window around the service's login, whose answer and notices it passes on.
  static Platform::Task<Pair> BaseLogin(std::string account, std::string password, ExceptionCallback exp,
                                        bool needSetChangeSvrMaxCount);
  // Signs in with the remembered last-login pair; "cloudsave/no_cache_data" without one.
  static Platform::Task<Pair> DefaultLogin();
  // The login button: both checks (a failure raises LoginResultAction "InvalidAccount",
  // "InvalidPassword" or "InvalidAccount&Password"), then BaseLogin.
  static Platform::Task<Pair> EmailOrPhoneLogin(std::string account, std::string password);
  // Signed out already: the logged-out text and nothing else. A channel login asks its agent
  // to log out and answers at once (the login's logout handler ends the session); any other
  // ends the session here (LogoutAction(true)) and toasts.
  static Pair LogoutAll();
  // Ends the session without LogoutAction, through the channel agent when the session has one.
  // A channel agent's answer acts only while the sign-in it was asked for is current
  // (ChannelLogouts); so does LogoutAll's.
  static void ExternalLogout();

  // ---- registration and codes ----
  // Passwords must match (else "PasswordDifferent", no click counted); throttled by RegisteTag.
  static Platform::Task<Pair> BaseRegeiste(std::string account, std::string code, std::string password,
                                           std::string confirmPassword, ExceptionCallback exp);
  // An e-mail address to EmailRegiste, a phone account to PhoneRegiste, else ChannelUidRegiste.
  static Platform::Task<Pair> CommonRegiste(std::string registeAccount, std::string verificationCode,
                                            std::string password, std::string confirmPassword);
  static Platform::Task<Pair> EmailRegiste(std::string email, std::string verificationCode, std::string password,
                                           std::string confirmPassword);
  static Platform::Task<Pair> PhoneRegiste(std::string phoneNumber, std::string verificationCode,
                                           std::string password, std::string confirmPassword);
  // Fails with NotImplementedException.
  static Platform::Task<Pair> ChannelUidRegiste();
  // Asks the player to confirm the number first; a dialog cancelled or closed unanswered
  // answers "cloudsave/user_cancel". SendSmsCodeTag is shared with SendEmailCode.
  static Platform::Task<Pair> SendSmsCode(std::string phoneNumber);
  static Platform::Task<Pair> SendEmailCode(std::string email);
  static Platform::Task<Pair> VerifySmsCode(std::string phoneNumber, std::string smsCode);

  // ---- resets, phone binding, account change ----
  // Throttled by ClickForgetPasswordTag; a 10 s loading window around the reset of the
  // account's kind; (false, "") for an account that is neither kind. No toast.
  static Platform::Task<Pair> BaseChangePassword(std::string account, std::string newpassword, std::string smsCode,
                                                 ExceptionCallback exp);
  static Platform::Task<Pair> CommonChangePassword(std::string account, std::string newpassword,
                                                   std::string confirmPassword, std::string smdCode);
  static Platform::Task<Pair> EmailChangePassword(std::string account, std::string newpassword,
                                                  std::string confirmPassword);
  static Platform::Task<Pair> PhoneChangePassword(std::string account, std::string newpassword,
                                                  std::string confirmPassword, std::string smsCode);
  // Binding with a notice that signs out / quietly.
  static Platform::Task<Pair> EmailAccountBindPhone(std::string phone, std::string password, std::string code);
  static Platform::Task<Pair> AccountBindPhone(std::string phone, std::string password, std::string code);
  static Platform::Task<Pair> BaseChangeAccount(std::string newAccount, std::string password, std::string code,
                                                ExceptionCallback exp);
  // By the login plane: PhoneChangeAccount or EmailChangeAccount.
  static Platform::Task<Pair> CommonChangeAccount(std::string newAccount, std::string password, std::string code,
                                                  std::string confirmNewAccount);
  static Platform::Task<Pair> EmailChangeAccount(std::string newAccount, std::string password, std::string code);
  static Platform::Task<Pair> PhoneChangeAccount(std::string newAccount, std::string password, std::string code);
  // No service unbinds a device: (false, "").
  static Platform::Task<Pair> UnbindMac();
};

JSON_ENUM(AccountSdkController::DataType, Email, Phone, DeviceId, UUID, CloudSaveIdentify);

}  // namespace Korvane::Services::Accounts::Sdk
