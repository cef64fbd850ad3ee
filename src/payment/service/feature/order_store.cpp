// The device's order store ("Orders": the orders this device made or claimed and the game has not
// confirmed yet) and the orders the game confirmed ("ConfirmedOrders"), which no later callback,
// claim or restore hands out again.
#include <algorithm>
#include <map>
#include <set>

#include "accounts/sdk/state/account_state_manager.h"
#include "payment/service/feature/payment.h"
#include "payment/service/feature/payment_internal.h"
#include "platform/base/log.h"
#include "platform/json/json.h"

namespace Korvane::Services::Accounts::Features {

using Korvane::Payment::V1::Order;
using Korvane::Payment::V1::OrderStatus;

namespace {

// How long a stored order and a confirmed order id are kept.
constexpr int64_t kKeptDays = 15;

// The list under tag; one that does not read is kept aside (detail::KeepAside) rather than
// overwritten by the next change, as it may hold paid orders, and reads as empty.
template <typename T>
std::vector<T> ReadList(Core::Libs::SdkCache& cache, const char* tag) {
  try {
    return cache.GetObject<std::vector<T>>(tag);
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), std::string("The stored list \"") + tag +
                                                           "\" does not read; kept aside");
    detail::KeepAside(cache, tag);
    return {};
  }
}

// Whether the stored order is done with on the service without a claim (expired, cancelled,
// refunded) and older than oldest: nothing of it is left to deliver. Any other status may still
// turn into a claim (the claim was sent, its answer lost), so such an order stays.
bool Ended(const Order& stored, OrderStatus status, int64_t oldest) {
  const bool final =
      status == OrderStatus::Expired || status == OrderStatus::Canceled || status == OrderStatus::Refunded;
  return final && stored.Created_at.UtcTicks() < oldest;
}

int64_t OldestKept() { return Platform::DateTime::Now().AddDays(-kKeptDays).UtcTicks(); }

}  // namespace

void detail::KeepAside(Core::Libs::SdkCache& cache, const std::string& tag) {
  const std::string text = cache.GetString(tag);
  std::string aside = tag + ".unreadable";
  for (int n = 2;; ++n) {
    const std::string kept = cache.GetString(aside, "");
    if (kept.empty()) {
      cache.SetString(aside, text);
      break;
    }
    // Kept already by a start that died before the delete below: never a second copy.
    if (kept == text) break;
    aside = tag + ".unreadable." + std::to_string(n);
  }
  cache.Delete(tag);
}

std::vector<Order> Payment::CachedOrders() const {
  return ReadList<Order>(StateManager()->Core().Cache(), CacheTag);
}

std::vector<ConfirmedOrder> Payment::ConfirmedOrders() const {
  return ReadList<ConfirmedOrder>(StateManager()->Core().Cache(), CacheTagConfirmed);
}

bool Payment::IsConfirmed(int64_t orderId) const {
  const auto confirmed = ConfirmedOrders();
  return std::any_of(confirmed.begin(), confirmed.end(), [&](const ConfirmedOrder& c) { return c.Id == orderId; });
}

std::optional<Order> Payment::HeldAsWaiting(int64_t orderId, const Sdk::SignIn& ticket) const {
  if (IsConfirmed(orderId)) return std::nullopt;
  for (const auto& order : CachedOrders())
    if (order.Id == orderId && order.Status != OrderStatus::Claimed && !detail::StoredForAnother(order, ticket.UserId()))
      return order;
  return std::nullopt;
}

void Payment::CountConfirmedAsReceived(std::vector<ClientOrder>& orders) const {
  std::set<int64_t> confirmed;
  for (const auto& order : ConfirmedOrders()) confirmed.insert(order.Id);
  for (auto& client : orders)
    if (confirmed.contains(client.Order.Id)) client.Received = true;
}

Order Payment::UpsertOrderInCache(const Order& order) {
  const auto signIn = Sdk::SignIn::Current();
  return StoreFor(order, signIn.LoggedIn() ? std::optional<int64_t>(signIn.UserId()) : std::nullopt);
}

