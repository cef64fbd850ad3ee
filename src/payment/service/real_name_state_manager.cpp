/*
 * Keeps one process-wide purchase check and puts each question about a price to it.
 * SetCanPurchaseFunc swaps the check under a lock; CanPurchase copies it under the same lock and
 * returns its stream, or logs and answers yes when none is set.
 */
#include "payment/service/real_name_state_manager.h"

#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/rx/creation.h"

namespace {

constexpr const char* kNoCheck =
    "This channel has not found any anti-addiction library implementation. If you confirm that this channel wants to "
    "completely remove the anti-addiction logic, please ignore this log.";

}  // namespace

RealNameStateManager& RealNameStateManager::Instance() {
  static RealNameStateManager* instance = [] {
    // Never deleted, so references from Instance() stay valid until the process ends; a reset only
    // clears the check.
    auto* made = new RealNameStateManager();
    // The check belongs to the process's real-name module; a new process starts without one.
    Platform::ProcessState::Register(
        "payment.real_name_state_manager", [made] { made->SetCanPurchaseFunc(nullptr); },
        Platform::ProcessState::kFeatures);
    return made;
  }();
  return *instance;
}

void RealNameStateManager::SetCanPurchaseFunc(CanPurchaseFunc func) {
  std::lock_guard lock(mu_);
  _canPurchaseFunc = std::move(func);
}

Platform::Rx::Observable<RealNameStateManager::Answer> RealNameStateManager::CanPurchase(double price) const {
  CanPurchaseFunc check;
  {
    std::lock_guard lock(mu_);
    // The copy lets the check run outside the lock, so it may itself call SetCanPurchaseFunc
    // without deadlock, and a swap meanwhile does not disturb it.
    check = _canPurchaseFunc;
  }
  if (check) return check(price);
  Platform::Log::Info(kNoCheck);
  return Platform::Rx::Return(
      CheckCanPurchase::Ok(CanPurchaseResult{.StatusCode = -1, .RemainingAmount = 0}));
}
