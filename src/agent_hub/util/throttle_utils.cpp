/*
 * Counts calls per tag in one process-wide map and turns a tag away for a while once it exceeds
 * its limit. CanExecute does the counting, locking and unlocking, while Update clears the counts
 * of windows that ran out. Without Update a count is cleared just by a lock that ends or a
 * refresh. Every access to the map happens under the one mutex in State.
 */
#include "agent_hub/util/throttle_utils.h"

#include "platform/engine/time.h"
#include "platform/base/process_state.h"

namespace Halvern {

ThrottleUtils::State& ThrottleUtils::Configs() {
  // Made on first use together with its reset callback, which empties the map but leaves the State
  // in place, so references to it stay good.
  static State* state = [] {
    auto* made = new State;
    Platform::ProcessState::Register("agent_hub.throttles", [made] {
      std::lock_guard lock(made->mu);
      made->_throttleConfigs.clear();
    });
    return made;
  }();
  return *state;
}

void ThrottleUtils::AddThrottleMethod(ThrottleConfig config) {
  State& s = Configs();
  std::lock_guard lock(s.mu);
  // The tag is copied first because config is moved from in the same statement that needs the key.
  std::string tag = config.Tag;
  s._throttleConfigs[tag] = std::move(config);
}

void ThrottleUtils::RemoveThrottleMethod(const std::string& tag) {
  State& s = Configs();
  std::lock_guard lock(s.mu);
  s._throttleConfigs.erase(tag);
}

bool ThrottleUtils::CanExecute(const std::string& tag) {
  const int64_t now = GetTime();
  State& s = Configs();
  std::lock_guard lock(s.mu);
  auto it = s._throttleConfigs.find(tag);
  if (it == s._throttleConfigs.end()) return true;
  ThrottleConfig& config = it->second;
  if (config.IsLocked) {
    // The end is exclusive: a lock of 100 ms set at 600 still refuses at 699 and is lifted here at
    // 700, with no need for Update.
    if (now - config.LastLockedTime < config.LockTimes) return false;
    config.CurrentCounts = 0;
    config.IsLocked = false;
  }
  // The first counted call opens the window, so its length runs from that call.
  if (config.CurrentCounts++ == 0) config.CurrentLifeStartTime = now;
  if (config.CurrentCounts <= config.LimitCounts) return true;
  config.IsLocked = true;
  // Raised before the length is computed, so with base 3000 and delta 3000 the first lock lasts
  // 3000 + 3000 x 1 = 6000 ms and the second 9000.
  config.HasLockedCounts += 1;
  config.LockTimes = config.BaseLockTime + config.DeltaTimes * config.HasLockedCounts;
  config.LastLockedTime = now;
  return false;
}

void ThrottleUtils::ReFreshThrottleMethod(const std::string& tag,
                                          ReFreshThrottleType freshThrottleType) {
  State& s = Configs();
  std::lock_guard lock(s.mu);
  auto it = s._throttleConfigs.find(tag);
  if (it == s._throttleConfigs.end()) return;
  it->second.CurrentCounts = 0;
  it->second.IsLocked = false;
  if (freshThrottleType == ReFreshThrottleType::Complete) it->second.HasLockedCounts = 0;
}

void ThrottleUtils::Update() {
  const int64_t now = GetTime();
  State& s = Configs();
  std::lock_guard lock(s.mu);
  for (auto& [tag, config] : s._throttleConfigs) {
    // A window that opened at engine time 0 is a real window too: only -1 means "none yet".
    if (now - config.LastLockedTime > config.LockTimes && config.CurrentLifeStartTime >= 0 &&
        now - config.CurrentLifeStartTime > config.DetectTimes) {
      StartNewLife(config);
    }
  }
}

int64_t ThrottleUtils::GetTime() { return Platform::Time::UnscaledTimeMillis(); }

void ThrottleUtils::StartNewLife(ThrottleConfig& config) {
  // IsLocked is left alone: CanExecute lifts the lock itself on the next call.
  config.CurrentCounts = 0;
  config.CurrentLifeStartTime = GetTime();
}

}  // namespace Halvern
