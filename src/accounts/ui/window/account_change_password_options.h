// What opens the change-password view: the account to fill in and which form to show. The
// login views and the account-information view broadcast it with
// NewUIEventEnum::OpenChangeAccountPasswordView; the window shows the view with it.
#pragma once

#include <string>

#include "agent_hub/config/config_enums.h"

namespace Korvane::Services::Accounts::Sdk::UI {

struct AccountChangePasswordOptions {
  // A phone number (bare national digits, or "+code number") or an e-mail address; may be empty.
  std::string Account{};
  // Phone selects the phone form (with the SMS code); anything else the e-mail form.
  Halvern::Config::UniversalSdkType AccountType = Halvern::Config::UniversalSdkType::Unknown;
  // The calling code to preselect in the phone form; may be empty.
  std::string PhoneCode{};
};

}  // namespace Korvane::Services::Accounts::Sdk::UI
