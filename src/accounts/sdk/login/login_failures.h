// The failures the login roads and the renewal answer with; internal to login/.
#pragma once

#include <exception>
#include <map>
#include <string>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/state/user_auth_extensions.h"
#include "service_core/errors/result.h"

namespace Korvane::Services::Accounts::detail {

inline AccountSdk::LoginResult Fail(AccountSdk::LoginErrorCode code, std::string description = {},
                                    std::exception_ptr error = nullptr,
                                    std::map<std::string, std::string> details = {}) {
  Core::Failure<AccountSdk::LoginErrorCode> failure;
  failure.Error = code;
  failure.Description = std::move(description);
  failure.Exception = std::move(error);
  failure.Details = std::move(details);
  return AccountSdk::LoginGenericResult::Err(std::move(failure));
}

// The answer of a road whose reply came after another sign-in or a sign-out: nothing of it was
// applied, no event was raised and no notice is shown. Cancelled, as a login given up is.
inline AccountSdk::LoginResult SignInEnded() { return UserAuthExtensions::SignInEnded(); }

}  // namespace Korvane::Services::Accounts::detail
