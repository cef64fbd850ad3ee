// Finding again what a purchase left behind: the pay service's orders with the paid ones
// claimed, the channel's own history, the store patch and the filter of foreign purchases.
#include <algorithm>
#include <set>

#include "accounts/sdk/state/account_state_manager.h"
#include "agent_hub/config/agent_config.h"
#include "agent_hub/log/log_utils.h"
#include "payment/service/feature/payment.h"
#include "payment/service/feature/payment_internal.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/error_response.h"
#include "service_core/sdk_cache.h"

namespace Korvane::Services::Accounts::Features {

using Core::Errors::ApiException;
using Core::Errors::ErrorResponse;
using Halvern::Config::UniversalSdkType;
using Korvane::Payment::V1::ListOrderRequest;
using Korvane::Payment::V1::OrderStatus;
using Order = Korvane::Payment::V1::Order;

namespace {

constexpr std::chrono::seconds kHistoryTimeLimit{40};

void SortNewestFirst(std::vector<Payment::ClientOrder>& orders) {
  std::stable_sort(orders.begin(), orders.end(), [](const auto& a, const auto& b) {
    return a.Order.Created_at.UtcTicks() > b.Order.Created_at.UtcTicks();
  });
}

// The bound list. One that does not read is kept aside first (detail::KeepAside), as the order
// store keeps its own, and reads as empty. nullopt when it could not be kept aside: it must then
// not be saved over.
std::optional<std::vector<std::string>> ReadBoundList(Core::Libs::SdkCache& cache, const std::string& tag) {
  try {
    return cache.GetObject<std::vector<std::string>>(tag);
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "The bound channel-order list does not read; kept aside");
  }
  try {
    detail::KeepAside(cache, tag);
    return std::vector<std::string>{};
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "The bound channel-order list could not be kept aside; not saved");
    return std::nullopt;
  }
}

}  // namespace

Platform::Rx::Observable<Payment::ListOrderAnswer> Payment::ListOrder() {
  std::weak_ptr<Payment> weak = weak_from_this();
  return Platform::Rx::FromAsync([weak] {
    auto self = weak.lock();
    if (!self) throw Platform::ObjectDisposedException("Payment");
    return self->RunListOrder(Sdk::SignIn::Current());
  });
}

Platform::Task<Payment::ListOrderAnswer> Payment::RunListOrder(Sdk::SignIn ticket) {
  auto self = shared_from_this();
  const auto ended = [] { return Err<std::vector<ClientOrder>>(ListOrderErrorKind::UnknownError, {}, detail::kSignInEnded); };
  try {
    Platform::Log::Info("RestoreOrder ListOrder  orderIdsInCache: " + std::to_string(CachedOrders().size()));
    auto listing = Client->ListOrderAsync(ListOrderRequest{});
    auto reply = co_await listing;
    ThrowIfGone();
    // Another player's orders, or nobody's: nothing of them is claimed, stored or handed out.
    if (!ticket.Holds("the order list")) co_return ended();
    std::vector<Platform::Task<ClaimOrderAnswer>> claims;
    std::vector<size_t> claimed_at;
    for (size_t i = 0; i < reply.Orders.size(); ++i) {
      if (reply.Orders[i].Status != OrderStatus::Paid) continue;
      claims.push_back(RunClaim(reply.Orders[i], "", ticket));
      claimed_at.push_back(i);
    }
    auto all = Platform::WhenAll(std::move(claims));
    auto answers = co_await all;
    ThrowIfGone();
    if (!ticket.Holds("the order list's claims")) co_return ended();
    std::map<size_t, Order> claimed;
    for (size_t k = 0; k < answers.size(); ++k) {
      if (!answers[k]->IsOk()) continue;
      claimed[claimed_at[k]] = UpsertOrderInCache(answers[k]->Data());
    }
    std::map<int64_t, OrderStatus> stored;
    for (const auto& order : CachedOrders()) stored[order.Id] = order.Status;
    // Claimed on the service while this device still stores it unclaimed (the claim's answer was
    // lost): handed out now, so stored as claimed, and nothing waits for it any more. The store
    // keeps the same ids.
    for (const auto& listed : reply.Orders) {
      auto it = stored.find(listed.Id);
      if (listed.Status == OrderStatus::Claimed && it != stored.end() && it->second != OrderStatus::Claimed)
        UpsertOrderInCache(listed);
    }
    // Received: confirmed here by now (also one claimed just now, which the game may have had
    // from a purchase meanwhile), or claimed and not waiting in this device's store.
    std::vector<ClientOrder> result;
    for (size_t i = 0; i < reply.Orders.size(); ++i) {
      const Order& listed = reply.Orders[i];
      auto it = claimed.find(i);
      result.push_back(ClientOrder{.Order = it != claimed.end() ? it->second : listed,
                                   .Received = listed.Status == OrderStatus::Claimed && !stored.contains(listed.Id)});
    }
    CountConfirmedAsReceived(result);
    // The service's word on each order: what it ended without a claim leaves the store.
    DropEndedOrders(reply.Orders);
    co_return Ok<std::vector<ClientOrder>, ListOrderErrorKind>(std::move(result));
  } catch (...) {
    co_return Err<std::vector<ClientOrder>>(ListOrderErrorKind::UnknownError, std::current_exception());
  }
}

