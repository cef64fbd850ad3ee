// An MQTT logger that keeps every line, for asserting the exact diagnostics of a session.
#pragma once

#include <exception>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mqtt/mqtt_logger.h"

namespace Platform::Mqtt::Testing {

class RecordingMqttLogger final : public MqttLogger {
 public:
  struct Line {
    MqttLogLevel level;
    std::string source;
    std::string message;
    std::exception_ptr error;
  };

  void Publish(MqttLogLevel level, std::string_view source, std::string_view message,
               const std::exception_ptr& error) override {
    std::lock_guard lock(mu_);
    lines_.push_back({level, std::string(source), std::string(message), error});
  }

  std::vector<Line> Lines() const {
    std::lock_guard lock(mu_);
    return lines_;
  }
  // Lines whose message is exactly text.
  size_t Count(std::string_view text) const {
    std::lock_guard lock(mu_);
    size_t n = 0;
    for (const auto& line : lines_) n += line.message == text;
    return n;
  }

 private:
  mutable std::mutex mu_;
  std::vector<Line> lines_;
};

}  // namespace Platform::Mqtt::Testing
