// Buying one SKU end to end, the claim and query of single orders, and the device's order store.
#include <algorithm>
#include <cctype>
#include <sstream>

#include <nlohmann/json.hpp>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/text/error_codes.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/text/login_error_code_extension.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "payment/service/feature/payment.h"
#include "payment/service/feature/payment_internal.h"
#include "payment/service/real_name_state_manager.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/json/json.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/error_response.h"

namespace Korvane::Services::Accounts::Features {

using Core::Errors::ApiException;
using Core::Errors::ErrorResponse;
using Korvane::Payment::V1::ClaimRequest;
using Korvane::Payment::V1::OrderStatus;
using Korvane::Payment::V1::PurchaseRequest;
using Korvane::Payment::V1::QueryOrderRequest;
using Order = Korvane::Payment::V1::Order;

namespace {

constexpr int kClaimAttempts = 15;
constexpr std::chrono::seconds kClaimPause{2};

std::string StatusName(OrderStatus status) {
  auto name = Platform::Json::EnumName(status);
  return name ? std::string(*name) : std::to_string(static_cast<int32_t>(status));
}

std::map<std::string, std::string> DetailsOf(const ErrorResponse& error) {
  std::map<std::string, std::string> details;
  if (error.Errordetails)
    for (const auto& [key, value] : *error.Errordetails) details[key] = value.value_or("");
  return details;
}

// The price as the game gave it, in its shortest form ("6", "5.99").
std::string PriceText(double price) {
  std::ostringstream text;
  text << price;
  return text.str();
}

std::string OrderText(const Order& order) {
  return Platform::Json::Write(order, {.rules = Korvane::Payment::V1::kPayRecordRules});
}

// The received pre-pay text without any purchase token, for the failure line.
std::string WithoutToken(const std::string& text) {
  try {
    auto document = nlohmann::json::parse(text);
    if (document.is_object()) {
      for (auto it = document.begin(); it != document.end();) {
        std::string key = it.key();
        std::transform(key.begin(), key.end(), key.begin(), [](unsigned char c) { return std::tolower(c); });
        it = key == "purchasetoken" ? document.erase(it) : std::next(it);
      }
      return document.dump();
    }
  } catch (...) {
  }
  return "(not JSON, left out)";
}

}  // namespace

// What a purchase waiting for its pay callback gets: the callback, or word that a newer purchase
// took over.
struct PayOutcome {
  Halvern::Agent::ParamPay pay{};
  Halvern::Agent::PayState state = Halvern::Agent::PayState::Unknown;
  bool superseded = false;
};

struct Payment::PayWait {
  Platform::TaskCompletionSource<PayOutcome> source;
  Platform::Subscription on_pay;
};

// ---- gate and purchase ----

Platform::Rx::Observable<PurchaseAnswer> Payment::Purchase(const Platform::Guid& skuId, int32_t quantity, double price) {
  std::weak_ptr<Payment> weak = weak_from_this();
  return Platform::Rx::Defer([weak, skuId, quantity, price] {
    Platform::Log::Info(Platform::Text::FormatIndexed(
        "[MT] Start Purchase: skuid:{0}, quantity:{1},price: {2}",
        {skuId.ToString(), std::to_string(quantity), PriceText(price)}));
    return RealNameStateManager::Instance().CanPurchase(price) | Platform::Rx::ObserveOnMainThread() |
           Platform::Rx::SelectMany([weak, skuId, quantity](const RealNameStateManager::Answer& answer) {
             const bool allowed = answer && answer->IsOk();
             Platform::Log::Info(std::string("canPurchase:") + (allowed ? "True" : "False"));
             if (!allowed) {
               return Platform::Rx::Return(Err<Order>(PurchaseErrorKind::AntiaddictionLimit, {},
                                                      answer ? answer->Error().LocalizationMessage : ""));
             }
             auto self = weak.lock();
             if (!self) throw Platform::ObjectDisposedException("Payment");
             return self->Purchase(skuId, quantity);
           });
  });
}

Platform::Rx::Observable<PurchaseAnswer> Payment::Purchase(const Platform::Guid& skuId, int32_t quantity) {
  std::weak_ptr<Payment> weak = weak_from_this();
  return Platform::Rx::FromAsync([weak, skuId, quantity] {
           auto self = weak.lock();
           if (!self) throw Platform::ObjectDisposedException("Payment");
           return self->RunPurchase(skuId, quantity);
         }) |
         Platform::Rx::Finally([weak] {
           if (auto self = weak.lock(); self && !self->State.DisableLoadingScreen) self->HideLoading();
         });
}

void Payment::ShowLoading() {
  const auto parent = Sdk::AccountSdkController::ShowLoadingCloudSaveParent();
  if (Platform::Application::InternetReachability() != Platform::NetworkReachability::NotReachable) {
    if (State.DisableLoadingScreen) return;
    if (!parent.has_value()) throw Platform::InvalidOperationException("先初始化 AccountsUI");
    Utils::CommonUiUtil::ShowLoadingWindow(parent, 30, "");
    return;
  }
  if (!parent.has_value()) {
    if (State.DisableLoadingScreen) return;
    throw Platform::InvalidOperationException("先初始化 AccountsUI");
  }
  Utils::CommonUiUtil::ShowMsg(parent, LoginErrorCodeExtension::Localize(static_cast<AccountSdk::LoginErrorCode>(100015)), 4);
}

void Payment::HideLoading() {
  const auto parent = Sdk::AccountSdkController::ShowLoadingCloudSaveParent();
  if (parent.has_value()) Utils::CommonUiUtil::HideLoadingWindow(parent);
}

Platform::Task<PurchaseAnswer> Payment::RunPurchase(Platform::Guid skuId, int32_t quantity) {
  auto self = shared_from_this();
  // 1-2: module ready, pre-pay.
  bool ready = isReady;
  if (!ready) {
    auto installing = InstallSkus(std::nullopt);
    ready = co_await installing;
  }
  ThrowIfGone();
  std::optional<std::string> extra;
  PurchaseAnswer failed;
  if (!ready) {
    failed = Err<Order>(PurchaseErrorKind::PaymentModuleNotReady);
  } else {
    auto agent = GetPayAgent();
    Halvern::Agent::PrePayExtraInfo info;
    info.SkuId = skuId.ToString();
    auto asking = agent->callPrePayInfo(info);
    auto prePay = co_await asking;
    ThrowIfGone();
    if (prePay.PayWayOptionType == PayAgent::PayWayOptionType::Cancel) {
      detail::AgentLog("打印PrePay Fail Reason" + prePay.Extra.value_or(""));
      failed = Err<Order>(PurchaseErrorKind::Cancelled);
    } else {
      extra = prePay.Extra.value_or("");
    }
  }
  // 3: the loading window, whatever the pre-pay said.
  ShowLoading();
  if (failed) co_return failed;

  // 4: the pre-pay extra may name another SKU, or say the channel was paid already.
  const std::string E = *extra;
  if (!E.empty()) {
    nlohmann::json document;
    bool is_object = false;
    try {
      document = nlohmann::json::parse(E);
      is_object = document.is_object();
    } catch (...) {
    }
    if (!is_object) {
      Platform::Log::Error("PrePay extra is not a JSON object");
    } else {
      if (auto it = document.find("sku_id"); it != document.end() && it->is_string() && !it->get<std::string>().empty()) {
        auto parsed = Platform::Guid::Parse(it->get<std::string>());
        if (!parsed) throw Platform::FormatException("The pre-pay sku_id is not a GUID.");
        skuId = *parsed;
      }
      if (auto it = document.find("ParamPay"); it != document.end() && !it->is_null() &&
                                               !(it->is_string() && it->get<std::string>().empty())) {
        std::string order_id;
        try {
          const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
          auto pay = Platform::Json::Parse<ParamPay>(text);
          order_id = pay.orderId;
          Order order;
          order.Id = std::stoll(pay.orderId);
          detail::AgentLog(Platform::Text::FormatIndexed("PrePay直接Claim：{0}, orderid:{1}",
                                                   {pay.ToString(), std::to_string(order.Id)}));
          auto claiming = ClaimWithRetries(order, pay);
          co_return co_await claiming;
        } catch (const QueryOrderRetryError&) {
          throw;
        } catch (const Platform::ArgumentOutOfRangeException&) {
          throw;
        } catch (const std::exception& e) {
          detail::AgentLog(Platform::Text::FormatIndexed("PrePay直接Claim失败：{0}, orderid:{1} Exception:{2}",
                                                   {WithoutToken(it->is_string() ? it->get<std::string>() : it->dump()),
                                                    order_id, e.what()}));
          co_return Err<Order>(PurchaseErrorKind::NativePayFailure, std::current_exception());
        }
      }
    }
  }

  // 5-6: the order.
  auto creating = CreateOrder(skuId, quantity, E);
  auto created = co_await creating;
  ThrowIfGone();
  Korvane::Payment::V1::GenericLoginResultExtensions::ShowUINotification(created, "");
  if (!created->IsOk()) co_return created;
  // Recorded before the channel is asked, so a crash from here on leaves the order known.
  UpsertOrderInCache(created->Data());

  // 7-9: the channel's payment.
  auto paying = CallNativePurchase(created->Data());
  auto native = co_await paying;
  ThrowIfGone();
  if (!native->IsOk()) {
    Core::Failure<PurchaseErrorKind> failure = native->Error();
    co_return Err<Order>(failure.Error, failure.Exception, failure.Description, failure.Details);
  }
  // 10-11.
  auto claiming = ClaimWithRetries(native->Data().first, native->Data().second);
  co_return co_await claiming;
}

Platform::Task<PurchaseAnswer> Payment::CreateOrder(Platform::Guid skuId, int32_t quantity, std::string extra) {
  auto self = shared_from_this();
  std::optional<ErrorResponse> service_error;
  std::exception_ptr error;
  try {
    // Tasks are made outside the co_await: temporaries inside one are not safe with this compiler.
    auto request = Client->PurchaseAsync(PurchaseRequest{.Sku_id = skuId, .Qty = quantity, .Extra = extra});
    auto reply = co_await request;
    if (!reply.Order) throw Platform::NullReferenceException("The purchase reply holds no order.");
    co_return Ok<Order, PurchaseErrorKind>(*reply.Order);
  } catch (const ApiException<ErrorResponse>& e) {
    service_error = e.Result();
    error = std::current_exception();
  } catch (...) {
    error = std::current_exception();
  }
  if (!service_error) co_return Err<Order>(PurchaseErrorKind::UnKnowError, error);
  PurchaseErrorKind kind = PurchaseErrorKind::UnKnowError;
  switch (service_error->Error) {
    case 1: kind = PurchaseErrorKind::InvalidArguments; break;
    case 2: kind = PurchaseErrorKind::SkuNotFound; break;
    case 3: kind = PurchaseErrorKind::OrderAlreadyClaimed; break;
    case 20005: kind = PurchaseErrorKind::RegionNotSupported; break;
    default: break;
  }
  co_return Err<Order>(kind, error, "", DetailsOf(*service_error));
}

Platform::Task<Payment::NativePurchase> Payment::CallNativePurchase(Order order) {
  auto self = shared_from_this();
  Platform::Log::Info("CallNativePurchase");
  auto hub = _adaptor.AgentHub();
  auto agent = hub ? hub->GetPayAgent(StateManager()->Config().GetDefaultPayTypeKey()) : nullptr;
  if (!agent) throw Platform::InvalidOperationException("invalid agent");

  auto& callback = hub->Callback();
  if (query_order_registered_) callback.onQueryOrder.Remove(query_order_token_);
  std::weak_ptr<Payment> weak = weak_from_this();
  query_order_token_ = callback.onQueryOrder.Add([weak](int64_t orderId) -> Platform::Task<bool> {
    auto self = weak.lock();
    if (!self) return Platform::FromResult(false);
    return self->OnQueryOrder(orderId);
  });
  query_order_registered_ = true;

  GenericItemConfig item;
  try {
    item = GenericItemConfig::Read(order.Payload.value_or(""));
  } catch (...) {
    throw Platform::InvalidOperationException("ProductId not found in payload");
  }

  // One purchase waits at a time: an older one still waiting ends now and drops its handler,
  // so it cannot take this purchase's callback.
  if (auto older = std::exchange(pay_wait_, nullptr)) {
    older->on_pay = {};
    older->source.TrySetResult(PayOutcome{.superseded = true});
  }
  auto wait = std::make_shared<PayWait>();
  pay_wait_ = wait;
  std::weak_ptr<PayWait> weak_wait = wait;
  wait->on_pay = callback.onPay.Subscribe([weak_wait, agent](const ParamPay& pay, PayState state,
                                                             const std::shared_ptr<PayAgent>& sender) {
    auto wait = weak_wait.lock();
    if (!wait) return;
    Platform::Log::Info("receive agent callback");
    Platform::Log::Info(Platform::Text::FormatIndexed("agent onPayCallback receive: {0}", {pay.ToString()}));
    Platform::Log::Info(Platform::Text::FormatIndexed("is the some agent: {0}", {sender == agent ? "True" : "False"}));
    if (state != PayState::Success) {
      const char* names[] = {"Success", "Fail", "Cancel", "Unknown"};
      const int index = static_cast<int>(state);
      Platform::Log::Error(Platform::Text::FormatIndexed("agent onPayCallback receive: {0}",
                                                   {index >= 0 && index < 4 ? names[index] : std::to_string(index)}));
    }
    wait->source.TrySetResult(PayOutcome{.pay = pay, .state = state});
    Platform::Log::Info("call on next");
    try {
      wait->on_pay = {};
    } catch (...) {
      Platform::Log::Exception(std::current_exception(), "on completed exception");
    }
    Platform::Log::Info("call on completed");
  });

  const std::string id = std::to_string(order.Id);
  Platform::Log::Info(Platform::Text::FormatIndexed("call pay {0}, payload: {1}", {id, order.Payload.value_or("")}));
  agent->callPay(id, item.ProductId, order.Sku_name.value_or(""), order.Charged, order.Extra.value_or(""));
  Platform::Log::Info(Platform::Text::FormatIndexed("call pay {0} finished, payload: {1}", {id, order.Payload.value_or("")}));

  auto bounded = detail::WithinTimeLimit(wait->source.GetTask(), detail::SecondsSetting(kPayCallbackTimeLimitKey, 900));
  auto outcome = co_await bounded;
  wait->on_pay = {};
  ThrowIfGone();
  if (pay_wait_ == wait) pay_wait_.reset();
  if (!outcome) {
    Platform::Log::Warning("The pay callback of order " + id + " did not come in time");
    co_return Err<std::pair<Order, ParamPay>>(PurchaseErrorKind::Timeout);
  }
  if (outcome->superseded) co_return Err<std::pair<Order, ParamPay>>(PurchaseErrorKind::Cancelled);
  const ParamPay& pay = outcome->pay;
  switch (outcome->state) {
    case PayState::Success:
      if (!pay.orderId.empty()) {
        try {
          size_t used = 0;
          order.Id = std::stoll(pay.orderId, &used);
          if (used != pay.orderId.size()) throw Platform::FormatException("The callback's order id is not a number.");
        } catch (...) {
          Platform::Log::Exception(std::current_exception(), "pay callback");
          Platform::Log::Error("call native purchase failed");
          co_return Err<std::pair<Order, ParamPay>>(PurchaseErrorKind::UnKnowError, std::current_exception());
        }
      }
      co_return Ok<std::pair<Order, ParamPay>, PurchaseErrorKind>({order, pay});
    case PayState::Fail:
      co_return Err<std::pair<Order, ParamPay>>(PurchaseErrorKind::NativePayFailure, {}, "", {{"Reason", pay.extra}});
    case PayState::Cancel:
      co_return Err<std::pair<Order, ParamPay>>(PurchaseErrorKind::Cancelled);
    default:
      co_return Err<std::pair<Order, ParamPay>>(PurchaseErrorKind::UnKnowError);
  }
}

Platform::Task<PurchaseAnswer> Payment::ClaimWithRetries(Order order, ParamPay pay) {
  auto self = shared_from_this();
  for (int attempt = 1;; ++attempt) {
    auto claiming = RunClaim(order, pay.extra);
    auto claim = co_await claiming;
    ThrowIfGone();
    if (!claim->IsOk()) {
      const auto& failure = claim->Error();
      Platform::Log::Info("ClaimOrder.MapErr: " + failure.ToString());
      if (failure.Error == ClaimOrderErrorKind::OrderAlreadyClaimed)
        co_return Err<Order>(PurchaseErrorKind::OrderAlreadyClaimed, failure.Exception, "", failure.Details);
      if (failure.Error == ClaimOrderErrorKind::InvalidArguments)
        co_return Err<Order>(PurchaseErrorKind::InvalidArguments, failure.Exception, "", failure.Details);
    } else {
      Platform::Log::Info("ClaimOrder.AndThen: " + std::to_string(order.Id));
      const Order& r = claim->Data();
      switch (r.Status) {
        case OrderStatus::Claimed: co_return Delivered(r);
        case OrderStatus::Expired: co_return Err<Order>(PurchaseErrorKind::OrderHasBeenExpired);
        case OrderStatus::New:
        case OrderStatus::Placed:
        case OrderStatus::Paid: break;
        default:
          throw Platform::ArgumentOutOfRangeException("The claimed order is " + StatusName(r.Status) + ".", "Status");
      }
    }
    QueryOrderRetryError retry(QueryOrderRetryConditionKind::OrderNotClaimable);
    Platform::Log::Warning(std::string("claimOrder retrying... ") + retry.what());
    if (attempt >= kClaimAttempts) throw retry;
    auto pause = Platform::Delay(kClaimPause);
    co_await pause;
    ThrowIfGone();
  }
}

PurchaseAnswer Payment::Delivered(const Order& order) {
  const std::string id = std::to_string(order.Id);
  Platform::Log::Info("ClaimOrder.AndThen.AndThen: " + id);
  UpsertOrderInCache(order);
  Platform::Log::Info("OnPurchaseResolved: " + id);
  // However many callbacks or claims lead here, the game hears of an order once.
  if (resolved_.insert(order.Id).second && OnPurchaseResolved) {
    try {
      OnPurchaseResolved(order);
    } catch (...) {
      Platform::Log::Exception(std::current_exception(), "OnPurchaseResolved");
    }
  }
  Platform::Log::Info("OnPurchaseResolved.Invoked: " + id);
  return Ok<Order, PurchaseErrorKind>(order);
}

// ---- claim and query ----

Platform::Rx::Observable<ClaimOrderAnswer> Payment::ClaimOrder(const Order& order, const std::string& extra) {
  std::weak_ptr<Payment> weak = weak_from_this();
  return Platform::Rx::FromAsync([weak, order, extra] {
    auto self = weak.lock();
    if (!self) throw Platform::ObjectDisposedException("Payment");
    return self->RunClaim(order, extra);
  });
}

Platform::Task<ClaimOrderAnswer> Payment::RunClaim(Order order, std::string extra) {
  auto self = shared_from_this();
  ThrowIfGone();
  // The extra may be the channel's purchase token: it stays out of the line.
  Platform::Log::Info(Platform::Text::FormatIndexed("[中台]ClaimOrder: orderId:{0} extra:{1}", {std::to_string(order.Id), ""}));
  Platform::Log::Info("before callClaimAsync UpsertOrderInCache");
  UpsertOrderInCache(order);
  std::optional<ErrorResponse> service_error;
  std::exception_ptr error;
  std::optional<Order> claimed;
  try {
    auto request = Client->ClaimAsync(ClaimRequest{.Order_id = order.Id, .Claim_extra = extra});
    auto reply = co_await request;
    if (!reply.Order) throw Platform::NullReferenceException("The claim reply holds no order.");
    claimed = *reply.Order;
  } catch (const ApiException<ErrorResponse>& e) {
    service_error = e.Result();
    error = std::current_exception();
  } catch (...) {
    error = std::current_exception();
  }
  ThrowIfGone();
  if (claimed) {
    UpsertOrderInCache(*claimed);
    const std::string third = claimed->Third_party_order_id.value_or("");
    Platform::Log::Info("ClaimOrder.result: " + OrderText(*claimed) + "Third_party_order_id:" + third);
    // Best effort: the service has the order claimed whatever the channel says.
    ConfirmWithAgent(third);
    co_return Ok<Order, ClaimOrderErrorKind>(*claimed);
  }
  if (!service_error) co_return Err<Order>(ClaimOrderErrorKind::UnknownError, error);
  ClaimOrderErrorKind kind = ClaimOrderErrorKind::UnknownError;
  switch (service_error->Error) {
    case 1: kind = ClaimOrderErrorKind::InvalidArguments; break;
    case 2: kind = ClaimOrderErrorKind::OrderNotFound; break;
    case 3: kind = ClaimOrderErrorKind::OrderAlreadyClaimed; break;
    case 20001: kind = ClaimOrderErrorKind::OrderClosed; break;
    case 20002: kind = ClaimOrderErrorKind::OrderNotClaimable; break;
    case 20003: {
      kind = ClaimOrderErrorKind::OrderAlreadyClaimed;
      if (service_error->Errordetails) {
        auto it = service_error->Errordetails->find("third_party_order_id");
        if (it != service_error->Errordetails->end() && it->second) ConfirmWithAgent(*it->second);
      }
      break;
    }
    case 20005: kind = ClaimOrderErrorKind::RegionNotSupported; break;
    default: break;
  }
  co_return Err<Order>(kind, error, "", DetailsOf(*service_error));
}

void Payment::ConfirmWithAgent(const std::string& thirdPartyOrderId) {
  try {
    GetPayAgent()->callConfirmPaySuccess(thirdPartyOrderId);
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "callConfirmPaySuccess");
  }
}

