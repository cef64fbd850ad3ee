/*
 * Forwards each Saga operation to the inherited Post, which builds a route such as
 * "/Saga/SagaConfirm". Post writes the body to JSON before it returns its task, so the referenced
 * record need not outlive the call. The template argument picks the reply record.
 */
#include "game_api/adventure/saga_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<SagaConfirmReply> SagaClient::SagaConfirmAsync(const SagaConfirmArg& body,
                                                              Platform::CancellationToken ct) {
  return Post<SagaConfirmReply>("Saga", "SagaConfirm", body, ct);
}

Platform::Task<OnGemClickedReply> SagaClient::OnGemClickedAsync(const OnGemClickedArg& body,
                                                                Platform::CancellationToken ct) {
  return Post<OnGemClickedReply>("Saga", "OnGemClicked", body, ct);
}

Platform::Task<WatchSagaGuaranteeAdsReply> SagaClient::WatchSagaGuaranteeAdsAsync(
    const WatchSagaGuaranteeAdsArg& body, Platform::CancellationToken ct) {
  return Post<WatchSagaGuaranteeAdsReply>("Saga", "WatchSagaGuaranteeAds", body, ct);
}

}  // namespace Korvane::Services::Emberwake
