// The SDK log agent: keeps every entry in memory, in order, with its tags, so entries can be
// listed and searched later; prints each one to the engine log while LogHelper::IsShowLog is
// on. Safe from any thread. The list is never trimmed: memory grows with every entry until
// ClearLog, as the SDK expects to search its whole history.
#pragma once

#include <mutex>
#include <vector>

#include "service_core/ilog.h"

namespace Korvane::Services::Core::Libs {

class ConcreteLog : public ILog {
 public:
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
  // Appends the entries of a JSON array of LogData as they are (their times kept), decoded
  // through JsonHelper; its JSON errors reach the caller.
  void ReadLog(const std::string& data) override;
  bool FindLog(const std::string& keyword, LogTexts& result) override;
  bool FindTagLog(const std::string& tag, LogTexts& result) override;
  bool FindTagLog(int32_t tag, LogTexts& result) override;

  std::vector<LogData> Entries() const;

 private:
  template <typename Match>
  bool Find(Match match, LogTexts& result);

  mutable std::mutex mu_;
  std::vector<LogData> entries_;
};

}  // namespace Korvane::Services::Core::Libs