Platform::Rx::Observable<QueryOrderAnswer> Payment::QueryOrder(int64_t orderId) {
  std::weak_ptr<Payment> weak = weak_from_this();
  return Platform::Rx::FromAsync([weak, orderId] {
    auto self = weak.lock();
    if (!self) throw Platform::ObjectDisposedException("Payment");
    return self->RunQuery(orderId);
  });
}

Platform::Task<QueryOrderAnswer> Payment::RunQuery(int64_t orderId) {
  auto self = shared_from_this();
  try {
    auto request = Client->QueryOrderAsync(QueryOrderRequest{.Order_id = orderId});
    auto reply = co_await request;
    if (!reply.Order) throw Platform::NullReferenceException("The query reply holds no order.");
    co_return Ok<Order, QueryOrderErrorKind>(*reply.Order);
  } catch (...) {
    co_return Err<Order>(QueryOrderErrorKind::UnknownError, std::current_exception());
  }
}

Platform::Task<bool> Payment::OnQueryOrder(int64_t orderId) {
  auto self = shared_from_this();
  Platform::Log::Info("strart  QueryOrder" + std::to_string(orderId));
  try {
    auto query = Platform::Rx::ToTask(QueryOrder(orderId));
    auto answer = co_await query;
    if (answer->IsOk()) {
      Platform::Log::Info("QueryOrder success,order status is: " + StatusName(answer->Data().Status));
      co_return answer->Data().Status == OrderStatus::Paid || answer->Data().Status == OrderStatus::Claimed;
    }
    Platform::Log::Info("QueryOrder failed: " + answer->Error().ToString());
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "OnQueryOrder");
  }
  co_return false;
}

