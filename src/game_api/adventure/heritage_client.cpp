#include "game_api/adventure/heritage_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<PruchaseHeritageReply> HeritageClient::PruchaseHeritageAsync(const PruchaseHeritageArg& body,
                                                                            Platform::CancellationToken ct) {
  return Post<PruchaseHeritageReply>("Heritage", "PruchaseHeritage", body, ct);
}

}  // namespace Korvane::Services::Emberwake
