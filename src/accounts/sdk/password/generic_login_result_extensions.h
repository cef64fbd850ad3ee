// The one notice a player sees after a login attempt, through the account UI's hubs under the
// controller's UI parents:
//   success                      a toast "登录成功" ("cloudsave/login_success")
//   banned (10004)               a one-button dialog with the ban reason (or the description)
//   deactivating (10018)         a dialog offering to re-activate the account; its confirm
//                                button sends the cancel-deactivation request in the background
//   not registered, with account a one-button dialog, then the register view pre-filled
//   any other failure            a toast "登录失败" + ": " + the description when there is one
// Every text is a localization key with a Chinese default.
//
//   auto [ok, message] = GenericLoginResultExtensions::ShowUINotification(result, typedAccount);
//
// Main thread only; the re-activation's reply comes back to the main thread before it touches
// the UI.
#pragma once

#include <string>
#include <utility>

#include "accounts/sdk/account_sdk.h"

namespace Korvane::Services::Accounts {

class GenericLoginResultExtensions {
 public:
  static constexpr float kToastSeconds = 4;
  static constexpr float kReactivationLoadingSeconds = 3;

  // Shows the notice; answers whether the login succeeded and the message chosen.
  static std::pair<bool, std::string> ShowUINotification(const AccountSdk::LoginResult& result,
                                                         const std::string& account);
};

}  // namespace Korvane::Services::Accounts
