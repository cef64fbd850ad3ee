/*
 * Posts the ids of guild-hall customisations to apply or to purchase. The two requests look alike
 * but are separate record types, and a false reply is a normal result, not a failed call.
 */
#include "game_api/player/guild_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<bool> GuildClient::ApplyGuildCustomizeAsync(const ApplyGuildCustomizeArg& body,
                                                           Platform::CancellationToken ct) {
  return Post<bool>("Guild", "ApplyGuildCustomize", body, ct);
}

Platform::Task<bool> GuildClient::PurchaseGuildCustomizeAsync(const PurchaseGuildCustomizeArg& body,
                                                              Platform::CancellationToken ct) {
  return Post<bool>("Guild", "PurchaseGuildCustomize", body, ct);
}

}  // namespace Korvane::Services::Emberwake