Platform::Task<std::vector<Payment::LegacyOrder>> Payment::ChannelHistory(Sdk::SignIn ticket) {
  auto self = shared_from_this();
  const int64_t userId = ticket.UserId();
  if (auto it = State.LegacyOrdersCache.find(userId); it != State.LegacyOrdersCache.end()) co_return it->second;
  std::optional<std::vector<ParamPay>> answer;
  try {
    auto hub = _adaptor.AgentHub();
    auto agent = hub ? hub->Pay() : nullptr;
    if (!agent) throw Platform::InvalidOperationException("PayAgent not found");
    // Tasks are made outside the co_await: temporaries inside one are not safe with this compiler.
    auto query = agent->callGetHistoryOrders(std::to_string(userId));
    auto bounded = detail::WithinTimeLimit(query, std::chrono::duration_cast<std::chrono::milliseconds>(kHistoryTimeLimit));
    answer = co_await bounded;
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "callGetHistoryOrders");
    co_return std::vector<LegacyOrder>{};
  }
  if (!answer) {
    detail::AgentLog("获取原生订单信息超时！");
    co_return std::vector<LegacyOrder>{};
  }
  // Not cached for a sign-in that has ended: its restore fails, and the next one asks again.
  if (!ticket.Holds("the channel history")) co_return std::vector<LegacyOrder>{};
  detail::AgentLog(Platform::Text::FormatIndexed("获取原生订单信息成功！数量：{0}", {std::to_string(answer->size())}));
  std::vector<LegacyOrder> history;
  for (const auto& pay : *answer) history.push_back(LegacyOrder::From(pay));
  // A restore running beside this one may have stored the user's history first; this one still
  // goes on with what it fetched.
  State.LegacyOrdersCache.try_emplace(userId, history);
  co_return history;
}

Platform::Rx::Observable<Payment::RestoreAnswer> Payment::RestoreOrders() {
  auto manager = StateManager();
  if (!manager->State() || manager->State()->Status != Sdk::LoginStatus::LoggedIn)
    throw Platform::InvalidOperationException("Nobody is signed in: there are no orders to restore.");
  const auto ticket = Sdk::SignIn::Current();
  std::weak_ptr<Payment> weak = weak_from_this();
  return Platform::Rx::FromAsync([weak, ticket] {
    auto self = weak.lock();
    if (!self) throw Platform::ObjectDisposedException("Payment");
    return self->RunRestore(ticket);
  });
}

