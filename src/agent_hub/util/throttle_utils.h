// Per-tag call throttle on the engine's main thread: a tag allows LimitCounts calls per
// detection window of DetectTimes ms; the call beyond that locks the tag for a time that grows
// with every lock (BaseLockTime + DeltaTimes x locks so far). Times are milliseconds of
// unscaled engine time, 64-bit so they never wrap. The clock step Update runs at every fixed
// engine step (the agent hub drives it).
#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace Halvern {

struct ThrottleConfig {
  std::string Tag;
  int64_t DetectTimes = 0;   // window length
  int32_t LimitCounts = 0;   // calls allowed per window
  int64_t LockTimes = 0;     // length of the current lock (computed)
  int64_t DeltaTimes = 0;    // lock growth per lock
  int32_t HasLockedCounts = 0;
  int32_t CurrentCounts = 0;
  int64_t LastLockedTime = 0;
  bool IsLocked = false;
  int64_t CurrentLifeStartTime = -1;  // start of the current window; -1 before the first call
  int64_t BaseLockTime = 0;  // first lock's length
};

enum class ReFreshThrottleType {
  Current = 0,   // clear the window's count and the lock
  Complete = 1,  // also clear the lock count
};

class ThrottleUtils {
 public:
  // Registers config under its Tag, replacing an earlier one.
  static void AddThrottleMethod(ThrottleConfig config);
  static void RemoveThrottleMethod(const std::string& tag);
  // True when the call may go ahead; an unregistered tag always may.
  static bool CanExecute(const std::string& tag);
  static void ReFreshThrottleMethod(const std::string& tag, ReFreshThrottleType freshThrottleType);
  // The clock step: opens a new window for every tag whose lock is over and whose window ran out.
  static void Update();
  // Unscaled engine time in milliseconds.
  static int64_t GetTime();
  static void StartNewLife(ThrottleConfig& config);

 private:
  struct State {
    std::mutex mu;
    std::map<std::string, ThrottleConfig> _throttleConfigs;
  };
  static State& Configs();
};

}  // namespace Halvern
