// One URL into one local file over the platform's plain web-request stack.
//
//   bool ok = co_await HttpDownload::Download(url, path, /*checkEtag=*/true, /*retry=*/3);
//
// A 2xx reply replaces the file with the body (atomically; missing folders are made). With
// checkEtag the request carries "If-None-Match" with the upper-case MD5 hex of the current file
// ("" when there is none), and a 304 counts as success with the file left as it is
// ("File not changed: " + path). Everything else is logged at information level and answers
// false; nothing raises. A new connection gets kConnectTimeout. Works on the thread pool; the
// task may be awaited from any thread. Certificates are checked by the platform and the
// process-wide hook.
#pragma once

#include <chrono>
#include <string>

#include "platform/async/task.h"

namespace Halvern {

class HttpDownload {
 public:
  static constexpr std::chrono::milliseconds kConnectTimeout = std::chrono::seconds(15);

  static Platform::Task<bool> Download(std::string url, std::string localfile, bool checkEtag);
  // Up to retry attempts (at least one), one after the other, until one succeeds.
  static Platform::Task<bool> Download(std::string url, std::string localfile, bool checkEtag, int retry);
};

}  // namespace Halvern
