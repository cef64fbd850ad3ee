/*
 * Holds the one ad-mediation SDK of the process in a mutex-guarded slot and fills it with a fake
 * on first demand. Installing null empties the slot, which is also how the process-state reset
 * works.
 */
#include "agent_hub/wrappers/ad_mediation_sdk.h"

#include <mutex>

#include "agent_hub/wrappers/fake_ad_mediation_sdk.h"
#include "platform/base/process_state.h"

namespace Halvern {
namespace {

struct Slot {
  std::mutex mu;
  std::shared_ptr<AdMediationSdk> sdk;
};

Slot& Installation() {
  // Built on first call, so it is ready even when used during static initialisation.
  static auto* slot = new Slot;
  return *slot;
}

// The next Installed() makes a fresh fake again.
const bool registered =
    Platform::ProcessState::Register("agent_hub.ad_mediation_sdk", [] { AdMediationSdk::Install(nullptr); });

}  // namespace

const char* ToString(AdForm form) noexcept {
  switch (form) {
    case AdForm::RewardedVideo: return "RewardedVideo";
    case AdForm::Interstitial: return "Interstitial";
    case AdForm::Banner: return "Banner";
  }
  return "?";
}

std::shared_ptr<AdMediationSdk> AdMediationSdk::Installed() {
  auto& slot = Installation();
  std::lock_guard lock(slot.mu);
  // Made under the lock, so callers that race for the first use share one fake.
  if (!slot.sdk) slot.sdk = std::make_shared<FakeAdMediationSdk>();
  return slot.sdk;
}

void AdMediationSdk::Install(std::shared_ptr<AdMediationSdk> sdk) {
  auto& slot = Installation();
  std::lock_guard lock(slot.mu);
  slot.sdk = std::move(sdk);
}

}  // namespace Halvern
