/*
 * Copies log messages into a list through a callback registered with Log::Subscribe; one mutex
 * guards that list, and readers get copies or counts, so lines may arrive meanwhile.
 */
#include "testing/log_capture.h"

namespace Platform::Testing {

LogCapture::LogCapture() {
  // subscription_ is the last member declared, so it is destroyed before the lines_ and mu_ that
  // this callback uses.
  subscription_ = Log::Subscribe([this](const std::string& message, const std::string&, LogType type) {
    std::lock_guard lock(mu_);
    lines_.push_back({type, message});
  });
}

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mu_);
  return lines_;
}

std::vector<std::string> LogCapture::Messages() const {
  std::lock_guard lock(mu_);
  std::vector<std::string> out;
  for (const auto& line : lines_) out.push_back(line.message);
  return out;
}

// An empty text counts every line.
size_t LogCapture::Count(std::string_view text) const {
  std::lock_guard lock(mu_);
  size_t n = 0;
  for (const auto& line : lines_)
    if (line.message.find(text) != std::string::npos) ++n;
  return n;
}

size_t LogCapture::Count(LogType type, std::string_view text) const {
  std::lock_guard lock(mu_);
  size_t n = 0;
  for (const auto& line : lines_)
    if (line.type == type && line.message.find(text) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mu_);
  lines_.clear();
}

}  // namespace Platform::Testing
