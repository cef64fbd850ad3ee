/*
 * Turns each pay operation into a route plus an offline policy and hands it, with the moved body
 * and token, to the base client's Send, which does the HTTP and JSON work. The methods keep no
 * state of their own, so calls do not depend on one another here.
 */
#include "payment/service/pay_client.h"

namespace Korvane::Payment::V1 {

using Services::Core::NoNetworkPolicy;
using Services::Core::PlatformOperation;

namespace {

// The route is taken as a view; callers pass literals, which outlive any pending send.
PlatformOperation Post(std::string_view route, NoNetworkPolicy offline = NoNetworkPolicy::NoteSend) {
  return {"POST", route, offline};
}

}  // namespace

PayClient::PayClient(std::optional<std::string> baseUrl, std::shared_ptr<Platform::Http::HttpClient> httpClient)
    : PlatformServiceClient(std::move(baseUrl), std::move(httpClient)) {}

void PayClient::UpdateJsonSerializerSettings(Platform::Json::Rules& settings) const {
  // An order id of 42 is written as "42"; as a bare number, an id above 2^53 could lose digits in
  // a reader that uses doubles.
  settings.int64 = Platform::Json::Int64Form::String;
}

Platform::Task<ListSKUReply> PayClient::ListSKUAsync(std::optional<ListSKURequest> body, Platform::CancellationToken ct) {
  return Send<ListSKUReply>(Post("/v1/Pay/ListSKU"), std::move(body), std::move(ct));
}

Platform::Task<ListOrderReply> PayClient::ListOrderAsync(std::optional<ListOrderRequest> body,
                                                         Platform::CancellationToken ct) {
  return Send<ListOrderReply>(Post("/v1/Pay/ListOrder"), std::move(body), std::move(ct));
}

Platform::Task<ListOrderReply> PayClient::ListUnshippedOrdersAsync(Platform::CancellationToken ct) {
  return Send<ListOrderReply>(Post("/v1/Pay/ListUnshippedOrders"), std::move(ct));
}

Platform::Task<ListOrderReply> PayClient::ClaimUnshippedOrdersAsync(Platform::CancellationToken ct) {
  // Keeps the default policy, unlike ClaimAsync, so a failure while offline does not by itself
  // prove that nothing was claimed.
  return Send<ListOrderReply>(Post("/v1/Pay/ClaimUnshippedOrders"), std::move(ct));
}

Platform::Task<PurchaseReply> PayClient::PurchaseAsync(std::optional<PurchaseRequest> body,
                                                       Platform::CancellationToken ct) {
  return Send<PurchaseReply>(Post("/v1/Pay/Purchase"), std::move(body), std::move(ct));
}

Platform::Task<QueryOrderReply> PayClient::QueryOrderAsync(std::optional<QueryOrderRequest> body,
                                                           Platform::CancellationToken ct) {
  return Send<QueryOrderReply>(Post("/v1/Pay/QueryOrder"), std::move(body), std::move(ct));
}

Platform::Task<ClaimReply> PayClient::ClaimAsync(std::optional<ClaimRequest> body, Platform::CancellationToken ct) {
  // Refuse covers only a network known to be down beforehand. A claim already sent may have been
  // carried out even if its answer is lost.
  return Send<ClaimReply>(Post("/v1/Pay/Claim", NoNetworkPolicy::Refuse), std::move(body), std::move(ct));
}

}  // namespace Korvane::Payment::V1
