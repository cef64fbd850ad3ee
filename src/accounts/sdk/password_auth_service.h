// The password-account service behind the account window's flows. Made once, by
// AccountSdkController, whose construction sets up the click throttles of its flows; it holds
// the two UI parents under which the account SDK opens its toasts, loading windows and dialogs.
// Main thread only.
#pragma once

#include "accounts/sdk/common_ui_util.h"

namespace Korvane::Services::Accounts::Sdk {

class PasswordAuthService {
 public:
  // Configures the throttles of the tags of AccountSdkController.
  PasswordAuthService();

  // Toasts, most loading windows, the login and e-mail registration dialogs.
  Utils::UiParent ShowLoadingTransformParent{};
  // The reset, phone-binding and account-change dialogs, the code-sending dialog, the code
  // flows' loading windows and the throttle's blocking windows of the code and reset flows.
  Utils::UiParent ShowLoadingCloudSaveParent{};
};

}  // namespace Korvane::Services::Accounts::Sdk
