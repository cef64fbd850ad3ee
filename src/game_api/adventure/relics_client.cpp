#include "game_api/adventure/relics_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<GenerateRelicsReply> RelicsClient::GenerateRelicsAsync(const GenerateRelicsArg& body,
                                                                      Platform::CancellationToken ct) {
  return Post<GenerateRelicsReply>("Relics", "GenerateRelics", body, ct);
}

Platform::Task<PruchaseRelicReply> RelicsClient::PruchaseRelicAsync(const PruchaseRelicsArg& body,
                                                                    Platform::CancellationToken ct) {
  return Post<PruchaseRelicReply>("Relics", "PruchaseRelic", body, ct);
}

Platform::Task<PruchaseItemReply> RelicsClient::PruchaseItemAsync(const PruchaseItemArg& body,
                                                                  Platform::CancellationToken ct) {
  return Post<PruchaseItemReply>("Relics", "PruchaseItem", body, ct);
}

}  // namespace Korvane::Services::Emberwake
