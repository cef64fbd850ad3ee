#include "accounts/sdk/password/account_sdk_controller.h"

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/channel_logouts.h"
#include "accounts/sdk/password/frequent_check_util.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/password/password_support.h"
#include "accounts/sdk/text/regex_util.h"
#include "agent_hub/agent_hub.h"
#include "agent_hub/agents/base_account_agent.h"
#include "agent_hub/config/config_text.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Sdk {

namespace {

std::unique_ptr<PasswordAuthService>& Slot() {
  static std::unique_ptr<PasswordAuthService> agent;
  return agent;
}

const bool registered = Platform::ProcessState::Register(
    "accounts.account_sdk_controller", [] { Slot() = nullptr; }, Platform::ProcessState::kFeatures);

}  // namespace

PasswordAuthService& AccountSdkController::_agent() {
  auto& agent = Slot();
  if (!agent) agent = std::make_unique<PasswordAuthService>();
  return *agent;
}

Utils::UiParent AccountSdkController::ShowLoadingTransformParent() { return _agent().ShowLoadingTransformParent; }

void AccountSdkController::SetShowLoadingTransformParent(Utils::UiParent parent) {
  _agent().ShowLoadingTransformParent = std::move(parent);
}

Utils::UiParent AccountSdkController::ShowLoadingCloudSaveParent() { return _agent().ShowLoadingCloudSaveParent; }

void AccountSdkController::SetShowLoadingCloudSaveParent(Utils::UiParent parent) {
  _agent().ShowLoadingCloudSaveParent = std::move(parent);
}

std::string AccountSdkController::expFunc(const std::exception_ptr& error) {
  Core::Libs::LogHelper::Instance().LogError(error ? Platform::DescribeException(error) : "异常没有捕捉到");
  return Localize::Localization::Instance().GetNetLocalization("cloudsave/server_error", "无法连接到服务器，请稍后重试");
}


// ---- input checks ----

using detail::Manager;
using detail::Text;
using detail::Toast;
using Utils::CommonUiUtil;
using Utils::FrequentCheckUtil;
using Utils::RegexUtil;

std::pair<bool, Halvern::Config::LoginType> AccountSdkController::CheckAccountValid(const std::string& str,
                                                                                    std::string& checkResult) {
  if (RegexUtil::IsValidNationalPhoneNumber(str)) return {true, Halvern::Config::LoginType::Phone};
  if (RegexUtil::IsEmail(str)) return {true, Halvern::Config::LoginType::Email};
  checkResult = Text("cloudsave/account_invalid", "账号格式不正确");
  return {false, Halvern::Config::LoginType::Unknown};
}

bool AccountSdkController::CheckLoginPasswordValid(const std::string& str, std::string& checkResult) {
  // Blank in the Unicode sense: an ideographic space is as empty as an ASCII one.
  if (Halvern::Config::TrimWhiteSpace(str).empty()) {
    checkResult = Text("cloudsave/password_cannot_contain_blank", "密码格式错误，请确保密码中不含空格");
    return false;
  }
  const size_t length = Platform::Text::Utf16Length(str);
  if (length < 6) {
    checkResult = Text("cloudsave/pass_short", "密码长度过短，至少需要6位");
    return false;
  }
  if (length > 32) {
    checkResult = Text("cloudsave/pass_long", "密码长度过长，不能超过32位");
    return false;
  }
  return true;
}

// ---- sign-in and sign-out ----

Platform::Task<ResultPair> AccountSdkController::BaseLogin(std::string account, std::string password,
                                                           ExceptionCallback exp, bool needSetChangeSvrMaxCount) {
  auto [frozen, freeze] = FrequentCheckUtil::CheckFrequent(std::string(LoginTag));
  if (frozen) {
    // The loading window covers the login window for the freeze.
    CommonUiUtil::ShowLoadingWindow(ShowLoadingTransformParent(), freeze, "");
    detail::RaiseLoginFailure(AccountStateManager::MatchAccountTypeByAccount(account), "FrequentClick");
    co_return detail::TooOften();
  }
  CommonUiUtil::ShowLoadingWindow(ShowLoadingTransformParent(), 15, "");
  auto login = _agent().BaseLogin(account, password, exp, needSetChangeSvrMaxCount);
  ResultPair result = co_await login;
  CommonUiUtil::HideLoadingWindow(ShowLoadingTransformParent());
  co_return result;
}

