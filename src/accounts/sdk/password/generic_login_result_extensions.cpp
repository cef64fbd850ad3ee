#include "accounts/sdk/password/generic_login_result_extensions.h"

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/sdk/text/localization.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"

namespace Korvane::Services::Accounts {

using Code = AccountSdk::LoginErrorCode;
using Sdk::AccountSdkController;
using Utils::CloudSaveUiUtil;
using Utils::CommonUiUtil;

namespace {

std::string Text(const std::string& key, const std::string& defaultText) {
  return Localize::Localization::Instance().GetNetLocalization(key, defaultText);
}

std::string LoginError() { return Text("cloudsave/login_error", "登录失败"); }

const std::string* Find(const std::map<std::string, std::string>& details, const char* key) {
  auto it = details.find(key);
  return it == details.end() ? nullptr : &it->second;
}

// The ban dialog's content when the details give a reason; the reason itself is never shown.
std::optional<std::string> BanReason(const std::map<std::string, std::string>& details) {
  std::string content = Text("player_banned/account_desc_0", "检测到该账号有异常行为");
  if (!Find(details, "reason")) return std::nullopt;
  if (const auto* localized = Find(details, "localizedDetail"); localized && !localized->empty()) content = *localized;
  return content;
}

void Reactivate(std::optional<std::string> token) {
  CommonUiUtil::ShowLoadingWindow(AccountSdkController::ShowLoadingTransformParent(),
                                  GenericLoginResultExtensions::kReactivationLoadingSeconds, "");
  auto manager = Sdk::AccountStateManager::Instance();
  if (!manager) {
    Platform::Log::Error("The account cannot be re-activated: the account state is not set up.");
    return;
  }
  auto request = manager->Client().UserAuth()->CancelDeactivationRequestAsync(
      UserAuthService::CancelDeactivationRequestArgs{.DeactivationToken = std::move(token)});
  request.OnCompleted([request] {
    Platform::MainThread::Post([request] {
      if (request.IsFaulted()) {
        // The loading window goes by its own time limit.
        Platform::Log::Error("The account could not be re-activated: " + Platform::DescribeException(request.Exception()));
        return;
      }
      CommonUiUtil::HideLoadingWindow(AccountSdkController::ShowLoadingTransformParent());
      CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(),
                            Text("account/account_deactivating_reactivated_success", "您的账号已激活成功"),
                            GenericLoginResultExtensions::kToastSeconds);
    });
  });
}

}  // namespace

std::pair<bool, std::string> GenericLoginResultExtensions::ShowUINotification(const AccountSdk::LoginResult& result,
                                                                              const std::string& account) {
  const auto transform = AccountSdkController::ShowLoadingTransformParent();
  if (result->IsOk()) {
    std::string message = Text("cloudsave/login_success", "登录成功");
    CommonUiUtil::ShowMsg(transform, message, kToastSeconds);
    return {true, message};
  }
  const auto& failure = result->Error();
  switch (failure.Error) {
    case Code::PlayerHasBeenBanned: {
      std::string content = BanReason(failure.Details).value_or(failure.Description);
      CommonUiUtil::ShowDialogWindow(transform, LoginError(), content, nullptr, nullptr,
                                     CommonUiUtil::DialogOption::OnlyAgreeBtn);
      return {false, failure.Description};
    }
    case Code::AccountDeactivating: {
      std::optional<std::string> token;
      if (const auto* found = Find(failure.Details, "cancelDeactivationToken")) token = *found;
      CommonUiUtil::ShowDialogWindow(
          transform, Text("account/account_deactivating_title", "警告"),
          Text("account/account_deactivating_content",
               "该账号处于注销确认期，账号数据将在一段时间后被删除，您是否想要撤销注销申请并重新激活您的账户进行登录？"
               "\n\n注：自您提交注销申请之日起15天为注销确认期"),
          {Text("account/account_deactivating_reactivate", "重新激活账号"), [token] { Reactivate(token); }},
          {Text("cloudsave/cancel", "取消"), nullptr});
      return {false, LoginError()};
    }
    default:
      break;
  }
  if (failure.Error != Code::UserNotExists || account.empty()) {
    std::string message = LoginError();
    if (!failure.Description.empty()) message += ": " + failure.Description;
    CommonUiUtil::ShowMsg(transform, message, kToastSeconds);
    return {false, message};
  }
  CommonUiUtil::ShowDialogWindow(AccountSdkController::ShowLoadingCloudSaveParent(), Text("cloudsave/I_mul_tip6", "警告"),
                                 Text("cloudsave/not_fount_account", "该账号未注册，请注册后重新登录"), nullptr, nullptr,
                                 CommonUiUtil::DialogOption::OnlyAgreeBtn);
  CloudSaveUiUtil::OnSetRegisteViewAccountAction(account);
  return {false, failure.Description};
}

}  // namespace Korvane::Services::Accounts
