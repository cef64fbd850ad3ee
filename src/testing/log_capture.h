// Records every log line written while it lives, for asserting exact log texts.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/log.h"

namespace Platform::Testing {

struct LogLine {
  LogType type;
  std::string message;
};

class LogCapture {
 public:
  LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  std::vector<std::string> Messages() const;
  // Lines that contain text.
  size_t Count(std::string_view text) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  // Lines of this type that contain text.
  size_t Count(LogType type, std::string_view text) const;
  void Clear();

 private:
  mutable std::mutex mu_;
  std::vector<LogLine> lines_;
  Subscription subscription_;
};

}  // namespace Platform::Testing
