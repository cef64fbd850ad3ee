// The SDK log's entries and the agent interface behind LogHelper.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/enum_names.h"
#include "platform/json/record.h"

namespace Korvane::Services::Core::Libs {

enum class LogType : int32_t { Log = 0, Warning = 1, Error = 2 };
JSON_ENUM(LogType, Log, Warning, Error);

struct LogData {
  std::string data{};
  LogType logType = LogType::Log;
  std::string Tag1{};  // empty when not given
  int32_t Tag2 = -1;   // -1 when not given
  int64_t UnixTick = 0;  // seconds, TimeUtil::Unix of the local now

  // The entry's text form: the message alone.
  const std::string& ToString() const { return data; }
  bool operator==(const LogData&) const = default;
};
JSON_RECORD(LogData, data, logType, Tag1, Tag2, UnixTick);

using LogTexts = std::optional<std::vector<std::string>>;

class ILog {
 public:
  virtual ~ILog() = default;

  virtual void ShowLog(const std::string& log, LogType logType) = 0;
  virtual void Log(const std::string& data) = 0;
  virtual void Log(const std::string& data, const std::string& tag) = 0;
  virtual void Log(const std::string& data, int32_t tag) = 0;
  virtual void LogWarning(const std::string& data) = 0;
  virtual void LogWarning(const std::string& data, const std::string& tag) = 0;
  virtual void LogWarning(const std::string& data, int32_t tag) = 0;
  virtual void LogError(const std::string& data) = 0;
  virtual void LogError(const std::string& data, const std::string& tag) = 0;
  virtual void LogError(const std::string& data, int32_t tag) = 0;
  virtual LogTexts GetAllLog() = 0;
  virtual void ClearLog() = 0;
  virtual void AddLog(const std::string& data, LogType logType, const std::string& tag1, int32_t tag2) = 0;
  virtual void ReadLog(const std::string& data) = 0;
  // True with the matching texts in result, or false with result absent.
  virtual bool FindLog(const std::string& keyword, LogTexts& result) = 0;
  virtual bool FindTagLog(const std::string& tag, LogTexts& result) = 0;
  virtual bool FindTagLog(int32_t tag, LogTexts& result) = 0;
};

}  // namespace Korvane::Services::Core::Libs
