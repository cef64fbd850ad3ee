// The click throttle of the account actions a player can trigger over and over (login,
// registration, password reset, sending and checking a code). Each action has a tag; before it
// runs, its flow calls CheckFrequent(tag): the click joins the tag's history, the history is
// cut into bursts, and a burst with more clicks than the tag allows answers "frozen for so many
// seconds". The throttle blocks nothing itself: the caller enforces the answer.
//
//   FrequentCheckUtil::FreshFreezeTime("LoginTag", 5, 0.1f, 5000, 2, 6);
//   auto [frozen, seconds] = FrequentCheckUtil::CheckFrequent("LoginTag");
//   if (frozen) ShowBlockingWindow(seconds);
//
// The history of a tag is stored (key "FrequentCheckCache_" + tag, through DataHelper, as a JSON
// array of local ISO 8601 times, oldest first), so clicks of the previous run still count.
// Configurations, current freeze lengths and wait ends live in memory and start over with every
// process. Times are the local wall clock of the process clock.
//
// A tag without a configuration is a KeyNotFoundException. A stored history that cannot be read
// is logged and the tag starts from an empty one.
// Thread: the main thread (any thread is safe).
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/base/date_time.h"

namespace Korvane::Services::Accounts::Utils {

class FrequentCheckUtil {
 public:
  struct FrequentCheckConfig {
    float FreezeTime = 0;           // seconds, the base freeze length
    float Factorial = 0;            // seconds added to the freeze length after each freeze
    int32_t ThrottleMillSeconds = 0;  // width of a burst
    int32_t CheckLockCount = 0;     // most clicks allowed in one burst
    int32_t CacheCount = 0;         // history entries kept when the history is trimmed
  };

  // Records a click now and decides: (true, freeze seconds) when a burst of the history holds
  // more than CheckLockCount clicks (the history is then cut to its last CheckLockCount and the
  // freeze length grows by Factorial), else (false, 0). Either way the tag's wait ends the
  // answer's freeze length (frozen) or the current freeze length (allowed) from now.
  static std::pair<bool, float> CheckFrequent(const std::string& tag);
  // Sets the tag's configuration and puts its freeze length back to freezeTime; the history and
  // the wait end stay.
  static void FreshFreezeTime(const std::string& tag, float freezeTime, float factorial, int32_t millSeconds,
                              int32_t checkLockCount, int32_t cache);
  // The current freeze length; with addFactorial it grows by Factorial afterwards (the value
  // before the increase is answered).
  static float GetFreezeTime(const std::string& tag, bool addFactorial);
  // When the tag's current wait ends; (false, default) before any check of the tag in this
  // process.
  static std::pair<bool, Platform::DateTime> GetUnFreezeTime(const std::string& tag);

  // The bursts of a time list: each burst holds the times at most millisecond after its first
  // time (a time before it, after a clock change, joins it). An empty list gives one empty burst.
  static std::vector<std::vector<Platform::DateTime>> Throttle(const std::vector<Platform::DateTime>& dateTimes,
                                                                int32_t millisecond);
  // The same on Unix seconds, read as local times.
  static std::vector<std::vector<int64_t>> Throttle(const std::vector<int64_t>& unixLongData, int32_t millisecond);

  // The last N elements in their order (all when N is at least the count, none when N <= 0).
  template <typename T>
  static std::vector<T> TakeLast(const std::vector<T>& source, int32_t N) {
    const size_t keep = N <= 0 ? 0 : std::min(source.size(), static_cast<size_t>(N));
    return std::vector<T>(source.end() - static_cast<std::ptrdiff_t>(keep), source.end());
  }

 private:
  static std::vector<Platform::DateTime> LoadCache(const std::string& tag);
  static void SaveCache(const std::string& tag, const std::vector<Platform::DateTime>& data);
  static std::vector<Platform::DateTime>& GetDateCache(const std::string& tag);
  static void AddDateCache(const std::string& tag, const Platform::DateTime& dateTime);
  static void ClearDateCache(std::vector<Platform::DateTime>& data, int32_t CacheCount);
};

}  // namespace Korvane::Services::Accounts::Utils
