#include "service_core/concrete_log.h"

#include "platform/base/date_time.h"
#include "platform/base/log.h"
#include "service_core/json_helper.h"
#include "service_core/log_helper.h"
#include "service_core/time_util.h"

namespace Korvane::Services::Core::Libs {

void ConcreteLog::ShowLog(const std::string& log, LogType logType) {
  switch (logType) {
    case LogType::Error: Platform::Log::Error(log); break;
    case LogType::Warning: Platform::Log::Warning(log); break;
    default: Platform::Log::Info(log); break;
  }
}

void ConcreteLog::Log(const std::string& data) { AddLog(data, LogType::Log, "", -1); }
void ConcreteLog::Log(const std::string& data, const std::string& tag) { AddLog(data, LogType::Log, tag, -1); }
void ConcreteLog::Log(const std::string& data, int32_t tag) { AddLog(data, LogType::Log, "", tag); }
void ConcreteLog::LogWarning(const std::string& data) { AddLog(data, LogType::Warning, "", -1); }
void ConcreteLog::LogWarning(const std::string& data, const std::string& tag) { AddLog(data, LogType::Warning, tag, -1); }
void ConcreteLog::LogWarning(const std::string& data, int32_t tag) { AddLog(data, LogType::Warning, "", tag); }
void ConcreteLog::LogError(const std::string& data) { AddLog(data, LogType::Error, "", -1); }
void ConcreteLog::LogError(const std::string& data, const std::string& tag) { AddLog(data, LogType::Error, tag, -1); }
void ConcreteLog::LogError(const std::string& data, int32_t tag) { AddLog(data, LogType::Error, "", tag); }

LogTexts ConcreteLog::GetAllLog() {
  std::lock_guard lock(mu_);
  std::vector<std::string> texts;
  texts.reserve(entries_.size());
  for (const auto& e : entries_) texts.push_back(e.ToString());
  return texts;
}

void ConcreteLog::ClearLog() {
  std::lock_guard lock(mu_);
  entries_.clear();
}

void ConcreteLog::AddLog(const std::string& data, LogType logType, const std::string& tag1, int32_t tag2) {
  LogData entry{data, logType, tag1, tag2, TimeUtil::Unix(Platform::DateTime::Now())};
  {
    std::lock_guard lock(mu_);
    entries_.push_back(entry);
  }
  if (LogHelper::IsShowLog) ShowLog(entry.ToString(), entry.logType);
}

void ConcreteLog::ReadLog(const std::string& data) {
  auto read = JsonHelper::Instance().ParseJson<std::vector<LogData>>(data);
  std::lock_guard lock(mu_);
  entries_.insert(entries_.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
}

template <typename Match>
bool ConcreteLog::Find(Match match, LogTexts& result) {
  std::vector<std::string> found;
  {
    std::lock_guard lock(mu_);
    for (const auto& e : entries_)
      if (match(e)) found.push_back(e.ToString());
  }
  if (found.empty()) {
    result.reset();
    return false;
  }
  result = std::move(found);
  return true;
}

bool ConcreteLog::FindLog(const std::string& keyword, LogTexts& result) {
  return Find([&](const LogData& e) { return e.data.find(keyword) != std::string::npos; }, result);
}

bool ConcreteLog::FindTagLog(const std::string& tag, LogTexts& result) {
  return Find([&](const LogData& e) { return e.Tag1 == tag; }, result);
}

bool ConcreteLog::FindTagLog(int32_t tag, LogTexts& result) {
  return Find([&](const LogData& e) { return e.Tag2 == tag; }, result);
}

std::vector<LogData> ConcreteLog::Entries() const {
  std::lock_guard lock(mu_);
  return entries_;
}

}  // namespace Korvane::Services::Core::Libs
