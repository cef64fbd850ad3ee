// Buying one SKU end to end, the claim and query of single orders, and the device's order store.
#include <sstream>

#include <nlohmann/json.hpp>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/text/error_codes.h"
#include "accounts/sdk/text/localization.h"
#include "accounts/sdk/text/login_error_code_extension.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "payment/agents/web/pay_log_text.h"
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

// The price as the game gave it, in its shortest form ("6", "5.99").
std::string PriceText(double price) {
  std::ostringstream text;
  text << price;
  return text.str();
}

// The received pre-pay text without its secrets (tokens, receipts, passwords, at any depth),
// for the failure line; a text that is no JSON may be a token itself and stays out.
std::string WithoutToken(const std::string& text) {
  try {
    auto document = nlohmann::json::parse(text);
    if (document.is_structured()) return Halvern::Agent::WithoutSecrets(text);
  } catch (...) {
  }
  return "(not JSON, left out)";
}

}  // namespace

// What a purchase waiting for its pay callback gets: the callback, or word that a newer purchase
// took over or that the feature went.
struct Payment::PayOutcome {
  Halvern::Agent::ParamPay pay{};
  Halvern::Agent::PayState state = Halvern::Agent::PayState::Unknown;
  bool superseded = false;
  // The stored order of an interrupted purchase of this device that the callback finishes.
  std::optional<Order> adopted{};
};

struct Payment::PayWait {
  Platform::TaskCompletionSource<PayOutcome> source;
  Platform::Subscription on_pay;
  // The callback to come, bounded; none when its time ran out.
  Platform::Task<std::optional<PayOutcome>> outcome;
};

void Payment::EndPayWait() {
  if (auto wait = std::exchange(pay_wait_, nullptr)) {
    wait->on_pay = {};
    wait->source.TrySetResult(PayOutcome{.superseded = true});
  }
}

// ---- gate and purchase ----

