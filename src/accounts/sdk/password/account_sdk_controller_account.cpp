// The controller's flows that change an existing account: password resets, phone binding and
// account changes.
#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/password/frequent_check_util.h"
#include "accounts/sdk/password/password_support.h"
#include "accounts/sdk/text/regex_util.h"

namespace Korvane::Services::Accounts::Sdk {

using detail::Manager;
using detail::Text;
using detail::Toast;
using Utils::CommonUiUtil;
using Utils::FrequentCheckUtil;
using Utils::RegexUtil;

namespace {

ResultPair Refuse(const std::string& key, const std::string& defaultText) {
  ResultPair result{false, Text(key, defaultText)};
  Toast(result.second);
  return result;
}

ResultPair PhoneFormatInvalid() {
  return Refuse("cloudsave/phone_format_invalid", "手机号格式不正确，请输入正确的手机号格式");
}
ResultPair SixDigitsWanted() { return Refuse("cloudsave/input_six_number_smscode", "请输入您收到的六位数字验证码"); }
ResultPair PasswordsDiffer() {
  Utils::CloudSaveUiUtil::OnPasswordDiffAction();
  return Refuse("cloudsave/different_password", "两次输入密码不一致，请检查密码");
}
ResultPair PasswordEmpty() { return Refuse("Err/Passwd_format_err", "密码不能为空"); }

// The account must be a valid account and the new password pass the password rule; the
// first failing check's message, none when both pass.
std::optional<std::string> AccountAndPasswordProblem(const std::string& account, const std::string& password) {
  std::string message;
  if (!AccountSdkController::CheckAccountValid(account, message).first) return message;
  if (!RegexUtil::ValidatePassword(password, message)) return message;
  return std::nullopt;
}

// Awaits a service pair, applies the flow's exception slot and toasts the answer.
Platform::Task<ResultPair> Answer(detail::ExceptionSlot slot, Platform::Task<ResultPair> service) {
  ResultPair result = slot.After(co_await service);
  Toast(result.second);
  co_return result;
}

}  // namespace

Platform::Task<ResultPair> AccountSdkController::BaseChangePassword(std::string account, std::string newpassword,
                                                                    std::string smsCode, ExceptionCallback exp) {
  if (auto [frozen, freeze] = FrequentCheckUtil::CheckFrequent(std::string(ClickForgetPasswordTag)); frozen) {
    CommonUiUtil::ShowLoadingWindow(ShowLoadingCloudSaveParent(), freeze, "");
    co_return detail::TooOften();
  }
  CommonUiUtil::ShowLoadingWindow(ShowLoadingTransformParent(), 10, "");
  ResultPair result{false, ""};
  switch (AccountStateManager::MatchAccountTypeByAccount(account)) {
    case UniversalSdkType::Phone: {
      auto reset = _agent().ResetPasswordByPhone(account, newpassword, smsCode, exp);
      result = co_await reset;
      break;
    }
    case UniversalSdkType::Email: {
      auto reset = _agent().ResetPasswordByEmail(account, newpassword, exp);
      result = co_await reset;
      break;
    }
    default:
      break;
  }
  CommonUiUtil::HideLoadingWindow(ShowLoadingTransformParent());
  co_return result;
}

Platform::Task<ResultPair> AccountSdkController::CommonChangePassword(std::string account, std::string newpassword,
                                                                      std::string confirmPassword,
                                                                      std::string smdCode) {
  auto& manager = Manager();
  if (RegexUtil::IsEmail(account) && manager.AcceptLoginType(UniversalSdkType::Email))
    return EmailChangePassword(account, newpassword, confirmPassword);
  if (RegexUtil::IsValidNationalPhoneNumber(account) && manager.AcceptLoginType(UniversalSdkType::Phone))
    return PhoneChangePassword(account, newpassword, confirmPassword, smdCode);
  return Platform::FromResult(Refuse("cloudsave/account_invalid", "账号格式不正确"));
}

Platform::Task<ResultPair> AccountSdkController::EmailChangePassword(std::string account, std::string newpassword,
                                                                     std::string confirmPassword) {
  if (!RegexUtil::IsEmail(account))
    return Platform::FromResult(Refuse("cloudsave/email_format_invalid", "邮箱格式不正确，请输入正确的邮箱格式"));
  if (newpassword != confirmPassword) return Platform::FromResult(PasswordsDiffer());
  if (auto problem = AccountAndPasswordProblem(account, newpassword)) {
    Toast(*problem);
    return Platform::FromResult(ResultPair{false, *problem});
  }
  detail::ExceptionSlot slot;
  return Answer(slot, BaseChangePassword(account, newpassword, "", slot.Callback()));
}

Platform::Task<ResultPair> AccountSdkController::PhoneChangePassword(std::string account, std::string newpassword,
                                                                     std::string confirmPassword,
                                                                     std::string smsCode) {
  if (!RegexUtil::IsValidNationalPhoneNumber(account)) return Platform::FromResult(PhoneFormatInvalid());
  if (!RegexUtil::IsSixNumber(smsCode)) return Platform::FromResult(SixDigitsWanted());
  if (newpassword != confirmPassword) return Platform::FromResult(PasswordsDiffer());
  if (auto problem = AccountAndPasswordProblem(account, newpassword)) {
    Toast(*problem);
    return Platform::FromResult(ResultPair{false, *problem});
  }
  detail::ExceptionSlot slot;
  return Answer(slot, BaseChangePassword(account, newpassword, smsCode, slot.Callback()));
}

Platform::Task<ResultPair> AccountSdkController::EmailAccountBindPhone(std::string phone, std::string password,
                                                                       std::string code) {
  if (!RegexUtil::IsValidNationalPhoneNumber(phone)) return Platform::FromResult(PhoneFormatInvalid());
  detail::ExceptionSlot slot;
  return Answer(slot, _agent().EmailAccountBindPhone(phone, password, code, true, true, slot.Callback()));
}

Platform::Task<ResultPair> AccountSdkController::AccountBindPhone(std::string phone, std::string password,
                                                                  std::string code) {
  if (!RegexUtil::IsValidNationalPhoneNumber(phone)) return Platform::FromResult(PhoneFormatInvalid());
  detail::ExceptionSlot slot;
  return Answer(slot, _agent().EmailAccountBindPhone(phone, password, code, false, false, slot.Callback()));
}

Platform::Task<ResultPair> AccountSdkController::BaseChangeAccount(std::string newAccount, std::string password,
                                                                   std::string code, ExceptionCallback exp) {
  return _agent().BaseChangeAccount(newAccount, password, code, exp);
}

Platform::Task<ResultPair> AccountSdkController::CommonChangeAccount(std::string newAccount, std::string password,
                                                                     std::string code, std::string) {
  const auto& state = *Manager().State();
  if (state.Status != LoginStatus::LoggedIn)
    return Platform::FromResult(Refuse("cloudsave/not_login", "您尚未登录，请先登录"));
  if (state.View.LoginPlaneType == LoginPlaneType::EmailOnly) return EmailChangeAccount(newAccount, password, code);
  return PhoneChangeAccount(newAccount, password, code);
}

namespace {

// The checks both account changes end with, then the change itself.
Platform::Task<ResultPair> ChangeAccountChecked(std::string newAccount, std::string password, std::string code) {
  if (!RegexUtil::IsSixNumber(code)) return Platform::FromResult(SixDigitsWanted());
  if (password.empty()) return Platform::FromResult(PasswordEmpty());
  std::string message;
  if (!AccountSdkController::CheckAccountValid(newAccount, message).first) {
    Toast(message);
    return Platform::FromResult(ResultPair{false, message});
  }
  detail::ExceptionSlot slot;
  return Answer(slot, AccountSdkController::BaseChangeAccount(newAccount, password, code, slot.Callback()));
}

}  // namespace

Platform::Task<ResultPair> AccountSdkController::EmailChangeAccount(std::string newAccount, std::string password,
                                                                    std::string code) {
  // Before a login the state's user is the empty one: no e-mail to compare with.
  const auto& current = Manager().State()->User.Email;
  if (newAccount.empty() || (current && *current == newAccount) || !RegexUtil::IsEmail(newAccount))
    return Platform::FromResult(Refuse("cloudsave/email_already_in_use", "邮箱已被使用"));
  return ChangeAccountChecked(std::move(newAccount), std::move(password), std::move(code));
}

Platform::Task<ResultPair> AccountSdkController::PhoneChangeAccount(std::string newAccount, std::string password,
                                                                    std::string code) {
  if (newAccount.empty() || !RegexUtil::IsValidNationalPhoneNumber(newAccount))
    return Platform::FromResult(PhoneFormatInvalid());
  const auto& current = Manager().State()->User.Phone;
  if (current && *current == newAccount)
    return Platform::FromResult(Refuse("cloudsave/change_phonenumber_different", "请修改不同的手机号"));
  return ChangeAccountChecked(std::move(newAccount), std::move(password), std::move(code));
}

Platform::Task<ResultPair> AccountSdkController::UnbindMac() { return Platform::FromResult(ResultPair{false, ""}); }

}  // namespace Korvane::Services::Accounts::Sdk
