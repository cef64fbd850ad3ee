// The game backend's "App" area: the version check the launcher runs at boot. The launcher
// retries on its own; the client makes one attempt per call.
//
//   AppClient app("", shared_http_client);
//   CheckAppVersionReply reply = co_await app.CheckAppVersionAsync();
//   if (reply.NetPath) root = reply.NetPath->at("AndroidBundlePath");
#pragma once

#include <map>
#include <optional>
#include <string>

#include "game_api/client/game_api_client.h"
#include "platform/json/record.h"

namespace Korvane::Services::Emberwake {

struct CheckAppVersionReply {
  // "netPath": the asset download root under "AndroidBundlePath" and the server's app version
  // under "appVersion", among others. Absent or null leaves it empty.
  std::optional<std::map<std::string, std::string>> NetPath{};
};
GAME_RECORD(CheckAppVersionReply, NetPath);

class AppClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;

  // POST "/App/CheckAppVersion" without a request record.
  virtual Platform::Task<CheckAppVersionReply> CheckAppVersionAsync(Platform::CancellationToken ct = {});
};

}  // namespace Korvane::Services::Emberwake
