/*
 * Implements the default JSON engine and the holder that hands it out. The engine builds its file
 * calls from its two text conversions and a pair of injected file functions. The holder guards the
 * current engine with a mutex.
 */
#include "service_core/json_helper.h"

#include "agent_hub/util/file_util.h"
#include "platform/base/text.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Core::Libs {

ConcreteJson::ConcreteJson()
    : ConcreteJson(FileAccess{
          [](const std::string& path, const std::string& contents) { Halvern::FileUtil::WriteFile(path, contents); },
          [](const std::string& path) { return Halvern::FileUtil::ReadFile(path); }}) {}

ConcreteJson::ConcreteJson(FileAccess files) : files_(std::move(files)) {}

std::string ConcreteJson::ToJson(const Platform::Json::Document& data, bool isPretty) {
  return Platform::Json::Dump(data, isPretty);
}

Platform::Json::Document ConcreteJson::ParseJson(std::string_view data) {
  // Blank text, such as an empty file's, becomes a null document, which JsonHelper's Decode turns
  // into T{}.
  if (Platform::Text::Trim(data).empty()) return nullptr;
  return Platform::Json::ParseDocument(data);
}

void ConcreteJson::SaveJson(const Platform::Json::Document& obj, const std::string& filePath, bool isPretty) {
  files_.write(filePath, ToJson(obj, isPretty));
}

Platform::Json::Document ConcreteJson::LoadJson(const std::string& filePath) {
  return ParseJson(files_.read(filePath));
}

void JsonHelper::Inject(std::shared_ptr<IJson> json) {
  std::lock_guard lock(mu_);
  json_ = std::move(json);
}

std::shared_ptr<IJson> JsonHelper::Json() const {
  // The returned copy keeps the engine alive for a call in progress even if Inject replaces it
  // meanwhile.
  std::lock_guard lock(mu_);
  return json_;
}

void JsonHelper::LogMissing(const char* text) { LogHelper::Instance().LogError(text); }

}  // namespace Korvane::Services::Core::Libs
