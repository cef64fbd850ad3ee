/*
 * Sends both token requests through the inherited Send, whose type argument decides whether a
 * reply is read: void for the refresh, a string for the get.
 */
#include "service_core/clients/access_token_client.h"

namespace Korvane::Questionnaire::V1 {

Platform::Task<void> AccessTokenClient::RefreshAsync(Platform::CancellationToken ct) {
  return Send<void>({"PUT", "/AccessToken/Refresh"}, std::move(ct));
}

Platform::Task<std::string> AccessTokenClient::GetAsync(Platform::CancellationToken ct) {
  return Send<std::string>({"GET", "/AccessToken/Get"}, std::move(ct));
}

}  // namespace Korvane::Questionnaire::V1
