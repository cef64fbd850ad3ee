// The real-name client: holds the signed-in player's verified identity for the session and the
// identity-check client through which the real-name and anti-addiction rules talk to the
// service. The anti-addiction policies read the identity (age, user id) and move the
// identity-check client between gateways.
//
//   auto realName = std::make_shared<RealNameClient>(http, gateway);
//   realName->SetRunTimeRealNameInfo(info);
//   if (auto info = realName->GetCurrentRealNameInfo()) ...
//
// The identity carries a name and an identity number: it is never logged.
// Thread: the main thread.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/http/http_client.h"
#include "real_name/idcheck/idcheck_client.h"
#include "real_name/real_name_info.h"

namespace Korvane::RealName::Adapter {
class LoginAdapter;
}

namespace Korvane::RealName::Client {

class RealNameClient : public std::enable_shared_from_this<RealNameClient> {
 public:
  // Builds the identity-check client on baseUrl over httpClient.
  RealNameClient(std::shared_ptr<Platform::Http::HttpClient> httpClient, std::optional<std::string> baseUrl);
  // For callers (tests) that bring their own identity-check client.
  RealNameClient(std::shared_ptr<Platform::Http::HttpClient> httpClient,
                 std::shared_ptr<Idcheck::V1::IdcheckClient> client);
  ~RealNameClient();

  // The identity-check client; its base URL is rewritten by the policies' gateway switch.
  std::shared_ptr<Idcheck::V1::IdcheckClient> Client;
  // Drops the identity and pauses the anti-addiction poller on logout; unsubscribes when the
  // client goes.
  std::unique_ptr<Adapter::LoginAdapter> LoginAdapter;

  const std::shared_ptr<Platform::Http::HttpClient>& HttpClient() const { return _httpClient; }

  std::optional<Model::RealNameInfo> GetCurrentRealNameInfo() const { return _currentRealNameInfo; }
  void SetRunTimeRealNameInfo(Model::RealNameInfo info);
  void ClearRunTimeRealNameInfo();
  // An identity is held, whatever its content.
  bool IsVerified() const { return _currentRealNameInfo.has_value(); }

 private:
  std::shared_ptr<Platform::Http::HttpClient> _httpClient;
  std::optional<Model::RealNameInfo> _currentRealNameInfo;
};

}  // namespace Korvane::RealName::Client
