// Connects a real-name client to the account SDK's logout: a successful logout pauses the
// anti-addiction poller and drops the client's current identity, so no report, heartbeat or
// check runs for a player who is gone until the next anti-addiction check.
//
// Made by the real-name client's constructor and owned by it; it unsubscribes when destroyed.
// The handling runs on the main thread (posted there when the logout is raised elsewhere).
#pragma once

#include "accounts/sdk/state/account_results.h"

namespace Korvane::RealName::Client {
class RealNameClient;
}

namespace Korvane::RealName::Adapter {

class LoginAdapter {
 public:
  explicit LoginAdapter(Client::RealNameClient* realNameClient);
  ~LoginAdapter();
  LoginAdapter(const LoginAdapter&) = delete;
  LoginAdapter& operator=(const LoginAdapter&) = delete;

  // Subscribes both handlers, each after removing its earlier subscription, so a second call
  // does not subscribe twice.
  void RegistCallback();

  void SdkEventsOnLogoutAction(bool isSuccess);
  void SdkEventsOnLoginResultForRealName(const Services::Accounts::Sdk::AccountEventResult& result);

  Client::RealNameClient* RealNameClient;
};

}  // namespace Korvane::RealName::Adapter
