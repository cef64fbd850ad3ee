/*
 * Sends the version check through the Post overload that takes no record, so the body stays empty.
 */
#include "game_api/client/app_client.h"

namespace Korvane::Services::Emberwake {

Platform::Task<CheckAppVersionReply> AppClient::CheckAppVersionAsync(Platform::CancellationToken ct) {
  return Post<CheckAppVersionReply>("App", "CheckAppVersion", ct);
}

}  // namespace Korvane::Services::Emberwake
