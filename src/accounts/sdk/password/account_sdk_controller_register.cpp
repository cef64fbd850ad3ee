// The controller's registration and verification-code flows.
#include <random>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/password/frequent_check_util.h"
#include "accounts/sdk/password/password_support.h"
#include "accounts/sdk/text/regex_util.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace Korvane::Services::Accounts::Sdk {

using detail::Text;
using detail::Toast;
using Utils::CommonUiUtil;
using Utils::FrequentCheckUtil;
using Utils::RegexUtil;

namespace {

// The blocking window of a refused code request: 1 to 2 seconds, so repeated taps do not
// line up with the window's end.
float CodeRefusalSeconds() {
  std::mt19937 generator{std::random_device{}()};
  return 1 + std::uniform_real_distribution<float>(0, 1)(generator);
}

// The detached confirm action of the send-code dialog: it settles the flow's outcome.
Platform::FireAndForget SendConfirmedSmsCode(std::string phoneNumber, ExceptionCallback exp,
                                             std::shared_ptr<Platform::TaskCompletionSource<ResultPair>> outcome) {
  const auto parent = AccountSdkController::ShowLoadingCloudSaveParent();
  const std::string tag(AccountSdkController::SendSmsCodeTag);
  if (FrequentCheckUtil::CheckFrequent(tag).first) {
    CommonUiUtil::ShowLoadingWindow(parent, CodeRefusalSeconds(), "");
    outcome->TrySetResult(detail::TooOften());
    co_return;
  }
  CommonUiUtil::ShowLoadingWindow(parent, 15, "");
  auto send = AccountSdkController::_agent().SendSmsCode(phoneNumber, exp);
  ResultPair result = co_await send;
  // The open code view counts down to the next allowed request.
  if (result.first) CommonUiUtil::SetWaitSmsText(FrequentCheckUtil::GetFreezeTime(tag, false));
  outcome->TrySetResult(std::move(result));
  CommonUiUtil::HideLoadingWindow(parent);
}

}  // namespace

Platform::Task<ResultPair> AccountSdkController::BaseRegeiste(std::string account, std::string code,
                                                              std::string password, std::string confirmPassword,
                                                              ExceptionCallback exp) {
  const UniversalSdkType kind = AccountStateManager::MatchAccountTypeByAccount(account);
  if (confirmPassword != password) {
    Utils::CloudSaveUiUtil::OnPasswordDiffAction();
    detail::RaiseSignUpFailure(kind, "PasswordDifferent");
    co_return ResultPair{false, Text("cloudsave/different_password", "两次输入密码不一致，请检查密码")};
  }
  auto [frozen, freeze] = FrequentCheckUtil::CheckFrequent(std::string(RegisteTag));
  if (frozen) {
    CommonUiUtil::ShowLoadingWindow(ShowLoadingTransformParent(), freeze, "");
    detail::RaiseSignUpFailure(kind, "FrequentClick");
    co_return detail::TooOften();
  }
  CommonUiUtil::ShowLoadingWindow(ShowLoadingTransformParent(), 15, "");
  auto registered = _agent().BaseRegister(account, code, password, exp);
  ResultPair result = co_await registered;
  CommonUiUtil::HideLoadingWindow(ShowLoadingTransformParent());
  co_return result;
}

Platform::Task<ResultPair> AccountSdkController::CommonRegiste(std::string registeAccount,
                                                               std::string verificationCode, std::string password,
                                                               std::string confirmPassword) {
  if (RegexUtil::IsEmail(registeAccount))
    return EmailRegiste(registeAccount, verificationCode, password, confirmPassword);
  // A bare mainland number goes here too, so the player hears that the account is not in the
  // "+86 ..." form instead of an unsupported registration.
  if (RegexUtil::IsValidNationalPhoneNumber(registeAccount) || RegexUtil::IsChinaPhoneNumber(registeAccount))
    return PhoneRegiste(registeAccount, verificationCode, password, confirmPassword);
  return ChannelUidRegiste();
}

Platform::Task<ResultPair> AccountSdkController::EmailRegiste(std::string email, std::string verificationCode,
                                                              std::string password, std::string confirmPassword) {
  std::string message;
  const char* reason = nullptr;
  if (!RegexUtil::IsEmail(email)) {
    reason = "InvalidEmail";
    message = Text("cloudsave/email_format_invalid", "邮箱格式不正确，请输入正确的邮箱格式");
  } else if (!RegexUtil::ValidatePassword(password, message)) {
    reason = "InvalidPassword";
  }
  if (reason) {
    detail::RaiseSignUpFailure(UniversalSdkType::Email, reason, {{"account", email}});
    Toast(message);
    co_return ResultPair{false, message};
  }
  detail::ExceptionSlot slot;
  auto registered = BaseRegeiste(email, verificationCode, password, confirmPassword, slot.Callback());
  ResultPair result = slot.After(co_await registered);
  Toast(result.second);
  co_return result;
}

