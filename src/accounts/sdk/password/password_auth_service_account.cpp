// The password service's operations on an existing account: password resets, phone binding
// and account change.
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/email_util.h"
#include "accounts/sdk/password/password_auth_service.h"
#include "accounts/sdk/password/password_support.h"
#include "platform/base/log.h"

namespace Korvane::Services::Accounts::Sdk {

using detail::Attempt;
using detail::Manager;
using detail::Prefixed;
using detail::ServiceError;
using detail::Text;
using UserAuthService::ResetPasswordErrCode;
using UserAuthService::UpdatePasswordAuthInfoErrorKind;
using Utils::CommonUiUtil;

namespace {

std::string ChangePasswordFailed() { return Prefixed("cloudsave/change_password_fail", "重置密码失败"); }

void ShowNotice(const std::string& content, Utils::UiAction onConfirm) {
  CommonUiUtil::ShowDialogWindow(AccountSdkController::ShowLoadingCloudSaveParent(), Text("cloudsave/msg", "通知"),
                                 content, onConfirm, nullptr, CommonUiUtil::DialogOption::OnlyAgreeBtn);
}

// The notice's button signs out the sign-in the flow ran for, and nobody who signed in since.
Utils::UiAction LogOutFromNotice(SignIn signIn, std::string what) {
  return [signIn, what] {
    if (signIn.Holds(what)) AccountSdkController::_agent().Logout();
  };
}

std::string BindPhoneFailed() { return Prefixed("cloudsave/bind_phone_fail", "绑定手机号失败"); }
std::string ChangeAccountFailed() { return Prefixed("cloudsave/change_account_fail", "修改账户失败"); }

std::string BindPhoneRefusal(int32_t code) {
  auto bind_failed = [](const std::string& key, const std::string& defaultText) {
    return Text("cloudsave/bind_phone_fail", "绑定手机号失败") + ":" + Text(key, defaultText);
  };
  switch (static_cast<UpdatePasswordAuthInfoErrorKind>(code)) {
    case UpdatePasswordAuthInfoErrorKind::MissingVerificationCode:
      return bind_failed("cloudsave/sms_code_required", "缺少验证码");
    case UpdatePasswordAuthInfoErrorKind::MissingPassword:
      return bind_failed("cloudsave/password_required", "缺少密码");
    case UpdatePasswordAuthInfoErrorKind::InvalidAccountType:
      return bind_failed("cloudsave/invalid_account_type", "无效的账号类型");
    case UpdatePasswordAuthInfoErrorKind::VerificationCodeNotValid:
      return Text("cloudsave/verify_sms_fail_retry", "验证码错误，请重新获取验证码");
    case UpdatePasswordAuthInfoErrorKind::ValidateFailedPasswordNotCorrect:
      return bind_failed("cloudsave/password_err", "账号或密码错误");
    case UpdatePasswordAuthInfoErrorKind::ValidateFailedEmailAlreadyValidated:
      return bind_failed("cloudsave/email_already_in_use", "该邮箱账户已被绑定");
    case UpdatePasswordAuthInfoErrorKind::ValidateFailedAlreadySet:
      return bind_failed("cloudsave/phone_already_in_use", "该手机号被占用,请更换手机号");
    case UpdatePasswordAuthInfoErrorKind::ValidateFailedAccountAlreadyTaken:
      return Text("cloudsave/phone_already_in_use", "该手机号被占用，请更换手机号");
    default:
      return BindPhoneFailed();
  }
}

std::string ChangeAccountRefusal(int32_t code, UniversalSdkType kind) {
  switch (static_cast<UpdatePasswordAuthInfoErrorKind>(code)) {
    case UpdatePasswordAuthInfoErrorKind::VerificationCodeNotValid:
      return Text("cloudsave/verify_sms_fail_retry", "验证码错误，请重新获取验证码");
    case UpdatePasswordAuthInfoErrorKind::ValidateFailedPasswordNotCorrect:
      return Text("Err/Passwd_err", "密码错误");
    case UpdatePasswordAuthInfoErrorKind::ValidateFailedAccountAlreadyTaken:
      if (kind == UniversalSdkType::Phone) return Text("cloudsave/phone_already_in_use", "该手机号被占用，请更换手机号");
      if (kind == UniversalSdkType::Email) return Text("cloudsave/email_already_in_use", "该邮箱被占用，请更换邮箱");
      return "";
    default:
      return ChangeAccountFailed();
  }
}

}  // namespace

Platform::Task<ResultPair> PasswordAuthService::ResetPasswordByEmail(std::string account, std::string newPassword,
                                                                     ExceptionCallback) {
  auto send = [&] {
    UserAuthService::ResetPasswordByEmailArgs args{.Email = account, .Password = newPassword};
    return Manager().Client().UserAuth()->ResetPasswordByEmailAsync(args);
  };
  auto sent = Attempt(send);
  auto outcome = co_await sent;
  if (outcome.value) {
    std::string content = Text("cloudsave/email_sent", "已发送邮件到绑定的邮箱，请在邮箱中确认修改操作");
    ShowNotice(content, [account] { CommonUiUtil::OpenUlr(Utils::EmailUtil::GetEmailMainUrl(account)); });
    co_return ResultPair{true, content};
  }
  Platform::Log::Error("ResetPasswordByEmail failed: " + Platform::DescribeException(outcome.error));
  if (auto refusal = ServiceError(outcome.error)) {
    switch (static_cast<ResetPasswordErrCode>(refusal->Error)) {
      case ResetPasswordErrCode::UserNotExists:
        co_return ResultPair{false, Text("cloudsave/account_not_registe_try_after_registe", "该账号未注册，请注册后重试")};
      case ResetPasswordErrCode::InvalidArgument:
        co_return ResultPair{false, Text("cloudsave/email_sent_fail_unreachable",
                                         "重置密码失败：系统邮件无法送达到该邮箱，请联系客服人员")};
      default:
        break;
    }
  }
  co_return ResultPair{false, ChangePasswordFailed()};
}

Platform::Task<ResultPair> PasswordAuthService::ResetPasswordByPhone(std::string account, std::string newPassword,
                                                                     std::string smsCode, ExceptionCallback) {
  Platform::Log::Info("BaseChangePassword");
  auto send = [&] {
    UserAuthService::ResetPasswordByPhoneArgs args{.Phone = account, .Password = newPassword, .Code = smsCode};
    return Manager().Client().UserAuth()->ResetPasswordByPhoneAsync(args);
  };
  auto sent = Attempt(send);
  auto outcome = co_await sent;
  if (outcome.value) {
    Platform::Log::Info("BaseChangePassword result true");
    std::string content = Text("cloudsave/change_password_success", "密码修改成功");
    ShowNotice(content, nullptr);
    co_return ResultPair{true, content};
  }
  auto refusal = ServiceError(outcome.error);
  if (refusal) Platform::Log::Info("BaseChangePassword result false");
  Platform::Log::Error("ResetPasswordByPhone failed: " + Platform::DescribeException(outcome.error));
  if (refusal) {
    switch (static_cast<ResetPasswordErrCode>(refusal->Error)) {
      case ResetPasswordErrCode::UserNotExists:
        co_return ResultPair{false, Text("cloudsave/account_not_registe_try_after_registe", "该账号未注册，请注册后重试")};
      case ResetPasswordErrCode::Unauthenticated:
        co_return ResultPair{false,
                             Text("cloudsave/change_password_fail_smsCode_invalid", "重置密码失败：验证码错误")};
      case ResetPasswordErrCode::InvalidArgument:
        co_return ResultPair{false, Text("cloudsave/phone_account_change_password_fail", "手机重置密码失败")};
      default:
        break;
    }
  }
  co_return ResultPair{false, ChangePasswordFailed()};
}

Platform::Task<ResultPair> PasswordAuthService::EmailAccountBindPhone(std::string phone, std::string password,
                                                                      std::string code, bool autoLogout,
                                                                      bool showDialog, ExceptionCallback) {
  Platform::Log::Info("EmailAccountBindPhone");
  if (!Manager().HasLoggedIn()) co_return ResultPair{false, Text("cloudsave/not_login", "您尚未登录，请先登录")};
  const SignIn signIn = SignIn::Current();
  auto send = [&] {
    UserAuthService::EditUserProfileArgs args{
        .UpdateInput = UserAuthService::PasswordAuthUpdateInput{.Phone = phone},
        .DoubleCheck = UserAuthService::DoubleCheckOption{.Password = password, .VerificationCode = code}};
    return Manager().Client().UserProfile()->UpdatePasswordAuthInfoAsync(args);
  };
  auto sent = Attempt(send);
  auto outcome = co_await sent;
  if (!signIn.Holds("the phone binding")) co_return ResultPair{false, BindPhoneFailed()};
  if (outcome.value) {
    Platform::Log::Info("EmailAccountBindPhone result true");
    const auto& reply = *outcome.value;
    // A reply without its user still means the phone is bound.
    Manager().State()->User.Phone = reply.User ? reply.User->Phone : std::optional<std::string>(phone);
    std::string content = Text("cloudsave/bind_phone_success", "手机号绑定成功");
    if (showDialog)
      ShowNotice(content, autoLogout ? LogOutFromNotice(signIn, "the phone binding's notice") : Utils::UiAction());
    co_return ResultPair{true, content};
  }
  if (auto refusal = ServiceError(outcome.error)) {
    Platform::Log::Info("EmailAccountBindPhone result false");
    co_return ResultPair{false, BindPhoneRefusal(refusal->Error)};
  }
  Platform::Log::Error("EmailAccountBindPhone failed: " + Platform::DescribeException(outcome.error));
  co_return ResultPair{false, BindPhoneFailed()};
}

Platform::Task<ResultPair> PasswordAuthService::BaseChangeAccount(std::string newAccount, std::string password,
                                                                  std::string code, ExceptionCallback) {
  Platform::Log::Info("BaseChangeAccount");
  if (Manager().State()->Status != LoginStatus::LoggedIn)
    co_return ResultPair{false, Text("cloudsave/not_login", "您尚未登录，请先登录")};
  const SignIn signIn = SignIn::Current();
  const UniversalSdkType kind = AccountStateManager::MatchAccountTypeByAccount(newAccount);
  auto send = [&] {
    UserAuthService::PasswordAuthUpdateInput update;
    if (kind == UniversalSdkType::Phone) update.Phone = newAccount;
    if (kind == UniversalSdkType::Email) update.Email = newAccount;
    UserAuthService::EditUserProfileArgs args{
        .UpdateInput = update,
        .DoubleCheck = UserAuthService::DoubleCheckOption{.Password = password, .VerificationCode = code}};
    return Manager().Client().UserProfile()->UpdatePasswordAuthInfoAsync(args);
  };
  auto sent = Attempt(send);
  auto outcome = co_await sent;
  if (!signIn.Holds("the account change")) co_return ResultPair{false, ChangeAccountFailed()};
  if (outcome.value) {
    // The state stays as it is: the notice signs out and the player signs in again.
    std::string content = Text("cloudsave/change_account_success", "账户修改成功");
    ShowNotice(content, LogOutFromNotice(signIn, "the account change's notice"));
    co_return ResultPair{true, content};
  }
  if (auto refusal = ServiceError(outcome.error)) co_return ResultPair{false, ChangeAccountRefusal(refusal->Error, kind)};
  Platform::Log::Error("BaseChangeAccount failed: " + Platform::DescribeException(outcome.error));
  co_return ResultPair{false, ChangeAccountFailed()};
}

}  // namespace Korvane::Services::Accounts::Sdk