Platform::Task<Payment::RestoreAnswer> Payment::RunRestore(Sdk::SignIn ticket) {
  auto self = shared_from_this();
  const auto ended = [] { return Err<RestoreOrdersResult>(ListOrderErrorKind::UnknownError, {}, detail::kSignInEnded); };
  auto listing = RunListOrder(ticket);
  auto history = ChannelHistory(ticket);
  auto listed = co_await listing;
  auto legacy = co_await history;
  ThrowIfGone();
  if (!listed->IsOk()) {
    const auto& failure = listed->Error();
    co_return Err<RestoreOrdersResult>(failure.Error, failure.Exception, failure.Description, failure.Details);
  }
  if (!ticket.Holds("the restore")) co_return ended();
  std::vector<ClientOrder> clientOrders = listed->Data();
  SortNewestFirst(clientOrders);
  std::stable_sort(legacy.begin(), legacy.end(), [](const auto& a, const auto& b) { return a.OrderId > b.OrderId; });
  std::vector<LegacyOrder> withToken;
  for (const auto& order : legacy)
    if (!order.PurchaseToken.empty()) withToken.push_back(order);
  Platform::Log::Info(Platform::Text::FormatIndexed("ordersWithPurchaseToken.Count: {0}", {std::to_string(withToken.size())}));
  if (withToken.empty()) {
    detail::AgentLog(Platform::Text::FormatIndexed("未过滤 LegacyOrders count: {0}", {std::to_string(legacy.size())}));
  } else {
    std::vector<Order> orders;
    for (const auto& c : clientOrders) orders.push_back(c.Order);
    auto patch = IAPOrdersPatch(withToken, orders);
    auto restored = co_await patch;
    ThrowIfGone();
    if (!ticket.Holds("the restore's store patch")) co_return ended();
    Platform::Log::Info(Platform::Text::FormatIndexed("restoredIAPOrders count: {0}", {std::to_string(restored.size())}));
    if (!restored.empty()) {
      std::erase_if(clientOrders, [&](const ClientOrder& c) {
        return std::any_of(restored.begin(), restored.end(), [&](const Order& o) { return o.Id == c.Order.Id; });
      });
      for (const auto& order : restored) clientOrders.push_back(ClientOrder{.Order = order, .Received = false});
    }
  }
  auto [filteredOrders, filteredLegacy] = FilterOrders(std::move(clientOrders), legacy);
  Platform::Log::Info(Platform::Text::FormatIndexed("LegacyOrders count: {0}", {std::to_string(filteredLegacy.size())}));
  // The channel history or the patch may have taken a while: an order a purchase delivered and
  // the game confirmed meanwhile is not handed out again.
  CountConfirmedAsReceived(filteredOrders);
  co_return Ok<RestoreOrdersResult, ListOrderErrorKind>(
      RestoreOrdersResult{.Orders = std::move(filteredOrders), .LegacyOrders = std::move(filteredLegacy)});
}

Platform::Task<std::vector<Order>> Payment::IAPOrdersPatch(std::vector<LegacyOrder> nativeOrders,
                                                           std::vector<Order> orders) {
  auto self = shared_from_this();
  Halvern::LogUtils::ShowLog("RestoreOrders: IAPOrdersPatch.BatchClaimOrders");
  auto agent = GetPayAgent();
  // Confirm.
  std::vector<PayAgent::CacheOrderInfo> keyChain;
  for (const auto& n : nativeOrders) {
    if (n.OrderId.empty()) Platform::Log::Info("old order ! native order id :" + n.ThirdPartyOrderId);
    auto found = std::find_if(orders.begin(), orders.end(), [&](const Order& o) { return std::to_string(o.Id) == n.OrderId; });
    if (found != orders.end()) {
      if (found->Status == OrderStatus::Claimed) {
        Platform::Log::Info("tolvar order status is claimed, need to confirm");
        agent->callConfirmPaySuccess(n.ThirdPartyOrderId);
      }
    } else if (!n.OrderId.empty()) {
      keyChain.push_back(PayAgent::CacheOrderInfo{n.ProductId, n.ThirdPartyOrderId, n.PurchaseToken, n.OrderId,
                                                  n.Created_at, n.Extra});
    } else {
      Platform::Log::Info(" native order can not link korvane  :" + n.OrderId);
    }
  }
  // Paid for orders this account does not have: kept first and only then closed with the
  // channel, whose history then no longer holds them. A keep that fails ends the restore before
  // any of them is closed; a kill in between leaves them open, offered to the next restore. The
  // close keeps what was kept, for the account that owns the order.
  if (!keyChain.empty()) {
    agent->callSaveOrder2KeyChain(keyChain);
    for (const auto& kept : keyChain) {
      Platform::Log::Warning("Confirming a channel purchase of an order this account lacks, order id: " + kept.OrderId);
      agent->callConfirmKeptPurchase(kept.ThirdPartyOrderId);
    }
  }
  // Consume.
  std::set<std::string> consumed;
  for (const auto& o : orders) {
    if (!o.Third_party_order_id) continue;
    auto found = std::find_if(nativeOrders.begin(), nativeOrders.end(),
                              [&](const LegacyOrder& n) { return n.ThirdPartyOrderId == *o.Third_party_order_id; });
    if (found != nativeOrders.end() && o.Status == OrderStatus::Claimed) {
      agent->callConsumeChannelOrder(found->ThirdPartyOrderId);
      consumed.insert(found->ThirdPartyOrderId);
    }
  }
  std::erase_if(nativeOrders, [&](const LegacyOrder& n) {
    if (!consumed.contains(n.ThirdPartyOrderId)) return false;
    Platform::Log::Info("Remove Old Order" + n.ThirdPartyOrderId);
    return true;
  });
  // Claim the placed orders the store shows as bought.
  std::vector<std::pair<Order, std::string>> pairs;
  for (const auto& o : orders) {
    if (o.Status != OrderStatus::Placed) continue;
    auto found = std::find_if(nativeOrders.begin(), nativeOrders.end(), [&](const LegacyOrder& n) {
      return n.OrderId == std::to_string(o.Id) && !n.PurchaseToken.empty();
    });
    if (found != nativeOrders.end()) pairs.emplace_back(o, found->Extra);
  }
  auto batch = BatchClaimOrders(std::move(pairs));
  co_return co_await batch;
}