// ---- the order store ----

std::vector<Order> Payment::CachedOrders() const {
  auto& cache = StateManager()->Core().Cache();
  try {
    return cache.GetObject<std::vector<Order>>(CacheTag);
  } catch (...) {
    // Kept aside rather than overwritten by the next change: it may hold paid orders.
    Platform::Log::Exception(std::current_exception(), "The order store does not read; kept aside");
    cache.SetString(std::string(CacheTag) + ".unreadable", cache.GetString(CacheTag));
    cache.Delete(CacheTag);
    return {};
  }
}

Order Payment::UpsertOrderInCache(const Order& order) {
  const std::string id = std::to_string(order.Id);
  Platform::Log::Info("UpsertOrderInCache: " + id);
  if (order.Currency.empty()) return order;
  auto orders = CachedOrders();
  Platform::Log::Info("originOrders count: " + std::to_string(orders.size()));
  std::erase_if(orders, [&](const Order& o) { return o.Id == order.Id; });
  orders.push_back(order);
  StateManager()->Core().Cache().SaveObject(CacheTag, orders);
  Platform::Log::Info("UpsertOrderInCache.SaveObject: " + id);
  return order;
}

void Payment::ConfirmOrder(const Order& order) {
  if (order.Status != OrderStatus::Claimed) return;
  auto orders = CachedOrders();
  const int64_t oldest = Platform::DateTime::Now().AddDays(-15).UtcTicks();
  std::erase_if(orders, [&](const Order& o) { return o.Id == order.Id || o.Created_at.UtcTicks() < oldest; });
  StateManager()->Core().Cache().SaveObject(CacheTag, orders);
}

