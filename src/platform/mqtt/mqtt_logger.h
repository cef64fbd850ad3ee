// Where the MQTT layers write their own diagnostics. Each writer names its source
// ("ManagedMqttClient"); the null logger drops every line.
#pragma once

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Mqtt {

enum class MqttLogLevel { Verbose, Info, Warning, Error };

class MqttLogger {
 public:
  virtual ~MqttLogger() = default;
  // May run on any thread.
  virtual void Publish(MqttLogLevel level, std::string_view source, std::string_view message,
                       const std::exception_ptr& error) = 0;
};

class NullMqttLogger final : public MqttLogger {
 public:
  void Publish(MqttLogLevel, std::string_view, std::string_view,
               const std::exception_ptr&) override {}
};

// A logger that writes as one source.
class MqttSourceLogger {
 public:
  MqttSourceLogger(std::shared_ptr<MqttLogger> logger, std::string source)
      : logger_(std::move(logger)), source_(std::move(source)) {}

  void Verbose(std::string_view message) const { Write(MqttLogLevel::Verbose, message, nullptr); }
  void Info(std::string_view message) const { Write(MqttLogLevel::Info, message, nullptr); }
  void Warning(std::string_view message, const std::exception_ptr& error = nullptr) const {
    Write(MqttLogLevel::Warning, message, error);
  }
  void Error(std::string_view message, const std::exception_ptr& error = nullptr) const {
    Write(MqttLogLevel::Error, message, error);
  }

 private:
  void Write(MqttLogLevel level, std::string_view message, const std::exception_ptr& error) const {
    logger_->Publish(level, source_, message, error);
  }
  std::shared_ptr<MqttLogger> logger_;
  std::string source_;
};

}  // namespace Platform::Mqtt
