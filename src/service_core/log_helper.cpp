#include "service_core/log_helper.h"

#include "platform/base/process_state.h"

namespace Korvane::Services::Core::Libs {
namespace {
const bool registered = Platform::ProcessState::Register(
    "service_core.log_helper_show_log", [] { LogHelper::IsShowLog = false; });
}  // namespace

void LogHelper::Init(std::shared_ptr<ILog> t, bool force) {
  std::shared_ptr<ILog> current;
  {
    std::lock_guard lock(mu_);
    if (!is_init_ || force) {
      agent_ = std::move(t);
      is_init_ = true;
      return;
    }
    current = agent_;
  }
  if (current)
    current->LogError(
        "请勿重复设置log代理，如果需要重置代理，请将force参数改为true强制设置，重置log代理可能造成当前日志数据丢失");
}

bool LogHelper::IsInit() const {
  std::lock_guard lock(mu_);
  return is_init_;
}

std::shared_ptr<ILog> LogHelper::Agent() const {
  std::lock_guard lock(mu_);
  return agent_;
}

void LogHelper::ShowLog(const std::string& log, LogType logType) {
  if (auto a = Agent()) a->ShowLog(log, logType);
}
void LogHelper::Log(const std::string& data) {
  if (auto a = Agent()) a->Log(data);
}
void LogHelper::Log(const std::string& data, const std::string& tag) {
  if (auto a = Agent()) a->Log(data, tag);
}
void LogHelper::Log(const std::string& data, int32_t tag) {
  if (auto a = Agent()) a->Log(data, tag);
}
void LogHelper::LogWarning(const std::string& data) {
  if (auto a = Agent()) a->LogWarning(data);
}
void LogHelper::LogWarning(const std::string& data, const std::string& tag) {
  if (auto a = Agent()) a->LogWarning(data, tag);
}
void LogHelper::LogWarning(const std::string& data, int32_t tag) {
  if (auto a = Agent()) a->LogWarning(data, tag);
}
void LogHelper::LogError(const std::string& data) {
  if (auto a = Agent()) a->LogError(data);
}
void LogHelper::LogError(const std::string& data, const std::string& tag) {
  if (auto a = Agent()) a->LogError(data, tag);
}
void LogHelper::LogError(const std::string& data, int32_t tag) {
  if (auto a = Agent()) a->LogError(data, tag);
}
LogTexts LogHelper::GetAllLog() {
  if (auto a = Agent()) return a->GetAllLog();
  return std::nullopt;
}
void LogHelper::ClearLog() {
  if (auto a = Agent()) a->ClearLog();
}
void LogHelper::AddLog(const std::string& data, LogType logType, const std::string& tag1, int32_t tag2) {
  if (auto a = Agent()) a->AddLog(data, logType, tag1, tag2);
}
void LogHelper::ReadLog(const std::string& data) {
  if (auto a = Agent()) a->ReadLog(data);
}
bool LogHelper::FindLog(const std::string& keyword, LogTexts& result) {
  if (auto a = Agent()) return a->FindLog(keyword, result);
  result.emplace();
  return false;
}
bool LogHelper::FindTagLog(const std::string& tag, LogTexts& result) {
  if (auto a = Agent()) return a->FindTagLog(tag, result);
  result.emplace();
  return false;
}
bool LogHelper::FindTagLog(int32_t tag, LogTexts& result) {
  if (auto a = Agent()) return a->FindTagLog(tag, result);
  result.emplace();
  return false;
}

}  // namespace Korvane::Services::Core::Libs
