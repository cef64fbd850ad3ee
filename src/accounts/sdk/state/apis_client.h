// The two account-service clients of the account SDK, built once on the one shared HTTP client
// with its base address as their base URL, so they carry its default headers (the signed-in
// session's bearer token among them).
#pragma once

#include <memory>

#include "accounts/clients/user_auth_client.h"
#include "accounts/clients/user_profile_client.h"
#include "service_core/korvane_service_core.h"

namespace Korvane::Services::Accounts::Sdk {

class APIsClient {
 public:
  // core must outlive the clients' owner. Raises what taking the shared client raises (its
  // transport not made).
  explicit APIsClient(Core::KorvaneServiceCore& core);

  const std::shared_ptr<UserAuthService::UserAuthClient>& UserAuth() const { return user_auth_; }
  const std::shared_ptr<UserAuthService::UserProfileClient>& UserProfile() const { return user_profile_; }
  // The core's SDK HTTP client.
  const Core::KorvaneSdkHttpClient& Client() const { return core_.Client(); }

 private:
  Core::KorvaneServiceCore& core_;
  std::shared_ptr<UserAuthService::UserAuthClient> user_auth_;
  std::shared_ptr<UserAuthService::UserProfileClient> user_profile_;
};

}  // namespace Korvane::Services::Accounts::Sdk