// ---- the created-order notification ----

PurchaseAnswer PaymentErrorResponseExtension::PurchaseErr(const ApiException<ErrorResponse>& e, PurchaseErrorKind kind) {
  return Err<Order>(kind, std::make_exception_ptr(e), "", DetailsOf(e.Result()));
}
ClaimOrderAnswer PaymentErrorResponseExtension::ClaimOrderErr(const ApiException<ErrorResponse>& e,
                                                              ClaimOrderErrorKind kind) {
  return Err<Order>(kind, std::make_exception_ptr(e), "", DetailsOf(e.Result()));
}
Platform::Rx::Observable<PurchaseAnswer> PaymentErrorResponseExtension::ToObservablePurchaseErr(
    const ApiException<ErrorResponse>& e, PurchaseErrorKind kind) {
  return Platform::Rx::Return(PurchaseErr(e, kind));
}
Platform::Rx::Observable<ClaimOrderAnswer> PaymentErrorResponseExtension::ToObservableClaimOrderErr(
    const ApiException<ErrorResponse>& e, ClaimOrderErrorKind kind) {
  return Platform::Rx::Return(ClaimOrderErr(e, kind));
}

}  // namespace Korvane::Services::Accounts::Features

namespace Korvane::Payment::V1 {

using Services::Accounts::Features::PurchaseErrorKind;
namespace Utils = Services::Accounts::Utils;
namespace Localize = Services::Accounts::Localize;
namespace Sdk = Services::Accounts::Sdk;

std::pair<bool, std::string> GenericLoginResultExtensions::ShowUINotification(
    const Services::Accounts::Features::PurchaseAnswer& result, const std::string& /*payment*/) {
  if (!result || result->IsOk()) return {false, ""};
  std::string text;
  if (result->Error().Error == PurchaseErrorKind::RegionNotSupported) {
    text = Localize::Localization::Instance().GetNetLocalization("Err/pay_not_support", "RegionNotSupported");
  } else if (result->Error().Error == PurchaseErrorKind::OrderAlreadyClaimed) {
    text = Localize::Localization::Instance().GetErrorCodeLocalization(Sdk::LegacyErrCode::Owned, "");
  } else {
    return {false, ""};
  }
  Utils::CommonUiUtil::ShowMsg(Sdk::AccountSdkController::ShowLoadingTransformParent(), text, 4);
  return {false, ""};
}

}  // namespace Korvane::Payment::V1
