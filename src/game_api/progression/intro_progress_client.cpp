/*
 * Turns the two intro operations into Post calls on one area; the template argument picks what the
 * reply is decoded into, a record for FinishIntro and a bare bool for UpdateFirstTimeIntro.
 */
#include "game_api/progression/intro_progress_client.h"

namespace Korvane::Services::Emberwake {

namespace {
constexpr const char* kArea = "IntroProgress";
}  // namespace

Platform::Task<FinishIntroReply> IntroProgressClient::FinishIntroAsync(Platform::CancellationToken ct) {
  return Post<FinishIntroReply>(kArea, "FinishIntro", ct);
}

Platform::Task<bool> IntroProgressClient::UpdateFirstTimeIntroAsync(const UpdateFirstTimeIntroArg& body,
                                                                    Platform::CancellationToken ct) {
  return Post<bool>(kArea, "UpdateFirstTimeIntro", body, ct);
}

}  // namespace Korvane::Services::Emberwake
