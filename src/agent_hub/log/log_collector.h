// Collects log lines and uploads them in batches to a log-collection endpoint.
//
//   LogCollector collector;
//   collector.Start("https://logs.example.test/collect", session_id);
//   collector.Label("entered battle");
//   ...
//   collector.Stop();                                   // uploads what is pending
//
// Lines come from logcat when the Android side can read it (through LogcatListener), otherwise
// from the engine log of every thread, formatted "[thread] yyyy-MM-ddTHH:mm:ss L message"
// (local time; a stack trace follows after "\n" for levels other than information). There is
// no timer: a line that arrives more than FLUSH_INTERVAL after the last flush, or with more
// than FLUSH_LINES lines waiting, starts an upload of everything queued; Stop uploads the rest.
// One upload runs at a time per collector; lines queue meanwhile. Each line goes to the endpoint
// and session that were current when it arrived, so lines still waiting at a restart go out
// under their own session (lines queued before the first Start go to the first). A credential
// after "Bearer " is masked before a line is queued.
//
// An upload POSTs the lines joined by "\n" as "text/plain" with "LOG-ID" (1, 2, ... per
// collector) and "SESSION-ID"; from 500 bytes on, gzipped with "Content-Encoding: gzip". The
// reply is a LogPostResult. Three attempts: a name-lookup, connect, send, receive or closed
// connection failure, or a failure outside the request (a reply that is not JSON), is tried
// again after 339, 452, 565 ms; an empty reply is tried again at once; any other network
// outcome (an error status, a time-out, a refused certificate) drops the batch quietly. After
// the last wait: "Failed to upload log N to <endpoint>/<session>, log Lost". A dropped batch is
// never queued again. Certificates are checked by the platform and the process-wide hook.
//
// Nothing raises. Any thread. The collector may be destroyed with an upload running; the
// upload finishes on its own.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/async/task.h"
#include "platform/base/log.h"
#include "platform/json/record.h"

namespace Halvern {

// The endpoint's reply: err 0 means the batch was taken.
struct LogPostResult {
  int32_t err = 0;
  std::string msg{};
};
JSON_RECORD(LogPostResult, err, msg);

struct LogCollectorOptions {
  // The pause before a retry; the process clock's Delay unless set (tests record the pauses).
  std::function<Platform::Task<void>(std::chrono::milliseconds)> retry_wait{};
};

class LogCollector {
 public:
  static constexpr double FLUSH_INTERVAL = 60.0;  // seconds
  static constexpr size_t FLUSH_LINES = 500;

  explicit LogCollector(LogCollectorOptions options = {});
  // Stops (and so uploads what is pending).
  ~LogCollector();
  LogCollector(const LogCollector&) = delete;
  LogCollector& operator=(const LogCollector&) = delete;

  // Stops the previous source, keeps the endpoint and session, then listens to logcat or, when
  // it cannot be read, to the engine log.
  void Start(std::string serverPostURL, std::string sessionID);
  // Stops listening and uploads what is pending.
  void Stop();
  // Queues "[thread] time L text".
  void Label(std::string_view text);

  // The line sinks: a logcat line as it is, an engine log line to be formatted.
  void ReceivedLog(std::string line);
  void ReceivedUnityLog(const std::string& line, const std::string& stackTrace, Platform::LogType type);

  // Starts an upload of every queued line unless one runs; does not wait for it.
  void Flush();
  // True while an upload that Flush started runs.
  bool IsFlushing() const;
  // Uploads one batch (see above) to the current endpoint; ends when the upload has ended,
  // never faulted.
  Platform::Task<void> postLogTextToServer(std::vector<std::string> lines);

  // The content encoding (none or "gzip") and the bytes to send.
  static std::pair<std::optional<std::string>, std::string> Compress(std::string data);
  // gzip at the fastest level.
  static std::string CompressGzip(std::string_view data);
  static std::string LogTypeToString(Platform::LogType type);

 private:
  struct Impl;
  std::shared_ptr<Impl> impl_;
};

}  // namespace Halvern