Order Payment::StoreFor(const Order& order, std::optional<int64_t> user) {
  const std::string id = std::to_string(order.Id);
  Platform::Log::Info("UpsertOrderInCache: " + id);
  if (order.Currency.empty()) return order;
  // A confirmed order is done with: stored again, a restore would count it as not received.
  if (IsConfirmed(order.Id)) {
    Platform::Log::Info("UpsertOrderInCache: " + id + " was confirmed before; not stored again");
    return order;
  }
  auto orders = CachedOrders();
  Platform::Log::Info("originOrders count: " + std::to_string(orders.size()));
  Order stored = order;
  for (const auto& o : orders)
    if (o.Id == order.Id && !stored.Stored_for) stored.Stored_for = o.Stored_for;
  if (!stored.Stored_for) stored.Stored_for = user;
  std::erase_if(orders, [&](const Order& o) { return o.Id == order.Id; });
  orders.push_back(stored);
  StateManager()->Core().Cache().SaveObject(CacheTag, orders);
  Platform::Log::Info("UpsertOrderInCache.SaveObject: " + id);
  return order;
}

Payment::StoredEntry Payment::EntryOf(int64_t orderId) const {
  const auto orders = CachedOrders();
  for (size_t i = 0; i < orders.size(); ++i)
    if (orders[i].Id == orderId) return StoredEntry{{i, orders[i]}};
  return StoredEntry{};
}

void Payment::PutBack(int64_t orderId, const StoredEntry& before, const StoredEntry& written) {
  auto orders = CachedOrders();
  auto at = std::find_if(orders.begin(), orders.end(), [&](const Order& o) { return o.Id == orderId; });
  if (IsConfirmed(orderId)) {
    // Confirmed before or while the claim ran: back in the store, a restore would hand it out
    // again once its confirmation is forgotten.
    if (at == orders.end()) return;
    orders.erase(at);
  } else {
    // Gone or stored anew since the claim wrote it (a restore's claim, a confirmation): the
    // newer writer's word stands.
    const auto text = [](const Order& o) {
      return Platform::Json::Write(o, {.rules = Korvane::Payment::V1::kPayRecordRules});
    };
    if (!written || at == orders.end() || text(*at) != text(written->second)) return;
    orders.erase(at);
    if (before) orders.insert(orders.begin() + static_cast<ptrdiff_t>(std::min(before->first, orders.size())), before->second);
  }
  StateManager()->Core().Cache().SaveObject(CacheTag, orders);
}

void Payment::DropEndedOrders(const std::vector<Order>& listed) {
  std::map<int64_t, OrderStatus> status;
  for (const auto& order : listed) status[order.Id] = order.Status;
  const int64_t oldest = OldestKept();
  auto orders = CachedOrders();
  const size_t count = orders.size();
  std::erase_if(orders, [&](const Order& o) {
    auto it = status.find(o.Id);
    return Ended(o, it != status.end() ? it->second : o.Status, oldest);
  });
  if (orders.size() != count) StateManager()->Core().Cache().SaveObject(CacheTag, orders);
}

void Payment::ConfirmOrder(const Order& order) {
  if (order.Status != OrderStatus::Claimed) return;
  auto& cache = StateManager()->Core().Cache();
  const Platform::DateTime now = Platform::DateTime::Now();
  const int64_t oldest = OldestKept();
  // Remembered first: from here on nothing hands the order out again, whatever the order store
  // still says.
  auto confirmed = ConfirmedOrders();
  std::erase_if(confirmed, [&](const ConfirmedOrder& c) { return c.Id == order.Id || c.Confirmed_at.UtcTicks() < oldest; });
  confirmed.push_back(ConfirmedOrder{.Id = order.Id, .Confirmed_at = now});
  cache.SaveObject(CacheTagConfirmed, confirmed);
  // Any other order stays unless the service ended it: one claimed (or whose claim went
  // through unanswered) would count as received once dropped, and is handed out by a restore.
  auto orders = CachedOrders();
  std::erase_if(orders, [&](const Order& o) { return o.Id == order.Id || Ended(o, o.Status, oldest); });
  cache.SaveObject(CacheTag, orders);
}

}  // namespace Korvane::Services::Accounts::Features
