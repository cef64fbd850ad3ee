// The pay service: the products for sale, the player's orders, and making, reading and claiming
// an order. The payment feature builds the one instance on the shared HTTP client, with its base
// address as base URL, and keeps it for the life of the app.
//
//   auto pay = std::make_shared<PayClient>(http->BaseAddress(), http);
//   PurchaseReply made = co_await pay->PurchaseAsync(PurchaseRequest{.Sku_id = sku, .Qty = 1});
//   ClaimReply claimed = co_await pay->ClaimAsync(ClaimRequest{.Order_id = made.Order->Id});
//
// Every operation is a POST to BaseUrl + "/v1/Pay/<Operation>" in the shape of
// service_core/rest/platform_service_client.h, with the records of pay_records.h (64-bit
// integers written as decimal texts, for values outside records too). ListUnshippedOrdersAsync
// and ClaimUnshippedOrdersAsync send an empty body typed "application/json; charset=utf-8".
// While the engine reports no network, ClaimAsync fails at once with "Network Unreachable"
// (-100) and sends nothing; the others send anyway and fail with -100 only when the send then
// fails. Nothing is retried or logged: claims carry channel data, purchase tokens among them.
// Any thread; see the base for where replies complete.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "payment/service/pay_records.h"
#include "service_core/rest/platform_service_client.h"

namespace Korvane::Payment::V1 {

class PayClient : public Services::Core::PlatformServiceClient {
 public:
  PayClient(std::optional<std::string> baseUrl, std::shared_ptr<Platform::Http::HttpClient> httpClient);

  // Every operation is virtual: a derived client may stand in for any of them (an override keeps
  // the default token).
  virtual Platform::Task<ListSKUReply> ListSKUAsync(std::optional<ListSKURequest> body,
                                                    Platform::CancellationToken ct = {});
  virtual Platform::Task<ListOrderReply> ListOrderAsync(std::optional<ListOrderRequest> body,
                                                        Platform::CancellationToken ct = {});
  // The orders paid and not delivered yet.
  virtual Platform::Task<ListOrderReply> ListUnshippedOrdersAsync(Platform::CancellationToken ct = {});
  // Claims every paid order not delivered yet; answers the claimed ones.
  virtual Platform::Task<ListOrderReply> ClaimUnshippedOrdersAsync(Platform::CancellationToken ct = {});
  virtual Platform::Task<PurchaseReply> PurchaseAsync(std::optional<PurchaseRequest> body,
                                                      Platform::CancellationToken ct = {});
  virtual Platform::Task<QueryOrderReply> QueryOrderAsync(std::optional<QueryOrderRequest> body,
                                                          Platform::CancellationToken ct = {});
  virtual Platform::Task<ClaimReply> ClaimAsync(std::optional<ClaimRequest> body, Platform::CancellationToken ct = {});

 protected:
  void UpdateJsonSerializerSettings(Platform::Json::Rules& settings) const override;
};

}  // namespace Korvane::Payment::V1
