/*
 * Posts a gift code and decodes what it grants; the bundle is optional, so a decoded reply may
 * still hold no rewards.
 */
#include "game_api/player/gift_code_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<ClaimGiftCodeReply> GiftCodeClient::ClaimGiftCodeAsync(const ClaimGiftCodeArg& body,
                                                                      Platform::CancellationToken ct) {
  return Post<ClaimGiftCodeReply>("GiftCode", "ClaimGiftCode", body, ct);
}

}  // namespace Korvane::Services::Emberwake
