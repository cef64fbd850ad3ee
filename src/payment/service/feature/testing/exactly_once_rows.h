// The steps the exactly-once tables play their races with, over a PaymentEnvironment: a purchase
// left waiting for its channel, the channel's late success, a pre-pay that names a paid order,
// a claim whose answer is lost before the process is killed, a restore as the game runs it, and
// the close every row ends with (restore, restart, restore).
//
//   PlayRows({{"a restore meets a waiting purchase", {}, [](PaymentEnvironment& env) {
//                auto p = StartWaiting(env);
//                env.Pay().MarkPaid(p.id, "T-P");
//                ChannelReportsSuccess(env, p.id);
//                return Deliveries{{p.id, 1}};
//              }}});
//
// Main thread (the test's thread) only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "payment/service/feature/testing/payment_environment.h"
#include "sandbox_server.h"

namespace Korvane::Services::Accounts::Features::Testing {

inline constexpr const char* kClaim = "/v1/Pay/Claim";
inline constexpr const char* kQueryOrder = "/v1/Pay/QueryOrder";
inline constexpr const char* kListOrder = "/v1/Pay/ListOrder";

// A stream subscribed to and left running: what it yields, until the subscription goes.
template <typename T>
struct Running {
  std::shared_ptr<Platform::Rx::Testing::Recorder<T>> recorder = std::make_shared<Platform::Rx::Testing::Recorder<T>>();
  Platform::Rx::Disposable subscription;
  // Runs frames until the stream ended; its one value.
  T Await(PaymentEnvironment& env) const {
    EXPECT_TRUE(env.engine.RunUntil([&] { return recorder->Ended(); }));
    auto values = recorder->Values();
    EXPECT_EQ(values.size(), 1u);
    return values.empty() ? T{} : values.front();
  }
};
template <typename T>
Running<T> Subscribed(const Platform::Rx::Observable<T>& stream) {
  Running<T> running;
  running.subscription = stream.Subscribe(running.recorder->Observe());
  return running;
}

// A purchase that reached the channel, which keeps quiet about it for now.
struct Waiting {
  std::shared_ptr<Platform::Rx::Testing::Recorder<PurchaseAnswer>> answer =
      std::make_shared<Platform::Rx::Testing::Recorder<PurchaseAnswer>>();
  Platform::Rx::Disposable subscription;
  int64_t id = 0;
};
Waiting StartWaiting(PaymentEnvironment& env);

// A purchase left waiting for its channel when the process is killed; its order id.
int64_t KilledWhileWaiting(PaymentEnvironment& env);

// The channel reports a payment of order id, as it does for a purchase it finished.
void ChannelReportsSuccess(PaymentEnvironment& env, int64_t id);

// The channel takes the waiting purchase's payment and tells the service; the purchase ends with
// its own order.
void PaysAndEnds(PaymentEnvironment& env, const Waiting& waiting);

std::optional<Korvane::Payment::V1::Order> Stored(PaymentEnvironment& env, int64_t id);
std::string StoreText(PaymentEnvironment& env);

// The next purchase's pre-pay step says the channel was paid for order id already, naming it
// by its id followed by suffix.
void NamedPaid(int64_t id, const std::string& suffix = "");
// An order paid through the channel before the purchase, which the pre-pay step names.
Sandbox::SandboxOrder PaidBeforehand(PaymentEnvironment& env, const std::string& suffix = "");

void LaterByDays(PaymentEnvironment& env, int days);

// A purchase's claim carried out on the service, its answer lost, and the process killed before
// the claim tried again: the device still stores the order (the purchase's own, or the one its
// pre-pay named) unclaimed. Answers its id.
int64_t ClaimedUnseenThenKilled(PaymentEnvironment& env);

// A restore as the game runs it, up to giving the items: the order claimed and not received
// is given; its confirmation is left to the caller.
std::optional<Korvane::Payment::V1::Order> RestoreGives(PaymentEnvironment& env, int64_t id);

// Runs frames until the sandbox holds an answer of route (carried out, not sent yet).
bool UntilHeld(PaymentEnvironment& env, const std::string& route, size_t count = 1);

// How often the game is to be given an order in all, and to whom.
struct Expected {
  Expected(size_t times = 0, int64_t player = PaymentEnvironment::kPlayer) : times(times), player(player) {}
  size_t times;
  int64_t player;
};
using Deliveries = std::map<int64_t, Expected>;

struct Row {
  const char* name;
  PaymentSetup setup;
  // Plays the race; answers what the game is to be given in all.
  std::function<Deliveries(PaymentEnvironment&)> play;
};

// Each row in an environment of its own, then what every row ends with: the first player signed
// in again (when he is not), a restore, a new process, a restore, each giving what it hands out.
// The game is given each order of the row's answer as often as it says and to that player, and
// nothing else.
void PlayRows(const std::vector<Row>& rows);

}  // namespace Korvane::Services::Accounts::Features::Testing
