#include "accounts/sdk/account_sdk.h"

#include <utility>

namespace Korvane::Services::Accounts {

using Halvern::Config::UniversalSdkType;

AccountSdk::NativeClientException::NativeClientException(std::string errorCode, std::string reason)
    : Platform::Exception("The channel SDK failed: " + errorCode + " " + reason),
      error_code_(std::move(errorCode)),
      reason_(std::move(reason)) {}

AccountSdk::LoginOptions AccountSdk::GetDefaultLoginOptionsByLoginType(UniversalSdkType type) {
  LoginOptions options;
  options.Type = type;
  options.AutoRenew = type == UniversalSdkType::Phone || type == UniversalSdkType::Email ||
                      type == UniversalSdkType::Steam || type == UniversalSdkType::Guest;
  if (type == UniversalSdkType::Guest) options.DisableAutoLoginAfterAutoRenew = true;
  return options;
}

}  // namespace Korvane::Services::Accounts