Platform::Task<std::vector<Order>> Payment::BatchClaimOrders(std::vector<std::pair<Order, std::string>> pairs) {
  auto self = shared_from_this();
  // The store patch runs here straight from its restore's check of the sign-in, without waiting:
  // the sign-in now is the restore's.
  const auto ticket = Sdk::SignIn::Current();
  std::vector<Platform::Task<ClaimOrderAnswer>> claims;
  for (const auto& [order, extra] : pairs) claims.push_back(RunClaim(order, extra, ticket));
  auto all = Platform::WhenAll(std::move(claims));
  auto answers = co_await all;
  ThrowIfGone();
  if (!ticket.Holds("the store patch's claims")) co_return std::vector<Order>{};
  std::vector<Order> claimed;
  for (const auto& answer : answers)
    if (answer->IsOk()) claimed.push_back(UpsertOrderInCache(answer->Data()));
  co_return claimed;
}

std::pair<std::vector<Payment::ClientOrder>, std::vector<Payment::LegacyOrder>> Payment::FilterOrders(
    std::vector<ClientOrder> clientOrders, std::vector<LegacyOrder> legacyOrders) {
  SortNewestFirst(clientOrders);
  const auto* config = GetPayAgent()->Configuration();
  const UniversalSdkType type = config ? config->universalType : UniversalSdkType::Unknown;
  const bool filtered = type == UniversalSdkType::Apple || type == UniversalSdkType::ShangYou ||
                        type == UniversalSdkType::GooglePlay || type == UniversalSdkType::GlobalAggregation ||
                        type == UniversalSdkType::XiaoMiGlobal;
  if (!filtered) return {std::move(clientOrders), std::move(legacyOrders)};
  std::set<std::string> K;
  for (const auto& c : clientOrders)
    if (c.Order.Third_party_order_id) K.insert(*c.Order.Third_party_order_id);
  std::vector<LegacyOrder> kept;
  for (const auto& n : legacyOrders) {
    if (K.contains(n.ThirdPartyOrderId)) continue;
    if (!n.OrderId.empty()) {
      Halvern::LogUtils::ShowLog("非该Korvane账号下的新订单，已将其过滤 orderid: " + n.OrderId);
      continue;
    }
    kept.push_back(n);
  }
  if (type == UniversalSdkType::Apple || type == UniversalSdkType::GooglePlay ||
      type == UniversalSdkType::GlobalAggregation) {
    Platform::Log::Info("Filter Bind Legacy Orders Start");
    auto& cache = StateManager()->Core().Cache();
    const auto stored = ReadBoundList(cache, CacheTagLegacy);
    std::vector<std::string> bound = stored.value_or(std::vector<std::string>{});
    for (const auto& n : legacyOrders) {
      if (n.OrderId.empty() && K.contains(n.ThirdPartyOrderId) &&
          std::find(bound.begin(), bound.end(), n.ThirdPartyOrderId) == bound.end()) {
        Platform::Log::Info("Find A Bind Order Need To Cache, ThirdPartyOrderId: " + n.ThirdPartyOrderId);
        bound.push_back(n.ThirdPartyOrderId);
      }
    }
    if (stored) cache.SaveObject(CacheTagLegacy, bound);
    std::erase_if(kept, [&](const LegacyOrder& n) {
      if (std::find(bound.begin(), bound.end(), n.ThirdPartyOrderId) == bound.end()) return false;
      Platform::Log::Info("Find A Already Bind Order, ThirdPartyOrderId: " + n.ThirdPartyOrderId + " Filed");
      return true;
    });
  }
  return {std::move(clientOrders), std::move(kept)};
}

