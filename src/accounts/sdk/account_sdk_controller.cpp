/*
 * Keeps one lazily made PasswordAuthService in a process-wide slot and routes the UI parents
 * through it. The service's constructor configures the click throttles, so they are set up the
 * first time something reaches _agent(), and a parent set earlier lasts as long as that service
 * does.
 */
#include "accounts/sdk/account_sdk_controller.h"

#include "accounts/sdk/frequent_check_util.h"
#include "accounts/sdk/localization.h"
#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Sdk {

namespace {

// A function-local static exists from its first use, so initialisation order between source files
// does not matter here.
std::unique_ptr<PasswordAuthService>& Slot() {
  static std::unique_ptr<PasswordAuthService> agent;
  return agent;
}

// The reset drops the service together with both parents; the next _agent() call makes a new one
// and configures the throttles again.
const bool registered = Platform::ProcessState::Register(
    "accounts.account_sdk_controller", [] { Slot() = nullptr; }, Platform::ProcessState::kFeatures);

}  // namespace

PasswordAuthService::PasswordAuthService() {
  using Utils::FrequentCheckUtil;
  for (auto tag : {AccountSdkController::RegisteTag, AccountSdkController::LoginTag,
                   AccountSdkController::ClickForgetPasswordTag})
    FrequentCheckUtil::FreshFreezeTime(std::string(tag), 5, 0.1f, 5000, 2, 6);
  // Sending a code has its own numbers (60 and 60000), where the other tags share 5 and 5000.
  FrequentCheckUtil::FreshFreezeTime(std::string(AccountSdkController::SendSmsCodeTag), 60, 0, 60000, 1, 6);
  FrequentCheckUtil::FreshFreezeTime(std::string(AccountSdkController::VerifySMSCodeTag), 5, 0.1f, 5000, 2, 6);
}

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

}  // namespace Korvane::Services::Accounts::Sdk