Platform::Task<ResultPair> AccountSdkController::DefaultLogin() {
  auto& cache = Manager().Core().Cache();
  const std::string account = cache.LastLoginSuccessAccount();
  const std::string password = cache.LastLoginSuccessPassword();
  Platform::Log::Info(std::string("DefaultLogin, stored account: ") + (account.empty() ? "False" : "True") +
                      ", stored password: " + (password.empty() ? "False" : "True"));
  ResultPair result{false, Text("cloudsave/no_cache_data", "默认登录失败：没有缓存数据")};
  if (!account.empty() && !password.empty()) {
    detail::ExceptionSlot slot;
    auto login = BaseLogin(account, password, slot.Callback(), true);
    result = slot.After(co_await login);
  }
  Toast(result.second);
  co_return result;
}

Platform::Task<ResultPair> AccountSdkController::EmailOrPhoneLogin(std::string account, std::string password) {
  std::string message;
  const bool account_valid = CheckAccountValid(account, message).first;
  const bool password_valid = CheckLoginPasswordValid(password, message);
  if (!account_valid || !password_valid) {
    const char* reason = !account_valid && !password_valid ? "InvalidAccount&Password"
                         : !password_valid                 ? "InvalidPassword"
                                                           : "InvalidAccount";
    detail::RaiseLoginFailure(AccountStateManager::MatchAccountTypeByAccount(account), reason);
    Toast(message);
    co_return ResultPair{false, message};
  }
  detail::ExceptionSlot slot;
  auto login = BaseLogin(account, password, slot.Callback(), true);
  co_return slot.After(co_await login);
}

ResultPair AccountSdkController::LogoutAll() {
  ResultPair result{true, Text("cloudsave/logout_success", "退出登录成功")};
  auto& manager = Manager();
  if (!manager.HasLoggedIn()) return result;
  CommonUiUtil::ShowLoadingWindow(ShowLoadingTransformParent(), 1, "");
  auto hub = manager.Core().AgentAdaptor().AgentHub();
  auto agent = hub ? hub->GetAccountAgent(manager.State()->CurrentLoginType) : nullptr;
  if (!agent) {
    ResultPair r = _agent().Logout();
    CommonUiUtil::HideLoadingWindow(ShowLoadingTransformParent());
    Toast(r.second);
    return r;
  }
  // The login's channel-logout reaction ends the session when the agent reports back, if the
  // sign-in is still the one asked for.
  Platform::Log::Info("LogOut start");
  ChannelLogouts::AskLogout(hub, agent, ChannelLogouts::Answer::EndsSession);
  return result;
}

void AccountSdkController::ExternalLogout() {
  ResultPair result{true, Text("cloudsave/logout_success", "退出登录成功")};
  auto& manager = Manager();
  auto hub = manager.Core().AgentAdaptor().AgentHub();
  auto agent = hub ? hub->GetAccountAgent(manager.State()->Session.LoginBy) : nullptr;
  if (!agent) {
    Platform::Log::Info("LogOut start");
    manager.ExternalLogout();
    Platform::Log::Info("Logout end " + detail::Describe(result));
    Toast(result.second);
    return;
  }
  // The agent's answer ends this sign-in only: after the login's own reaction (which raises
  // the logout event), the state goes without one.
  ChannelLogouts::AskLogout(hub, agent, ChannelLogouts::Answer::EndsSession, [result] {
    if (auto manager = AccountStateManager::Instance()) manager->ExternalLogout();
    CommonUiUtil::HideLoadingWindow(ShowLoadingTransformParent());
    Platform::Log::Info("Logout end " + detail::Describe(result));
    Toast(result.second);
  });
  Platform::Log::Info("LogOut start");
  CommonUiUtil::ShowLoadingWindow(ShowLoadingTransformParent(), 1, "");
}

}  // namespace Korvane::Services::Accounts::Sdk
