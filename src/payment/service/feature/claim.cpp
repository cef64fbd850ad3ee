// The claim and the query of single orders, the order query the pay agents may ask, and the pay
// service's errors as results.
#include "accounts/sdk/state/account_state_manager.h"
#include "payment/agents/web/pay_log_text.h"
#include "payment/service/feature/payment.h"
#include "payment/service/feature/payment_internal.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/json/json.h"
#include "platform/rx/task_bridge.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/error_response.h"

namespace Korvane::Services::Accounts::Features {

using Core::Errors::ApiException;
using Core::Errors::ErrorResponse;
using Korvane::Payment::V1::ClaimRequest;
using Korvane::Payment::V1::OrderStatus;
using Korvane::Payment::V1::QueryOrderRequest;
using Order = Korvane::Payment::V1::Order;

namespace detail {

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

}  // namespace detail

Platform::Rx::Observable<ClaimOrderAnswer> Payment::ClaimOrder(const Order& order, const std::string& extra) {
  std::weak_ptr<Payment> weak = weak_from_this();
  return Platform::Rx::FromAsync([weak, order, extra] {
    auto self = weak.lock();
    if (!self) throw Platform::ObjectDisposedException("Payment");
    return self->RunClaim(order, extra, Sdk::SignIn::Current());
  });
}

Platform::Task<ClaimOrderAnswer> Payment::RunClaim(Order order, std::string extra, Sdk::SignIn ticket,
                                                   std::optional<ClaimWrite>* undecided) {
  auto self = shared_from_this();
  ThrowIfGone();
  const std::string id = std::to_string(order.Id);
  if (!ticket.Holds("the claim of order " + id)) co_return Err<Order>(ClaimOrderErrorKind::UnknownError, {}, detail::kSignInEnded);
  // The extra may be the channel's purchase token: it stays out of the line.
  Platform::Log::Info(Platform::Text::FormatIndexed("[中台]ClaimOrder: orderId:{0} extra:{1}", {id, ""}));
  Platform::Log::Info("before callClaimAsync UpsertOrderInCache");
  ClaimWrite write{.before = EntryOf(order.Id), .written = {}};
  // Recorded so that a claim whose answer is lost leaves the order known. One claimed already
  // is not: its claim changes nothing, and stored it would count as not received.
  if (order.Status != OrderStatus::Claimed) {
    UpsertOrderInCache(order);
    write.written = EntryOf(order.Id);
  }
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
  // Answered for a sign-in that has ended: the order stays as recorded before the claim, for
  // that sign-in's next restore, and the channel is told nothing.
  if (!ticket.Holds("the claim of order " + id)) co_return Err<Order>(ClaimOrderErrorKind::UnknownError, error, detail::kSignInEnded);
  if (claimed) {
    UpsertOrderInCache(*claimed);
    const std::string third = claimed->Third_party_order_id.value_or("");
    // The order's extra is the channel's pre-pay text as received, which may carry a token.
    Platform::Log::Info("ClaimOrder.result: " +
                        Halvern::Agent::WithoutSecrets(
                            Platform::Json::Write(*claimed, {.rules = Korvane::Payment::V1::kPayRecordRules})) +
                        "Third_party_order_id:" + third);
    // Best effort: the service has the order claimed whatever the channel says.
    ConfirmWithAgent(third);
    co_return Ok<Order, ClaimOrderErrorKind>(*claimed);
  }
  if (!service_error) co_return Err<Order>(ClaimOrderErrorKind::UnknownError, error);
  const auto kind = detail::KindOf(service_error->Error, detail::kClaimErrors, ClaimOrderErrorKind::UnknownError);
  // Claimed before, here or elsewhere: what this device knew of the order stays as it was, so a
  // restore still tells whether it was received; unless this claim may have been the one, which
  // its caller decides.
  if (kind == ClaimOrderErrorKind::OrderAlreadyClaimed && write.written) {
    if (undecided)
      *undecided = write;
    else
      PutBack(order.Id, write.before, write.written);
  }
  if (service_error->Error == detail::kOrderAlreadyClaimed && service_error->Errordetails) {
    auto it = service_error->Errordetails->find("third_party_order_id");
    if (it != service_error->Errordetails->end() && it->second) ConfirmWithAgent(*it->second);
  }
  co_return Err<Order>(kind, error, "", detail::DetailsOf(*service_error));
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
      Platform::Log::Info("QueryOrder success,order status is: " + detail::StatusName(answer->Data().Status));
      co_return answer->Data().Status == OrderStatus::Paid || answer->Data().Status == OrderStatus::Claimed;
    }
    Platform::Log::Info("QueryOrder failed: " + answer->Error().ToString());
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "OnQueryOrder");
  }
  co_return false;
}

// ---- service errors as results ----

PurchaseAnswer PaymentErrorResponseExtension::PurchaseErr(const ApiException<ErrorResponse>& e, PurchaseErrorKind kind) {
  return Err<Order>(kind, std::make_exception_ptr(e), "", detail::DetailsOf(e.Result()));
}
ClaimOrderAnswer PaymentErrorResponseExtension::ClaimOrderErr(const ApiException<ErrorResponse>& e,
                                                              ClaimOrderErrorKind kind) {
  return Err<Order>(kind, std::make_exception_ptr(e), "", detail::DetailsOf(e.Result()));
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