Platform::Rx::Observable<ListUnclaimedAnswer> Payment::ListUnclaimedOrder() {
  std::weak_ptr<Payment> weak = weak_from_this();
  return Platform::Rx::FromAsync([weak] {
    auto self = weak.lock();
    if (!self) throw Platform::ObjectDisposedException("Payment");
    return self->RunListUnclaimed(Sdk::SignIn::Current());
  });
}

Platform::Task<ListUnclaimedAnswer> Payment::RunListUnclaimed(Sdk::SignIn ticket) {
  auto self = shared_from_this();
  try {
    auto listing = Client->ListUnshippedOrdersAsync();
    auto reply = co_await listing;
    ThrowIfGone();
    // Paid orders of an ended sign-in: its next restore claims them.
    if (!ticket.Holds("the unshipped orders"))
      co_return Err<std::vector<Order>>(ListOrderErrorKind::UnknownError, {}, detail::kSignInEnded);
    for (const auto& order : reply.Orders) UpsertOrderInCache(order);
    co_return Ok<std::vector<Order>, ListOrderErrorKind>(reply.Orders);
  } catch (...) {
    co_return Err<std::vector<Order>>(ListOrderErrorKind::UnknownError, std::current_exception());
  }
}

Platform::Task<ClaimUnShippedAnswer> Payment::ClaimUnShippedOrders() {
  auto self = shared_from_this();
  const auto ticket = Sdk::SignIn::Current();
  std::optional<ErrorResponse> service_error;
  std::exception_ptr error;
  try {
    auto claiming = Client->ClaimUnshippedOrdersAsync();
    auto reply = co_await claiming;
    ThrowIfGone();
    if (!ticket.Holds("the claim of the unshipped orders")) {
      // Claimed for that sign-in and stored nowhere else: kept, stored for its player, so that
      // player's next restore hands them out; nobody is given them now.
      if (ticket.LoggedIn())
        for (const auto& order : reply.Orders) StoreFor(order, ticket.UserId());
      co_return Err<std::vector<Order>>(ClaimOrderErrorKind::UnknownError, {}, detail::kSignInEnded);
    }
    for (const auto& order : reply.Orders) UpsertOrderInCache(order);
    co_return Ok<std::vector<Order>, ClaimOrderErrorKind>(reply.Orders);
  } catch (const ApiException<ErrorResponse>& e) {
    service_error = e.Result();
    error = std::current_exception();
  } catch (...) {
    error = std::current_exception();
  }
  const auto kind = service_error ? detail::KindOf(service_error->Error, detail::kClaimUnshippedErrors,
                                                   ClaimOrderErrorKind::UnknownError)
                                  : ClaimOrderErrorKind::UnknownError;
  if (kind == ClaimOrderErrorKind::UnknownError) Platform::Log::Exception(error, "ClaimUnShippedOrders");
  co_return Err<std::vector<Order>>(kind, error);
}

}  // namespace Korvane::Services::Accounts::Features
