// The password-account service behind the account window's flows: sign-in with an account
// (a phone account "+86 138..." or an e-mail address) and its password, sign-out,
// registration, verification codes by SMS and e-mail, password resets, binding a phone to the
// signed-in account and changing its phone or e-mail. Made once, by AccountSdkController,
// whose construction sets up the click throttles of its flows; it holds the two UI parents
// under which the account SDK opens its toasts, loading windows and dialogs.
//
//   auto [ok, message] = co_await AccountSdkController::_agent().SendSmsCode("+86 13800138000", nullptr);
//   if (!ok) CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), message, 4);
//
// What it guarantees:
// - Every operation answers a pair (success, the player's text, already localized); no
//   failure of the service, the network or the reply reaches the caller as an error, and the
//   exception callback is never called. Nothing is retried.
// - Requests go through the clients of AccountStateManager::Instance(); every step after a
//   reply (state, events, dialogs, the answer) runs on the main thread.
// - Logs name accounts and phone numbers, never passwords or verification codes.
// - Operations that need a session (EmailAccountBindPhone, BaseChangeAccount) send nothing
//   without one.
// - An answer that comes after a login or a sign-out since the request (the registrations,
//   the phone binding, the account change) is dropped: nothing stored, no event, no notice,
//   and the operation's own failure text. A notice's sign-out, and the login's request to bind
//   a phone, act only while the sign-in they were shown for is current.
// - A registration signs nobody in or out: its status steps apply only while nobody is signed
//   in.
//
// Main thread only.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>

#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "platform/async/task.h"

namespace Korvane::Services::Accounts::Sdk {

// (success, the player's text).
using ResultPair = std::pair<bool, std::string>;
// Hands an unexpected failure to the flow that made it (see AccountSdkController).
using ExceptionCallback = std::function<void(std::exception_ptr)>;

class PasswordAuthService {
 public:
  // Configures the throttles of the tags of AccountSdkController.
  PasswordAuthService();

  // Toasts, most loading windows, the login and e-mail registration dialogs.
  Utils::UiParent ShowLoadingTransformParent{};
  // The reset, phone-binding and account-change dialogs, the code-sending dialog, the code
  // flows' loading windows and the throttle's blocking windows of the code and reset flows.
  Utils::UiParent ShowLoadingCloudSaveParent{};

  // Signs in with the trimmed account and password and shows the login notice, whose pair it
  // answers. Remembers the account as typed as the last login account. A refusal as
  // Unauthenticated forgets the remembered last-login account and password. With activeCall
  // a failure raises LoginResultAction (with "account" in its details), and an e-mail account
  // without a phone, on a distro that requires one, is first asked to bind it (the success
  // event then follows the dialog); otherwise the success event is raised at once.
  Platform::Task<ResultPair> BaseLogin(std::string account, std::string password, ExceptionCallback exp,
                                       bool activeCall);
  // Ends the session (LogoutAction(true)); always (true, the logged-out text).
  ResultPair Logout();

  // Registration by the account's kind, when the distro takes that kind.
  Platform::Task<ResultPair> BaseRegister(std::string account, std::string code, std::string password,
                                          ExceptionCallback exp);
  // The service mails a confirmation link; the account is remembered as registered here, the
  // status goes back to UnLogin and a dialog offers the address's web-mail page.
  Platform::Task<ResultPair> RegisterByEmail(std::string email, std::string password, ExceptionCallback exp);
  // Registers without signing in: status RegisteSuccess; the sign-up event says IsRenew true.
  Platform::Task<ResultPair> RegisterByPhone(std::string phone, std::string code, std::string password,
                                             ExceptionCallback exp);

  Platform::Task<ResultPair> SendSmsCode(std::string phoneNumber, ExceptionCallback exp);
  Platform::Task<ResultPair> SendEmailVerificationCode(std::string email, ExceptionCallback exp);
  Platform::Task<ResultPair> VerifySmsCode(std::string phone, std::string code, ExceptionCallback exp);

  // The service mails a link that confirms the new password.
  Platform::Task<ResultPair> ResetPasswordByEmail(std::string account, std::string newPassword, ExceptionCallback exp);
  Platform::Task<ResultPair> ResetPasswordByPhone(std::string account, std::string newPassword, std::string smsCode,
                                                  ExceptionCallback exp);

  // Binds phone to the signed-in account (its password and the code sent to phone); the new
  // phone goes into the current user. With showDialog a notice follows, whose button signs out
  // when autoLogout is set.
  Platform::Task<ResultPair> EmailAccountBindPhone(std::string phone, std::string password, std::string code,
                                                   bool autoLogout, bool showDialog, ExceptionCallback exp);
  // Moves the signed-in account to a new phone or e-mail; the state is left alone and the
  // success notice's button signs out, so the player signs in again.
  Platform::Task<ResultPair> BaseChangeAccount(std::string newAccount, std::string password, std::string code,
                                               ExceptionCallback exp);
};

}  // namespace Korvane::Services::Accounts::Sdk
