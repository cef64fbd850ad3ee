/*
 * Implements the Summon operations as thin forwards to GameApiClient's Post, which gets the area,
 * the operation name, the request record if there is one, and the token. The reply record is
 * chosen by the template argument, and the task Post returns goes straight to the caller.
 * Arguments are not checked here, so a count of 0 is sent as it stands.
 */
#include "game_api/economy/summon_client.h"

namespace Korvane::Services::Emberwake {

namespace {
// The tests expect this as the first part of the route, as in "/Summon/SummonRole", so changing it
// moves all nine operations.
constexpr const char* kArea = "Summon";
}

// The records lack the "Confirm" of the operation name; the route follows the method name, not the
// record names.
Platform::Task<ChangeUpRoleReply> SummonClient::ChangeUpRoleConfirmAsync(const ChangeUpRoleArg& body,
                                                                         Platform::CancellationToken ct) {
  return Post<ChangeUpRoleReply>(kArea, "ChangeUpRoleConfirm", body, ct);
}

Platform::Task<SummonExchangeReply> SummonClient::SummonExchangeAsync(const SummonExchangeArg& body,
                                                                      Platform::CancellationToken ct) {
  return Post<SummonExchangeReply>(kArea, "SummonExchange", body, ct);
}

Platform::Task<SkinSummonExchangeReply> SummonClient::SkinSummonExchangeAsync(const SkinSummonExchangeArg& body,
                                                                              Platform::CancellationToken ct) {
  return Post<SkinSummonExchangeReply>(kArea, "SkinSummonExchange", body, ct);
}

Platform::Task<SkinExchangePointPurchaseReply> SummonClient::SkinExchangePointPurchaseAsync(
    const SkinExchangePointPurchaseArg& body, Platform::CancellationToken ct) {
  return Post<SkinExchangePointPurchaseReply>(kArea, "SkinExchangePointPurchase", body, ct);
}

Platform::Task<FreshSpecialSummonReply> SummonClient::FreshSpecialSummonAsync(const FreshSpecialSummonArg& body,
                                                                              Platform::CancellationToken ct) {
  return Post<FreshSpecialSummonReply>(kArea, "FreshSpecialSummon", body, ct);
}

// Has no request record, so it uses the form of Post that takes no body.
Platform::Task<FreshPublicSummonReply> SummonClient::FreshPublicSummonAsync(Platform::CancellationToken ct) {
  return Post<FreshPublicSummonReply>(kArea, "FreshPublicSummon", ct);
}

Platform::Task<PublicSummonReply> SummonClient::PublicSummonAsync(const PublicSummonArg& body,
                                                                  Platform::CancellationToken ct) {
  return Post<PublicSummonReply>(kArea, "PublicSummon", body, ct);
}

Platform::Task<SummonReply> SummonClient::SummonRoleAsync(const SummonArg& body, Platform::CancellationToken ct) {
  return Post<SummonReply>(kArea, "SummonRole", body, ct);
}

// Shares SummonArg with SummonRoleAsync; only the operation name and the reply type tell the two
// calls apart.
Platform::Task<SummonSkinReply> SummonClient::SummonSkinAsync(const SummonArg& body, Platform::CancellationToken ct) {
  return Post<SummonSkinReply>(kArea, "SummonSkin", body, ct);
}

}  // namespace Korvane::Services::Emberwake
