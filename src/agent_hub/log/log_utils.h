// The kit's developer log and the on-disk log cache.
//
//   LogUtils::SetLogEnbale("Payment", true);
//   LogUtils::ShowLog("Payment", "claim sent");          // "[MT] Payment claim sent"
//
//   LogUtils::StartLogCache(1000, 4 << 20);              // capture every engine log line
//   ...
//   LogUtils::StopLogCache();                            // blocks until the writer has ended
//
// Module switches are a filter only: a module that was never switched prints. "UnityIAP" and
// "Payment" start off.
//
// The cache captures every engine log line of every thread while the app is playing, as
// message, "\n", stack trace, "\n", and every cacheInterval milliseconds appends what was
// captured to persistent/"mt" as the standard Base64 of its UTF-8 bytes (batches follow one
// another with no separator). Starting the cache moves the previous "mt" to "mt_last". Each
// batch is charged twice its length in UTF-16 units against the limit; the count is kept for
// the life of the process. When a batch would reach the limit, or a write fails, the writer
// ends and capture stops, but the cache counts as started until StopLogCache. A credential after
// "Bearer " is masked before a line is kept.
//
// Nothing here raises: failures are logged. Any thread; StopLogCache and ClearLogCache block
// their caller for at most one interval and one batch write (the writer never needs the main
// thread, so the main thread may call them).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/base/log.h"

namespace Halvern {

class LogUtils {
 public:
  static constexpr int64_t kDefaultMaxLogSize = 0xA00000;  // MAX_LOG_SIZE until StartLogCache

  // Sets the module's switch, adding the module when new.
  static void SetLogEnbale(const std::string& moduleName, bool state);
  // "[MT] " + moduleName + " " + msg as an information line, unless the module is switched off.
  static void ShowLog(const std::string& moduleName, std::string_view msg);
  // msg, only while the global switch is on (it starts off and nothing turns it on).
  static void ShowLog(std::string_view msg);

  // Takes the interval (milliseconds) and the size limit (bytes) even when the cache already
  // runs; then starts it unless it runs ("[MT] LogCache Has Enabled").
  static void StartLogCache(int64_t cacheInterval, int64_t cacheSize);
  // Ends capture and the writer and waits for the writer. Before any start: returns at once.
  static void StopLogCache();
  // StopLogCache, then deletes "mt" and "mt_last".
  static void ClearLogCache();

  // The capture callback (subscribed to the engine log while the cache is on).
  static void HandleLog(const std::string& logString, const std::string& stackTrace,
                        Platform::LogType type);
  // The writer loop; runs on the thread pool until token is cancelled, the limit is reached or
  // a write fails.
  static Platform::Task<void> WriteLogToFile(Platform::CancellationToken token);

  // persistent/"mt" and persistent/"mt_last".
  static std::string LogPath();
  static std::string BackupPath();
  // Bytes charged to the cache in this process (hasCacheCount) and the current limit.
  static int64_t HasCacheCount();
  static int64_t MaxLogSize();
  static bool IsLogCacheEnabled();
};

}  // namespace Halvern
