/*
 * Posts the exchange through the inherited Send and moves the body into it; naming NoteSend is
 * what lets the request go out while offline.
 */
#include "service_core/clients/gift_code_client.h"

namespace Korvane::GiftCode::V1 {

using Services::Core::NoNetworkPolicy;

Platform::Task<ExchangeReply> GiftCodeClient::ExchangeAsync(std::optional<ExchangeRequest> body,
                                                            Platform::CancellationToken ct) {
  return Send<ExchangeReply>({"POST", "/v1/GiftCode/Exchange", NoNetworkPolicy::NoteSend}, std::move(body),
                             std::move(ct));
}

}  // namespace Korvane::GiftCode::V1
