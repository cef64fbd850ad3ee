#include "game_api/adventure/foretell_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<InitForetellReply> ForetellClient::InitForetellAsync(const InitForetellArg& body,
                                                                    Platform::CancellationToken ct) {
  return Post<InitForetellReply>("Foretell", "InitForetell", body, ct);
}

Platform::Task<RefreshForetellOptionReply> ForetellClient::RefreshForetellOptionAsync(
    const RefreshForetellOptionArg& body, Platform::CancellationToken ct) {
  return Post<RefreshForetellOptionReply>("Foretell", "RefreshForetellOption", body, ct);
}

Platform::Task<ChooseForetellReply> ForetellClient::ChooseForetellAsync(const ChooseForetellArg& body,
                                                                        Platform::CancellationToken ct) {
  return Post<ChooseForetellReply>("Foretell", "ChooseForetell", body, ct);
}

}  // namespace Korvane::Services::Emberwake
