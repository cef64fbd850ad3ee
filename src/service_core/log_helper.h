// The SDK log facade: forwards every ILog operation to the agent set by Init. Without one,
// logging, clearing and reading do nothing, the finds answer false with an empty (present)
// result and GetAllLog answers absent. Safe from any thread.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>

#include "service_core/ilog.h"
#include "service_core/singleton.h"

namespace Korvane::Services::Core::Libs {

class LogHelper : public Singleton<LogHelper>, public ILog {
 public:
  // Prints entries to the engine log; off until the core switches it on.
  static inline std::atomic<bool> IsShowLog{false};

  // Sets the agent. A second Init without force keeps the first and logs the refusal through it.
  void Init(std::shared_ptr<ILog> t, bool force = false);
  bool IsInit() const;
  std::shared_ptr<ILog> Agent() const;

  void ShowLog(const std::string& log, LogType logType) override;
  void Log(const std::string& data) override;
  void Log(const std::string& data, const std::string& tag) override;
  void Log(const std::string& data, int32_t tag) override;
  void LogWarning(const std::string& data) override;
  void LogWarning(const std::string& data, const std::string& tag) override;
  void LogWarning(const std::string& data, int32_t tag) override;
  void LogError(const std::string& data) override;
  void LogError(const std::string& data, const std::string& tag) override;
  void LogError(const std::string& data, int32_t tag) override;
  LogTexts GetAllLog() override;
  void ClearLog() override;
  void AddLog(const std::string& data, LogType logType, const std::string& tag1, int32_t tag2) override;
  void ReadLog(const std::string& data) override;
  bool FindLog(const std::string& keyword, LogTexts& result) override;
  bool FindTagLog(const std::string& tag, LogTexts& result) override;
  bool FindTagLog(int32_t tag, LogTexts& result) override;

 private:
  friend class Singleton<LogHelper>;
  LogHelper() = default;

  mutable std::mutex mu_;
  std::shared_ptr<ILog> agent_;
  bool is_init_ = false;
};

}  // namespace Korvane::Services::Core::Libs
