/*
 * Keeps the stored list of claimed orders by reading it whole, changing it and saving it back.
 * Record decides whether delivery goes on and stores the order before its payload is parsed;
 * Forget runs later, from the game's done callback. Each save replaces the whole list, so the two
 * must not overlap.
 */
#include "payment/service/feature/prop.h"

#include <vector>

#include "accounts/sdk/state/account_state_manager.h"
#include "platform/base/log.h"

namespace Korvane::Services::Accounts::Features {

using Korvane::Payment::V1::Order;
using Korvane::Payment::V1::OrderStatus;

// Throwing here lets Record use StateManager without a check.
Prop::Prop() : StateManager(Sdk::AccountStateManager::Instance()) {
  if (!StateManager) throw Platform::InvalidOperationException("The account SDK is not started.");
}

bool Prop::Record(const Order& order) {
  const std::string id = std::to_string(order.Id);
  if (order.Status != OrderStatus::Claimed) {
    auto name = Platform::Json::EnumName(order.Status);
    Platform::Log::Info("Receive: " + id + " " + (name ? std::string(*name) : std::to_string(static_cast<int32_t>(order.Status))));
    return false;
  }
  auto& cache = StateManager->Core().Cache();
  Platform::Log::Info("UpsertOrderInCache: " + id);
  auto orders = cache.GetObject<std::vector<Order>>(CacheTag);
  Platform::Log::Info("UpsertOrderInCache.GetOriginOrders: " + id);
  orders.push_back(order);
  cache.SaveObject(CacheTag, orders);
  Platform::Log::Info("UpsertOrderInCache.SaveObject: " + id);
  return true;
}

void Prop::Forget(const std::weak_ptr<Sdk::AccountStateManager>& weak, int64_t id) {
  auto manager = weak.lock();
  // The game may call done after the account manager is gone; the record then stays stored.
  if (!manager) return;
  auto& cache = manager->Core().Cache();
  auto orders = cache.GetObject<std::vector<Order>>(CacheTag);
  std::erase_if(orders, [id](const Order& o) { return o.Id == id; });
  cache.SaveObject(CacheTag, orders);
}

}  // namespace Korvane::Services::Accounts::Features
