#include "accounts/sdk/password/password_auth_service.h"

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/cache.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/text/email_util.h"
#include "accounts/sdk/text/log_mask.h"
#include "accounts/sdk/password/frequent_check_util.h"
#include "accounts/sdk/password/generic_login_result_extensions.h"
#include "accounts/sdk/text/login_error_code_extension.h"
#include "accounts/sdk/state/observable_result_extension.h"
#include "accounts/sdk/password/password_support.h"
#include "accounts/sdk/state/user_auth_extensions.h"
#include "agent_hub/config/config_text.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/stored_settings.h"
#include "platform/rx/rx.h"

namespace Korvane::Services::Accounts::Sdk {

namespace Rx = Platform::Rx;
using Code = AccountSdk::LoginErrorCode;
using detail::Attempt;
using detail::Manager;
using detail::Prefixed;
using detail::ServiceError;
using detail::Text;
using UserAuthService::RegisterErrorCode;
using Utils::CommonUiUtil;
using LoginFailure = Core::Failure<Code>;
using LoginResultType = Core::Result<std::shared_ptr<SdkState>, LoginFailure>;

namespace {

// The e-mail account signed in has no phone, and the distro wants one.
bool NeedsPhoneBinding(AccountStateManager& manager) {
  const auto& state = *manager.State();
  if (state.Session.LoginBy != UniversalSdkType::Email) return false;
  const auto& profiles = manager.Config().Distro.Profiles;
  const bool required = profiles && profiles->Phone && profiles->Phone->Required;
  return required && state.User.Phone.value_or("").empty();
}

void RaiseLoginSucceeded(UniversalSdkType kind) {
  if (auto manager = AccountStateManager::Instance())
    manager->Events().OnLoginResultAction(detail::SuccessEvent(AccountSuccessResult(kind, false)));
}

// Forgets the remembered last-login pair; an entry already empty is not written.
void ForgetLastLogin(Core::Libs::SdkCache& cache) {
  const std::string account(Core::Libs::SdkCache::kLastLoginSuccessAccount);
  const std::string password(Core::Libs::SdkCache::kLastLoginSuccessPassword);
  if (!cache.GetString(account).empty()) cache.SetLastLoginSuccessAccount("");
  if (!cache.GetString(password).empty()) cache.SetLastLoginSuccessPassword("");
}

// A registration signs nobody in or out: its steps move the status only while nobody is signed
// in, so a player signed in meanwhile (a renewal of the stored session) stays signed in.
void MoveRegistrationStatus(AccountStateManager& manager, LoginStatus status) {
  if (!manager.HasLoggedIn()) manager.State()->Status = status;
}

std::string RegistrationFailed() { return Prefixed("cloudsave/reg_fail", "注册失败"); }

std::string RegisterFailureLog(const std::string& kind, const std::exception_ptr& error) {
  return "Register by " + kind + " failed: " + Platform::DescribeException(error);
}

}  // namespace

PasswordAuthService::PasswordAuthService() {
  using Utils::FrequentCheckUtil;
  for (auto tag : {AccountSdkController::RegisteTag, AccountSdkController::LoginTag,
                   AccountSdkController::ClickForgetPasswordTag})
    FrequentCheckUtil::FreshFreezeTime(std::string(tag), 5, 0.1f, 5000, 2, 6);
  FrequentCheckUtil::FreshFreezeTime(std::string(AccountSdkController::SendSmsCodeTag), 60, 0, 60000, 1, 6);
  FrequentCheckUtil::FreshFreezeTime(std::string(AccountSdkController::VerifySMSCodeTag), 5, 0.1f, 5000, 2, 6);
}

Platform::Task<ResultPair> PasswordAuthService::BaseLogin(std::string account, std::string password,
                                                          ExceptionCallback, bool activeCall) {
  const UniversalSdkType kind = AccountStateManager::MatchAccountTypeByAccount(account);
  auto signed_in = [account, activeCall, kind](const std::shared_ptr<SdkState>& state) {
    auto& manager = Manager();
    manager.State()->View.LastLoginAccount = account;
    if (activeCall && NeedsPhoneBinding(manager)) {
      // The game hears of the login once, when the player has answered the binding request,
      // however the dialog and the binding view go away (at once when no window shows them);
      // of a sign-in that ended before, it hears nothing, and no binding view opens for it.
      const SignIn signIn = SignIn::Current();
      auto announced = std::make_shared<bool>(false);
      auto announce = [kind, announced, signIn] {
        if (std::exchange(*announced, true)) return;
        if (signIn.Holds("the login's phone-binding request")) RaiseLoginSucceeded(kind);
      };
      auto bind = [announce, signIn] {
        if (signIn.IsCurrent()) Utils::CloudSaveUiUtil::OnOpenBindPhoneViewAction(announce);
        else announce();
      };
      CommonUiUtil::ShowDialogWindow(
          AccountSdkController::ShowLoadingTransformParent(), Text("cloudsave/I_mul_tip6", "警告"),
          Text("cloudsave/guide_bind", "请在30天内绑定实际使用的手机号，若超期未绑定导致账号无法登录，请玩家自行负责"),
          {Text("cloudsave/confirm", "确定"), bind}, {Text("cloudsave/cancel", "取消"), announce}, announce);
    } else {
      RaiseLoginSucceeded(kind);
    }
    return Rx::Return(LoginResultType::Ok(state));
  };
  // The sign-in this login is asked for; a refusal that comes after it ended is nobody's.
  const SignIn askedFor = SignIn::Current();
  auto refused = [account, activeCall, kind, askedFor](LoginFailure failure) {
    if (!askedFor.IsCurrent()) return Rx::Return(UserAuthExtensions::SignInEnded());
    auto& manager = Manager();
    if (failure.Error == Code::Unauthenticated) ForgetLastLogin(manager.Core().Cache());
    if (activeCall) {
      failure.Details["account"] = account;
      Core::Failure<AccountFailResult> event;
      event.Error = AccountFailResult(kind, false, static_cast<int32_t>(failure.Error), failure.Description);
      event.Exception = failure.Exception;
      event.Description = failure.Description;
      event.Details = failure.Details;
      manager.Events().OnLoginResultAction(
          Core::Result<AccountSuccessResult, Core::Failure<AccountFailResult>>::Err(std::move(event)));
    }
    return Rx::Return(LoginResultType::Err(std::move(failure)));
  };

  auto login = [&] {
    using Utils::ObservableResultExtension;
    auto stream = UserAuthExtensions::LoginByPassword(Manager().Client().UserAuth(), kind,
                                                      Halvern::Config::TrimWhiteSpace(account),
                                                      Halvern::Config::TrimWhiteSpace(password));
    stream = ObservableResultExtension::AndThen(stream, signed_in);
    stream = ObservableResultExtension::OrElse(stream, refused);
    return Rx::ToTask(stream);
  };
  auto sent = Attempt(login);
  auto outcome = co_await sent;
  AccountSdk::LoginResult result;
  if (outcome.value) {
    result = *outcome.value;
  } else {
    Platform::Log::Exception(outcome.error, "The password login failed");
    LoginFailure failure;
    failure.Error = Code::UnExpectError;
    failure.Description = LoginErrorCodeExtension::Localize(Code::InternalError);
    failure.Exception = outcome.error;
    result = LoginResultType::Err(std::move(failure));
  }
  if (UserAuthExtensions::EndedWithItsSignIn(result, askedFor)) co_return ResultPair{false, Prefixed("cloudsave/login_error", "登录失败")};
  co_return GenericLoginResultExtensions::ShowUINotification(result, account);
}

ResultPair PasswordAuthService::Logout() {
  Platform::Log::Info("LogOut start");
  Manager().Logout();
  ResultPair result{true, Text("cloudsave/logout_success", "退出登录成功")};
  Platform::Log::Info("Logout end " + detail::Describe(result));
  return result;
}

Platform::Task<ResultPair> PasswordAuthService::BaseRegister(std::string account, std::string code,
                                                             std::string password, ExceptionCallback exp) {
  Platform::Log::Info("Regeiste  " + Utils::LogMask::Account(account));
  const UniversalSdkType kind = AccountStateManager::MatchAccountTypeByAccount(account);
  auto& manager = Manager();
  if (!manager.AcceptLoginType(kind) && !manager.OnlyLoginByOAuth())
    co_return ResultPair{false, Text("cloudsave/config_not_support_registeType", "当前配置不支持此账号类型进行注册")};
  if (kind == UniversalSdkType::Phone) co_return co_await RegisterByPhone(account, code, password, exp);
  if (kind == UniversalSdkType::Email) co_return co_await RegisterByEmail(account, password, exp);
  co_return ResultPair{false, ""};
}

Platform::Task<ResultPair> PasswordAuthService::RegisterByEmail(std::string email, std::string password,
                                                                ExceptionCallback) {
  const SignIn signIn = SignIn::Current();
  auto send = [&] {
    auto& manager = Manager();
    MoveRegistrationStatus(manager, LoginStatus::Registing);
    UserAuthService::RegisterByEmailArgs args{.Email = email, .Password = password};
    return manager.Client().UserAuth()->RegisterByEmailAsync(args);
  };
  auto sent = Attempt(send);
  auto outcome = co_await sent;
  if (!signIn.Holds("the e-mail registration")) co_return ResultPair{false, RegistrationFailed()};
  auto manager = AccountStateManager::Instance();
  if (outcome.value) {
    Utils::Cache::SaveNewUser(manager->Core().Cache(), email);
    Platform::StoredSettings::Save();
    manager->Events().OnSignUpResultAction(detail::SuccessEvent(AccountSuccessResult(UniversalSdkType::Email, false)));
    MoveRegistrationStatus(*manager, LoginStatus::UnLogin);
    std::string content = Platform::Text::FormatIndexed(
        Text("cloudsave/confirm_email_registe", "验证邮件已发送到邮箱：{0}，请在1h内点击邮件中的链接完成注册"), {email});
    CommonUiUtil::ShowDialogWindow(
        AccountSdkController::ShowLoadingTransformParent(), Text("cloudsave/msg", "通知"), content,
        [email] { CommonUiUtil::OpenUlr(Utils::EmailUtil::GetEmailMainUrl(email)); }, nullptr,
        CommonUiUtil::DialogOption::OnlyAgreeBtn);
    co_return ResultPair{true, content};
  }
  Platform::Log::Error(RegisterFailureLog("e-mail", outcome.error));
  if (auto refusal = ServiceError(outcome.error)) {
    std::string message;
    switch (static_cast<RegisterErrorCode>(refusal->Error)) {
      case RegisterErrorCode::UnExpectError:
        message = Text("cloudsave/server_error", "无法连接到服务器，请稍后重试");
        break;
      case RegisterErrorCode::UserAlreadyExists:
        message = Text("cloudsave/email_registed", "该账号已经被注册了");
        break;
      default:
        message = RegistrationFailed();
    }
    if (manager)
      manager->Events().OnSignUpResultAction(detail::FailureEvent(
          AccountFailResult(UniversalSdkType::Email, false, refusal->Error, refusal->Msg.value_or("")), outcome.error));
    co_return ResultPair{false, message};
  }
  if (manager)
    manager->Events().OnSignUpResultAction(
        detail::FailureEvent(AccountFailResult(UniversalSdkType::Email, false, 0, ""), outcome.error));
  co_return ResultPair{false, RegistrationFailed()};
}

Platform::Task<ResultPair> PasswordAuthService::RegisterByPhone(std::string phone, std::string code,
                                                                std::string password, ExceptionCallback) {
  const SignIn signIn = SignIn::Current();
  auto send = [&] {
    auto& manager = Manager();
    MoveRegistrationStatus(manager, LoginStatus::Registing);
    UserAuthService::RegisterByPhoneArgs args{.Phone = phone, .Password = password, .Verification_code = code};
    return manager.Client().UserAuth()->RegisterByPhoneAsync(args);
  };
  auto sent = Attempt(send);
  auto outcome = co_await sent;
  if (!signIn.Holds("the phone registration")) co_return ResultPair{false, RegistrationFailed()};
  auto manager = AccountStateManager::Instance();
  if (outcome.value) {
    Platform::Log::Info("Regeiste result true");
    const auto& reply = *outcome.value;
    // Registration does not sign in: the reply's session stays unused.
    if (reply.User && reply.User->Phone) Utils::Cache::SaveNewUser(manager->Core().Cache(), *reply.User->Phone);
    Platform::StoredSettings::Save();
    // IsRenew true is what listeners have always been told of a phone registration.
    manager->Events().OnSignUpResultAction(detail::SuccessEvent(AccountSuccessResult(UniversalSdkType::Phone, true)));
    MoveRegistrationStatus(*manager, LoginStatus::RegisteSuccess);
    co_return ResultPair{true, Text("cloudsave/reg_success", "注册成功")};
  }
  Platform::Log::Error(RegisterFailureLog("phone", outcome.error));
  if (auto refusal = ServiceError(outcome.error)) {
    std::string message;
    switch (static_cast<RegisterErrorCode>(refusal->Error)) {
      case RegisterErrorCode::UserAlreadyExists:
        message = Text("cloudsave/email_registed", "该账号已经被注册了");
        break;
      case RegisterErrorCode::UnExpectError:
        message = Text("cloudsave/server_error", "无法连接到服务器，请稍后重试");
        break;
      case RegisterErrorCode::InvalidArgument:
        message = Text("cloudsave/verify_sms_fail_retry", "");
        break;
      default:
        message = RegistrationFailed();
    }
    if (manager)
      manager->Events().OnSignUpResultAction(detail::FailureEvent(
          AccountFailResult(UniversalSdkType::Phone, false, refusal->Error, refusal->Msg.value_or("")), outcome.error));
    co_return ResultPair{false, message};
  }
  if (manager)
    manager->Events().OnSignUpResultAction(
        detail::FailureEvent(AccountFailResult(UniversalSdkType::Phone), outcome.error));
  co_return ResultPair{false, RegistrationFailed()};
}

Platform::Task<ResultPair> PasswordAuthService::SendSmsCode(std::string phoneNumber, ExceptionCallback) {
  Platform::Log::Info("SendSMSCode start");
  auto send = [&] {
    UserAuthService::SendVerificationCodeArgs args{.Type = UserAuthService::VerificationKind::Phone,
                                                   .Account = phoneNumber};
    return Manager().Client().UserAuth()->SendVerificationCodeAsync(args);
  };
  auto sent = Attempt(send);
  auto outcome = co_await sent;
  if (outcome.value) {
    Platform::Log::Info("SendSMSCode end true");
    co_return ResultPair{true, Text("cloudsave/send_sms_succes", "验证码已发送")};
  }
  Platform::Log::Error("SendSMSCode failed: " + Platform::DescribeException(outcome.error));
  co_return ResultPair{false, detail::GenericErrorText()};
}

Platform::Task<ResultPair> PasswordAuthService::SendEmailVerificationCode(std::string email, ExceptionCallback) {
  Platform::Log::Info("SendSMSCode start");
  auto send = [&] {
    UserAuthService::SendVerificationCodeArgs args{.Type = UserAuthService::VerificationKind::Email, .Account = email};
    return Manager().Client().UserAuth()->SendVerificationCodeAsync(args);
  };
  auto sent = Attempt(send);
  auto outcome = co_await sent;
  if (outcome.value) {
    Platform::Log::Info("SendEmailVerificationCode end true");
    co_return ResultPair{true, Text("cloudsave/send_sms_succes", "验证码已发送")};
  }
  Platform::Log::Error("SendEmailVerificationCode failed: " + Platform::DescribeException(outcome.error));
  co_return ResultPair{false, detail::GenericErrorText()};
}

Platform::Task<ResultPair> PasswordAuthService::VerifySmsCode(std::string phone, std::string code, ExceptionCallback) {
  Platform::Log::Info("VerifySmsCode " + Utils::LogMask::Phone(phone));
  auto send = [&] {
    UserAuthService::VerifyCodeArgs args{.Account = phone, .Code = code};
    return Manager().Client().UserAuth()->ValidateVerificationCodeAsync(args);
  };
  auto sent = Attempt(send);
  auto outcome = co_await sent;
  if (outcome.value) co_return ResultPair{true, Text("cloudsave/verify_sms_success", "验证成功")};
  Platform::Log::Error("VerifySmsCode failed: " + Platform::DescribeException(outcome.error));
  co_return ResultPair{false, Text("cloudsave/verify_sms_fail_retry", "验证码错误，请重新获取验证码")};
}

}  // namespace Korvane::Services::Accounts::Sdk
