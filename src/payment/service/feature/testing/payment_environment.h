// The payment feature over real parts for tests: the sandbox's pay service on loopback, the
// account SDK with a signed-in player, the agent hub with one channel pay agent over the
// programmable fake Android side, and the feature made as the facade makes it. The channel
// tells the pay service of a payment as the real one does (server to server): when its agent
// reports a success, the sandbox marks the order paid with the channel's order id, unless the
// test turns that off. The feature's client is the account SDK's shared client, pointed at the
// sandbox: its requests carry the session of whoever is signed in.
//
//   PaymentEnvironment env;
//   auto answer = env.AwaitOne(env.payment->Purchase(env.GemSku(), 1));
//   EXPECT_EQ(env.delivered.Count(), 1u);
//   env.Restart();                          // a new process over the same files
//
// Main thread (the test's thread) only.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "accounts/sdk/testing/account_environment.h"
#include "payment/service/feature/payment.h"
#include "platform/android/fake_pay_channels.h"
#include "platform/rx/testing/test_recorder.h"
#include "sandbox_server.h"
#include "testing/event_recorder.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Features::Testing {

struct PaymentSetup {
  std::string agent = "HuaWeiPayAgent";
  std::string channel = "HuaWeiPay";  // the fake Android side's pay channel
  std::string pay_type = "HuaWei";    // the distro's pay type
  int universal_type = 32;            // the agent's universal SDK type
  // A JSON array of the build's pay agent entries, in place of the one agent above.
  std::string pay_agent_configs{};
  bool disable_loading_screen = true;
  Platform::Testing::TestEngineOptions engine{};
  // Registers agent classes of the test's own at each start, after the build's: one registered
  // under a build agent's name stands in for it.
  std::function<void()> register_agents{};
};

// The programmable agent of scripted_pay_agent.h, as a store channel (filtered restores).
inline const PaymentSetup kScriptedSetup{
    .agent = "SteamPayAgent", .channel = "HuaWeiPay", .pay_type = "GooglePlay", .universal_type = 16};

class PaymentEnvironment {
 public:
  explicit PaymentEnvironment(PaymentSetup setup = {});
  ~PaymentEnvironment();

  // A new process over the same files and the same pay service: account SDK, hub and feature
  // made anew, the player signed in again. What the released feature still had running (a
  // purchase waiting for its channel) ends first, as at the old process's exit.
  void Restart();
  // Restart after the process was killed in the middle of a purchase. A real kill takes the
  // purchase along; here it stays suspended for good on a wait the restart dropped, so the leak
  // check at the test binary's exit is off from now on.
  void Crash();

  // The player signed in at the start of each process, and the session token of that sign-in.
  static constexpr int64_t kPlayer = Sandbox::PayStore::kPlayerId;
  static constexpr const char* kToken = "session-token";
  // A login of userId with token, as a sign-in of the account SDK records it (no event).
  void SignInAs(int64_t userId, const std::string& token);

  // RestoreOrders as the game runs it: every claimed order not yet received is given and
  // confirmed (HandOut).
  Payment::RestoreAnswer RestoreAndDeliver();
  // What the game does with a restore's answer: every claimed order not yet received is given
  // and confirmed.
  void HandOut(const Payment::RestoreAnswer& answer);
  // The game gives order to the player signed in now: recorded in delivered.
  void Give(const Korvane::Payment::V1::Order& order);
  // How often the game was given orderId, over every process of the test; to userId.
  size_t Deliveries(int64_t orderId) const;
  size_t Deliveries(int64_t orderId, int64_t userId) const;

  Platform::Android::FakePayChannel Channel() const;
  Sandbox::PayStore& Pay() const { return sandbox.State().pay; }
  // The sandbox's first SKU (60 gems).
  Platform::Guid GemSku() const;
  // The calls of method on the channel's twin.
  std::vector<Platform::Android::FakeCall> TwinCalls(const std::string& method) const;

  // Subscribes and runs frames until the stream ended; its values and error.
  template <typename T>
  std::shared_ptr<Platform::Rx::Testing::Recorder<T>> Run(const Platform::Rx::Observable<T>& stream,
                                                          Platform::Testing::RunLimit limit = {}) {
    auto recorder = std::make_shared<Platform::Rx::Testing::Recorder<T>>();
    subscriptions_.push_back(stream.Subscribe(recorder->Observe()));
    engine.RunUntil([&] { return recorder->Ended(); }, limit);
    return recorder;
  }
  template <typename T>
  T AwaitOne(const Platform::Rx::Observable<T>& stream) {
    return Accounts::Testing::AwaitOne(engine, stream);
  }

  Platform::Testing::TestEngine engine;
  Platform::Testing::LogCapture log;
  mutable Sandbox::SandboxServer sandbox{{}};
  std::shared_ptr<Platform::Http::HttpClient> http;
  std::unique_ptr<Accounts::Testing::AccountEnvironment> account;
  std::shared_ptr<Payment> payment;
  // Every order the game was given (OnPurchaseResolved, which also confirms it, and
  // RestoreAndDeliver), oldest first; through Give.
  Platform::Testing::EventRecorder<Korvane::Payment::V1::Order> delivered;
  // Whether the channel tells the pay service of the payments it takes.
  bool notify_service = true;

 private:
  void Start();
  void ReleaseFeature();
  void StartAgain();

  PaymentSetup setup_;
  // The user signed in at each delivery (0: nobody), beside delivered.
  std::vector<int64_t> given_to_;
  Platform::Subscription on_pay_;
  std::vector<Platform::Rx::Disposable> subscriptions_;
};

}  // namespace Korvane::Services::Accounts::Features::Testing
