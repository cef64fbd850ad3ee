// The account service's answer to a route, held back until the test lets it go: the request
// has reached the service, and its whole answer waits while the test signs out or signs
// somebody else in.
//
//   HeldAnswer held(env.Service(), "/UserProfile/GetUserProfile", {.body = profile});
//   auto answer = sdk->GetUserProfile(AccountSdk::GetUserProfileMode::Remote);
//   ASSERT_TRUE(engine.RunUntil([&] { return held.Reached(); }));
//   ... sign out ...
//   held.Release();
//
// It stands for every call of the route (one after the release passes at once) until the
// route is scripted again. The server's thread keeps what it waits on, so the holder may go
// first; an answer never released goes out after 20 s.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "testing/gate.h"
#include "testing/scripted_server.h"

namespace Korvane::Services::Accounts::Testing {

class HeldAnswer {
 public:
  HeldAnswer(Platform::Testing::ScriptedServer& service, const std::string& route, Platform::Testing::HttpReply reply) {
    service.Handle("POST", route, [gate = gate_, reply = std::move(reply)](const Platform::Testing::RecordedRequest&) {
      gate->Pass();
      return reply;
    });
  }

  // Whether a request of the route has arrived and waits for its answer; does not wait.
  bool Reached() { return gate_->WaitReached(std::chrono::milliseconds(0)); }
  void Release() { gate_->Open(); }

 private:
  std::shared_ptr<Platform::Testing::Gate> gate_ = std::make_shared<Platform::Testing::Gate>();
};

}  // namespace Korvane::Services::Accounts::Testing
