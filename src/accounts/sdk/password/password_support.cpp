#include "accounts/sdk/password/password_support.h"

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/sdk/text/localization.h"
#include "platform/base/errors.h"
#include "service_core/errors/api_exception.h"

namespace Korvane::Services::Accounts::Sdk::detail {

using EventResult = Core::Result<AccountSuccessResult, Core::Failure<AccountFailResult>>;

std::string Text(const std::string& key, const std::string& defaultText) {
  return Localize::Localization::Instance().GetNetLocalization(key, defaultText);
}

std::string GenericErrorText() {
  return Localize::Localization::Instance().GetErrorCodeLocalization(LegacyErrCode::Unknow_error, "");
}

std::string Prefixed(const std::string& key, const std::string& defaultText) {
  return Text(key, defaultText) + ":" + GenericErrorText();
}

std::string Describe(const std::pair<bool, std::string>& pair) {
  return std::string("(") + (pair.first ? "True" : "False") + ", " + pair.second + ")";
}

AccountStateManager& Manager() {
  auto manager = AccountStateManager::Instance();
  if (!manager) throw Platform::InvalidOperationException("The account state is not set up.");
  return *manager;
}

std::optional<Core::Errors::ErrorResponse> ServiceError(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Core::Errors::ApiException<Core::Errors::ErrorResponse>& e) {
    return e.Result();
  } catch (...) {
    return std::nullopt;
  }
}

AccountEventResult SuccessEvent(AccountSuccessResult result) { return EventResult::Ok(result); }

AccountEventResult FailureEvent(AccountFailResult result, std::exception_ptr error) {
  Core::Failure<AccountFailResult> failure;
  failure.Error = std::move(result);
  failure.Exception = std::move(error);
  return EventResult::Err(std::move(failure));
}

std::function<void(std::exception_ptr)> ExceptionSlot::Callback() const {
  return [slot = slot_](std::exception_ptr error) {
    slot->flag = false;
    slot->text = AccountSdkController::expFunc(error);
  };
}

std::pair<bool, std::string> ExceptionSlot::After(std::pair<bool, std::string> servicePair) const {
  if (slot_->flag || slot_->text) return {slot_->flag, slot_->text.value_or("")};
  return servicePair;
}

void Toast(const std::string& text) {
  Utils::CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), text,
                               AccountSdkController::kToastSeconds);
}

std::pair<bool, std::string> TooOften() { return {false, Text("cloudsave/operate_too_ofen", "操作频繁，请稍后重试")}; }

void RaiseLoginFailure(UniversalSdkType kind, const std::string& errMsg) {
  Manager().Events().OnLoginResultAction(FailureEvent(AccountFailResult(kind, errMsg)));
}

bool IsWindowRefusal(const AccountEventResult& event) {
  if (!event || event->IsOk()) return false;
  const auto& failure = event->Error();
  return failure.Error.ErrCode == 0 && !failure.Exception;
}

void RaiseSignUpFailure(UniversalSdkType kind, const std::string& errMsg, std::map<std::string, std::string> details) {
  Core::Failure<AccountFailResult> failure;
  failure.Error = AccountFailResult(kind, errMsg);
  failure.Details = std::move(details);
  Manager().Events().OnSignUpResultAction(EventResult::Err(std::move(failure)));
}

}  // namespace Korvane::Services::Accounts::Sdk::detail