Platform::Task<ResultPair> AccountSdkController::PhoneRegiste(std::string phoneNumber, std::string verificationCode,
                                                              std::string password, std::string confirmPassword) {
  std::string account_message;
  std::string password_message;
  const bool account_valid = CheckAccountValid(phoneNumber, account_message).first;
  const bool password_valid = RegexUtil::ValidatePassword(password, password_message);
  if (!account_valid || !password_valid) {
    const char* reason = !account_valid && !password_valid ? "InvalidAccount&Password"
                         : !password_valid                 ? "InvalidPassword"
                                                           : "InvalidAccount";
    const std::string& message = password_valid ? account_message : password_message;
    detail::RaiseSignUpFailure(UniversalSdkType::Phone, reason);
    Toast(message);
    co_return ResultPair{false, message};
  }
  if (!RegexUtil::IsValidNationalPhoneNumber(phoneNumber)) {
    // An e-mail address passed the account check.
    std::string message = Text("cloudsave/phone_format_invalid", "手机号格式不正确，请输入正确的手机号格式");
    Toast(message);
    co_return ResultPair{false, message};
  }
  detail::ExceptionSlot slot;
  auto registered = BaseRegeiste(phoneNumber, verificationCode, password, confirmPassword, slot.Callback());
  ResultPair result = slot.After(co_await registered);
  Toast(result.second);
  co_return result;
}

Platform::Task<ResultPair> AccountSdkController::ChannelUidRegiste() {
  return Platform::Task<ResultPair>::FromException(
      std::make_exception_ptr(Platform::NotImplementedException("Registration by a channel user id is not built.")));
}

Platform::Task<ResultPair> AccountSdkController::SendSmsCode(std::string phoneNumber) {
  if (!RegexUtil::IsValidNationalPhoneNumber(phoneNumber)) {
    std::string message = Text("cloudsave/phone_format_invalid", "手机号格式不正确，请输入正确的手机号格式");
    Toast(message);
    co_return ResultPair{false, message};
  }
  detail::ExceptionSlot slot;
  auto outcome = std::make_shared<Platform::TaskCompletionSource<ResultPair>>();
  auto confirmed = std::make_shared<bool>(false);
  auto cancelled = [outcome] { outcome->TrySetResult(ResultPair{false, Text("cloudsave/user_cancel", "取消发送")}); };
  auto confirm = [outcome, confirmed, phoneNumber, exp = slot.Callback()] {
    *confirmed = true;
    SendConfirmedSmsCode(phoneNumber, exp, outcome);
  };
  // Closed unanswered, the dialog counts as cancelled, so this flow never waits for ever; a
  // confirmed request settles the outcome itself.
  auto closed = [cancelled, confirmed] {
    if (!*confirmed) cancelled();
  };
  CommonUiUtil::ShowDialogWindow(
      ShowLoadingCloudSaveParent(), Text("cloudsave/confirm_phone_number", "确认手机号码"),
      Platform::Text::FormatIndexed(Text("cloudsave/goto_send_smdcode", "我们将发送验证码短信到这个号码  {0}"), {phoneNumber}),
      {Text("cloudsave/confirm", "确定"), confirm}, {Text("cloudsave/cancel", "取消"), cancelled}, closed);
  auto answered = outcome->GetTask();
  ResultPair result = slot.After(co_await answered);
  Toast(result.second);
  co_return result;
}

Platform::Task<ResultPair> AccountSdkController::SendEmailCode(std::string email) {
  if (!RegexUtil::IsEmail(email)) {
    std::string message = Text("Err/Email_format_err", "邮箱格式错误，请输入正确的邮箱格式");
    Toast(message);
    co_return ResultPair{false, message};
  }
  const auto parent = ShowLoadingCloudSaveParent();
  const std::string tag(SendSmsCodeTag);
  if (FrequentCheckUtil::CheckFrequent(tag).first) {
    CommonUiUtil::ShowLoadingWindow(parent, CodeRefusalSeconds(), "");
    ResultPair refused = detail::TooOften();
    Toast(refused.second);
    co_return refused;
  }
  detail::ExceptionSlot slot;
  CommonUiUtil::ShowLoadingWindow(parent, 15, "");
  auto send = _agent().SendEmailVerificationCode(email, slot.Callback());
  ResultPair sent = co_await send;
  if (sent.first) {
    CommonUiUtil::SetWaitSmsText(FrequentCheckUtil::GetFreezeTime(tag, false));
    Toast(Text("cloudsave/email_sent", "已发送邮件到绑定的邮箱，请在邮箱中确认修改操作"));
  }
  CommonUiUtil::HideLoadingWindow(parent);
  ResultPair result = slot.After(sent);
  Toast(result.second);
  co_return result;
}

Platform::Task<ResultPair> AccountSdkController::VerifySmsCode(std::string phoneNumber, std::string smsCode) {
  ResultPair result;
  if (!RegexUtil::IsValidNationalPhoneNumber(phoneNumber)) {
    result = {false, Text("cloudsave/phone_format_invalid", "手机号格式不正确，请输入正确的手机号格式")};
  } else if (!RegexUtil::IsSixNumber(smsCode)) {
    result = {false, Text("cloudsave/input_six_number_smscode", "请输入您收到的六位数字验证码")};
  } else if (auto [frozen, freeze] = FrequentCheckUtil::CheckFrequent(std::string(VerifySMSCodeTag)); frozen) {
    CommonUiUtil::ShowLoadingWindow(ShowLoadingCloudSaveParent(), freeze, "");
    result = detail::TooOften();
  } else {
    detail::ExceptionSlot slot;
    auto verify = _agent().VerifySmsCode(phoneNumber, smsCode, slot.Callback());
    result = slot.After(co_await verify);
  }
  Toast(result.second);
  co_return result;
}

}  // namespace Korvane::Services::Accounts::Sdk
