#include "accounts/sdk/state/apis_client.h"

namespace Korvane::Services::Accounts::Sdk {

APIsClient::APIsClient(Core::KorvaneServiceCore& core) : core_(core) {
  auto http = core.Client().Client().AsHttpClient();
  const std::string base_url = http->BaseAddress();
  user_auth_ = std::make_shared<UserAuthService::UserAuthClient>(base_url, http);
  user_profile_ = std::make_shared<UserAuthService::UserProfileClient>(base_url, http);
}

}  // namespace Korvane::Services::Accounts::Sdk
