// The text shown to the player for a login error.
#pragma once

#include <string>

#include "accounts/sdk/account_sdk.h"

namespace Korvane::Services::Accounts {

class LoginErrorCodeExtension {
 public:
  // A localized term for an unknown account and for a wrong account or password, fixed texts
  // for the beta-access and closed-service codes, and for every other code (also a number that
  // names no member) the error text of a legacy code through Localization.
  static std::string Localize(AccountSdk::LoginErrorCode code);
};

}  // namespace Korvane::Services::Accounts