Platform::Rx::Observable<PurchaseAnswer> Payment::Purchase(const Platform::Guid& skuId, int32_t quantity, double price) {
  std::weak_ptr<Payment> weak = weak_from_this();
  return Platform::Rx::Defer([weak, skuId, quantity, price] {
    Platform::Log::Info(Platform::Text::FormatIndexed(
        "[MT] Start Purchase: skuid:{0}, quantity:{1},price: {2}",
        {skuId.ToString(), std::to_string(quantity), PriceText(price)}));
    const auto ticket = Sdk::SignIn::Current();
    return RealNameStateManager::Instance().CanPurchase(price) | Platform::Rx::ObserveOnMainThread() |
           Platform::Rx::SelectMany([weak, skuId, quantity, ticket](const RealNameStateManager::Answer& answer) {
             // The purchase goes on for the sign-in the gate was asked for, or not at all.
             if (!ticket.Holds("the spending gate"))
               return Platform::Rx::Return(Err<Order>(PurchaseErrorKind::UnKnowError, {}, detail::kSignInEnded));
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
  const std::weak_ptr<Payment> weak = self;
  const auto ticket = Sdk::SignIn::Current();
  const auto ended = [] { return Err<Order>(PurchaseErrorKind::UnKnowError, {}, detail::kSignInEnded); };
  // 1-2: module ready, pre-pay.
  bool ready = isReady;
  if (!ready) {
    auto installing = InstallSkus(std::nullopt);
    ready = co_await installing;
  }
  ThrowIfGone();
  if (!ticket.Holds("the purchase's SKU installation")) co_return ended();
  std::optional<std::string> extra;
  PurchaseAnswer failed;
  if (!ready) {
    failed = Err<Order>(PurchaseErrorKind::PaymentModuleNotReady);
  } else {
    auto agent = GetPayAgent();
    Halvern::Agent::PrePayExtraInfo info;
    info.SkuId = skuId.ToString();
    auto asking = agent->callPrePayInfo(info);
    // The player may take his time: the wait holds no feature, and one released meanwhile ends
    // the purchase.
    self.reset();
    auto prePay = co_await asking;
    self = weak.lock();
    if (!self) co_return Err<Order>(PurchaseErrorKind::Cancelled);
    ThrowIfGone();
    if (!ticket.Holds("the pre-pay answer")) co_return ended();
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
    std::string not_object;  // why E is not a JSON object
    try {
      document = nlohmann::json::parse(E);
      if (!document.is_object()) not_object = std::string("it is a JSON ") + document.type_name();
    } catch (const nlohmann::json::parse_error& e) {
      // The parser's own message quotes the text, which may carry a purchase token: its kind
      // and place only.
      not_object = "JSON parse error " + std::to_string(e.id) + " at byte " + std::to_string(e.byte);
    } catch (const nlohmann::json::exception& e) {
      not_object = "JSON error " + std::to_string(e.id);
    } catch (...) {
      not_object = "unreadable";
    }
    if (!not_object.empty()) {
      Platform::Log::Error("PrePay extra is not a JSON object: " + not_object);
    } else {
      if (auto it = document.find("sku_id"); it != document.end() && it->is_string() && !it->get<std::string>().empty()) {
        auto parsed = Platform::Guid::Parse(it->get<std::string>());
        if (!parsed) throw Platform::FormatException("The pre-pay sku_id is not a GUID.");
        skuId = *parsed;
      }
      if (auto it = document.find("ParamPay"); it != document.end() && !it->is_null() &&
                                               !(it->is_string() && it->get<std::string>().empty())) {
        const std::string text = it->is_string() ? it->get<std::string>() : it->dump();
        std::string order_id;
        ParamPay pay;
        std::optional<int64_t> id;
        try {
          pay = Platform::Json::Parse<ParamPay>(text);
          order_id = pay.orderId;
          // The whole text: "42abc" names no order, least of all order 42.
          id = Platform::Text::ParseInteger<int64_t>(pay.orderId);
          if (!id) throw Platform::FormatException("The pre-pay order id is not a number.");
        } catch (const std::exception& e) {
          detail::AgentLog(Platform::Text::FormatIndexed("PrePay直接Claim失败：{0}, orderid:{1} Exception:{2}",
                                                         {WithoutToken(text), order_id, e.what()}));
          co_return Err<Order>(PurchaseErrorKind::NativePayFailure, std::current_exception());
        }
        detail::AgentLog(Platform::Text::FormatIndexed("PrePay直接Claim：{0}, orderid:{1}",
                                                       {pay.ToString(), std::to_string(*id)}));
        auto claiming = ClaimDirectly(*id, pay, ticket);
        co_return co_await claiming;
      }
    }
  }

  // 5-6: the order.
  auto creating = CreateOrder(skuId, quantity, E);
  auto created = co_await creating;
  ThrowIfGone();
  if (!ticket.Holds("the order creation")) co_return ended();
  Korvane::Payment::V1::GenericLoginResultExtensions::ShowUINotification(created, "");
  if (!created->IsOk()) co_return created;
  // Recorded before the channel is asked, so a crash from here on leaves the order known.
  UpsertOrderInCache(created->Data());

  // 7-9: the channel's payment. The wait holds no feature: released meanwhile, the feature ends
  // it and the purchase answers Cancelled.
  auto wait = CallNativePurchase(created->Data(), ticket);
  auto paying = wait->outcome;
  self.reset();
  auto outcome = co_await paying;
  self = weak.lock();
  if (!self) co_return Err<Order>(PurchaseErrorKind::Cancelled);
  wait->on_pay = {};
  ThrowIfGone();
  if (pay_wait_ == wait) pay_wait_.reset();
  // The order stays stored for its own sign-in's next restore, which claims it once paid.
  if (!ticket.Holds("the channel's pay answer")) co_return ended();
  auto native = PayResult(created->Data(), outcome);
  if (!native->IsOk()) {
    Core::Failure<PurchaseErrorKind> failure = native->Error();
    co_return Err<Order>(failure.Error, failure.Exception, failure.Description, failure.Details);
  }
  // 10-11: this purchase's order, or one it finished that the device waited for.
  auto claiming = ClaimWithRetries(native->Data().first, native->Data().second, true, ticket);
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
  const auto kind = detail::KindOf(service_error->Error, detail::kOrderCreationErrors, PurchaseErrorKind::UnKnowError);
  co_return Err<Order>(kind, error, "", detail::DetailsOf(*service_error));
}

Platform::Task<PurchaseAnswer> Payment::ClaimDirectly(int64_t orderId, ParamPay pay, Sdk::SignIn ticket) {
  auto self = shared_from_this();
  const std::string id = std::to_string(orderId);
  // Stored for another player: it waits for that player's restore, not for this purchase.
  if (auto entry = EntryOf(orderId); entry && detail::StoredForAnother(entry->second, ticket.UserId())) {
    Platform::Log::Warning("The pre-paid order " + id + " was stored for another player; it is not claimed for this one");
    co_return Err<Order>(PurchaseErrorKind::UnKnowError, {}, "The order was stored for another player.");
  }
  // An order the service has claimed already is delivered only when this device waits for it
  // (an earlier claim of it got no answer, say); one delivered before, here or elsewhere, is not.
  const bool waited = HeldAsWaiting(orderId, ticket).has_value();
  // The service's record of the order (its currency, SKU and time among them) is what the claim
  // stores first: a claim whose reply is lost then leaves an order the next restore hands out.
  auto querying = RunQuery(orderId);
  auto queried = co_await querying;
  ThrowIfGone();
  if (!ticket.Holds("the pre-paid order's record")) co_return Err<Order>(PurchaseErrorKind::UnKnowError, {}, detail::kSignInEnded);
  if (!queried->IsOk() || queried->Data().Id != orderId) {
    Platform::Log::Error("The pay service gave no record of the pre-paid order " + id + "; it is not claimed");
    co_return Err<Order>(PurchaseErrorKind::UnKnowError, queried->IsOk() ? nullptr : queried->Error().Exception);
  }
  auto claiming = ClaimWithRetries(queried->Data(), pay, waited || queried->Data().Status != OrderStatus::Claimed, ticket);
  co_return co_await claiming;
}

std::shared_ptr<Payment::PayWait> Payment::CallNativePurchase(const Order& order, const Sdk::SignIn& ticket) {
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
  EndPayWait();
  auto wait = std::make_shared<PayWait>();
  pay_wait_ = wait;
  std::weak_ptr<PayWait> weak_wait = wait;
  const int64_t own = order.Id;
  wait->on_pay = callback.onPay.Subscribe([weak_wait, weak, agent, own, ticket](const ParamPay& pay, PayState state,
                                                                                 const std::shared_ptr<PayAgent>& sender) {
    auto wait = weak_wait.lock();
    auto self = weak.lock();
    if (!wait || !self) return;
    Platform::Log::Info("receive agent callback");
    Platform::Log::Info(Platform::Text::FormatIndexed("agent onPayCallback receive: {0}", {pay.ToString()}));
    Platform::Log::Info(Platform::Text::FormatIndexed("is the some agent: {0}", {sender == agent ? "True" : "False"}));
    if (state != PayState::Success) {
      const char* names[] = {"Success", "Fail", "Cancel", "Unknown"};
      const int index = static_cast<int>(state);
      Platform::Log::Error(Platform::Text::FormatIndexed("agent onPayCallback receive: {0}",
                                                   {index >= 0 && index < 4 ? names[index] : std::to_string(index)}));
    }
    PayOutcome outcome{.pay = pay, .state = state};
    // A callback for another order is this purchase's only when it finishes an order this device
    // waits for, for this player. Any other (a repeated success of a delivered order, an order
    // this device never made, one of another player) is left alone: claimed here it would be
    // delivered twice, stored as a record the device never had, or given to the wrong player.
    if (auto named = Platform::Text::ParseInteger<int64_t>(pay.orderId); named && *named != own) {
      try {
        if (state == PayState::Success) outcome.adopted = self->HeldAsWaiting(*named, ticket);
      } catch (...) {
        Platform::Log::Exception(std::current_exception(), "pay callback");
      }
      if (!outcome.adopted) {
        Platform::Log::Warning("A pay callback for order " + pay.orderId +
                               ", which this device does not wait for, is left alone");
        return;
      }
    }
    wait->source.TrySetResult(std::move(outcome));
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

  wait->outcome = detail::WithinTimeLimit(wait->source.GetTask(), detail::SecondsSetting(kPayCallbackTimeLimitKey, 900));
  return wait;
}

Payment::NativePurchase Payment::PayResult(const Order& order, const std::optional<PayOutcome>& outcome) {
  const std::string id = std::to_string(order.Id);
  if (!outcome) {
    Platform::Log::Warning("The pay callback of order " + id + " did not come in time");
    return Err<std::pair<Order, ParamPay>>(PurchaseErrorKind::Timeout);
  }
  if (outcome->superseded) return Err<std::pair<Order, ParamPay>>(PurchaseErrorKind::Cancelled);
  const ParamPay& pay = outcome->pay;
  switch (outcome->state) {
    case PayState::Success:
      if (outcome->adopted) return Ok<std::pair<Order, ParamPay>, PurchaseErrorKind>({*outcome->adopted, pay});
      if (!pay.orderId.empty() && !Platform::Text::ParseInteger<int64_t>(pay.orderId)) {
        Platform::FormatException error("The pay callback's order id is not a number.");
        Platform::Log::Error(std::string("pay callback: ") + error.what());
        Platform::Log::Error("call native purchase failed");
        return Err<std::pair<Order, ParamPay>>(PurchaseErrorKind::UnKnowError, std::make_exception_ptr(error));
      }
      return Ok<std::pair<Order, ParamPay>, PurchaseErrorKind>({order, pay});
    case PayState::Fail:
      return Err<std::pair<Order, ParamPay>>(PurchaseErrorKind::NativePayFailure, {}, "", {{"Reason", pay.extra}});
    case PayState::Cancel:
      return Err<std::pair<Order, ParamPay>>(PurchaseErrorKind::Cancelled);
    default:
      return Err<std::pair<Order, ParamPay>>(PurchaseErrorKind::UnKnowError);
  }
}

Platform::Task<PurchaseAnswer> Payment::ClaimWithRetries(Order order, ParamPay pay, bool mine, Sdk::SignIn ticket) {
  auto self = shared_from_this();
  for (int attempt = 1;; ++attempt) {
    std::optional<ClaimWrite> undecided;
    auto claiming = RunClaim(order, pay.extra, ticket, &undecided);
    auto claim = co_await claiming;
    ThrowIfGone();
    // The claim dropped its answer (or sent nothing): nothing more is claimed for an ended sign-in.
    if (!ticket.IsCurrent()) co_return Err<Order>(PurchaseErrorKind::UnKnowError, {}, detail::kSignInEnded);
    if (!claim->IsOk()) {
      const auto& failure = claim->Error();
      Platform::Log::Info("ClaimOrder.MapErr: " + failure.ToString());
      if (failure.Error == ClaimOrderErrorKind::OrderAlreadyClaimed) {
        // Not this claim's: delivered before, here or elsewhere.
        if (!mine) {
          if (undecided) PutBack(order.Id, undecided->before, undecided->written);
          co_return Err<Order>(PurchaseErrorKind::OrderAlreadyClaimed, failure.Exception, "", failure.Details);
        }
        // This claim's (or a restore's), its answer lost on the way.
        auto claimed = ClaimedByThisDevice(order, failure, undecided, ticket);
        co_return co_await claimed;
      }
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
          throw Platform::ArgumentOutOfRangeException("The claimed order is " + detail::StatusName(r.Status) + ".", "Status");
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

Platform::Task<PurchaseAnswer> Payment::ClaimedByThisDevice(Order order, Core::Failure<ClaimOrderErrorKind> failure,
                                                            std::optional<ClaimWrite> undecided, Sdk::SignIn ticket) {
  auto self = shared_from_this();
  const std::string id = std::to_string(order.Id);
  auto querying = RunQuery(order.Id);
  auto queried = co_await querying;
  ThrowIfGone();
  // Undecided for an ended sign-in: the order stays as the claim stored it, for its next restore.
  if (!ticket.Holds("the query of order " + id)) co_return Err<Order>(PurchaseErrorKind::UnKnowError, {}, detail::kSignInEnded);
  const auto undo = [&] {
    if (undecided) PutBack(order.Id, undecided->before, undecided->written);
  };
  if (queried->IsOk() && queried->Data().Id == order.Id) {
    if (queried->Data().Status != OrderStatus::Claimed) {
      undo();
      co_return Err<Order>(PurchaseErrorKind::OrderAlreadyClaimed, failure.Exception, "", failure.Details);
    }
    // Stored as claimed, before this claim or since: a restore handed it to the game, or hands
    // it when it answers.
    const auto now = EntryOf(order.Id);
    const bool handedOut = (undecided && undecided->before && undecided->before->second.Status == OrderStatus::Claimed) ||
                           (now && now->second.Status == OrderStatus::Claimed);
    if (handedOut) {
      undo();
      Platform::Log::Info("Order " + id + " was handed out by a restore; not delivered again");
      co_return Ok<Order, PurchaseErrorKind>(queried->Data());
    }
    co_return Delivered(queried->Data());
  }
  // Nobody could read the outcome: the order stays stored as the claim stored it, unclaimed, so
  // the next restore finds it claimed and hands it out. The player has nothing of it yet, so the
  // answer is a failure that is not final, never "already claimed".
  Platform::Log::Warning("Order " + id + " is claimed already and its record could not be read; the next restore delivers it");
  co_return Err<Order>(PurchaseErrorKind::UnKnowError, queried->IsOk() ? nullptr : queried->Error().Exception);
}

PurchaseAnswer Payment::Delivered(const Order& order) {
  const std::string id = std::to_string(order.Id);
  Platform::Log::Info("ClaimOrder.AndThen.AndThen: " + id);
  if (IsConfirmed(order.Id)) {
    Platform::Log::Info("Order " + id + " was delivered and confirmed on this device before; not delivered again");
    return Ok<Order, PurchaseErrorKind>(order);
  }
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
