/*
 * Turns the three rune operations into POSTs through the inherited Post template. The template
 * argument picks the reply record, the two texts pick area and operation, and the token is moved
 * on because the by-value parameter has no further use.
 */
#include "game_api/growth/rune_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<RuneUpgradeReply> RuneClient::RuneUpgradeAsync(const RuneUpgradeArg& body,
                                                              Platform::CancellationToken ct) {
  return Post<RuneUpgradeReply>("Rune", "RuneUpgrade", body, std::move(ct));
}

Platform::Task<RuneUpgradeAllReply> RuneClient::RuneUpgradeAllAsync(Platform::CancellationToken ct) {
  return Post<RuneUpgradeAllReply>("Rune", "RuneUpgradeAll", std::move(ct));
}

Platform::Task<ExchangeRuneReply> RuneClient::ExchangeRuneAsync(const ExchangeRuneArg& body,
                                                                Platform::CancellationToken ct) {
  return Post<ExchangeRuneReply>("Rune", "ExchangeRune", body, std::move(ct));
}

}  // namespace Korvane::Services::Emberwake
