// The game's delivery component for claimed orders: hands an order's payload to the game's
// transaction and keeps a record of the order until the game says it is done. The game makes one
// when it wants it, on the main thread, while an account is signed in.
//
//   Prop prop;
//   prop.Receive<GemPack>(order, [](const GemPack& pack, std::function<void()> done) {
//     grant(pack);
//     done();                                   // the record of the order goes
//   });
//
// Only Claimed orders are delivered (others are logged). The record lives under the account
// cache's empty tag ("#<gameId>") as a JSON array of orders; receiving an order twice records it
// twice, done removes every entry of its id. A payload that does not read as T throws at the
// call, the order staying recorded.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "payment/service/pay_records.h"
#include "platform/json/json.h"

namespace Korvane::Services::Accounts::Sdk {
class AccountStateManager;
}

namespace Korvane::Services::Accounts::Features {

class Prop {
 public:
  static constexpr const char* CacheTag = "";

  Prop();

  template <typename T>
  void Receive(const Korvane::Payment::V1::Order& order,
               const std::function<void(const T& payload, std::function<void()> done)>& transaction) {
    if (!Record(order)) return;
    T payload = Platform::Json::Parse<T>(order.Payload.value_or(""));
    std::weak_ptr<Sdk::AccountStateManager> manager = StateManager;
    const int64_t id = order.Id;
    transaction(payload, [manager, id] { Forget(manager, id); });
  }

  std::shared_ptr<Sdk::AccountStateManager> StateManager;

 private:
  // False (logged) for an order that is not Claimed.
  bool Record(const Korvane::Payment::V1::Order& order);
  static void Forget(const std::weak_ptr<Sdk::AccountStateManager>& manager, int64_t id);
};

}  // namespace Korvane::Services::Accounts::Features
