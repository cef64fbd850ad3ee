// The static controller of the account window's password flows: it holds the one
// PasswordAuthService (made on first use, which sets up the click throttles) and the two UI
// parents through it, the throttle tags and the text for an unexpected failure.
//
//   AccountSdkController::SetShowLoadingTransformParent(canvas);
//   CommonUiUtil::ShowMsg(AccountSdkController::ShowLoadingTransformParent(), text, 4);
//
// Main thread only.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "accounts/sdk/common_ui_util.h"
#include "accounts/sdk/password_auth_service.h"
#include "platform/json/enum_names.h"

namespace Korvane::Services::Accounts::Sdk {

class AccountSdkController {
 public:
  // Click-throttle tags. The e-mail code flow throttles under SendSmsCodeTag too, so
  // SendEmailCodeTag has no configuration.
  static constexpr std::string_view RegisteTag = "RegisteTag";
  static constexpr std::string_view LoginTag = "LoginTag";
  static constexpr std::string_view ClickForgetPasswordTag = "ClickForgetPasswordTag";
  static constexpr std::string_view SendSmsCodeTag = "SendSmsCodeTag";
  static constexpr std::string_view SendEmailCodeTag = "SendEmailCodeTag";
  static constexpr std::string_view VerifySMSCodeTag = "VerifySMSCodeTag";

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
};

JSON_ENUM(AccountSdkController::DataType, Email, Phone, DeviceId, UUID, CloudSaveIdentify);

}  // namespace Korvane::Services::Accounts::Sdk
