#include "service_core/concrete_data_file_agent.h"

#include <filesystem>
#include <system_error>

#include "agent_hub/util/file_util.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/engine/application.h"
#include "platform/engine/stored_settings.h"
#include "service_core/json_helper.h"

namespace Korvane::Services::Core::Libs {
namespace {

using Platform::StoredSettings;

bool InStreamingAssets(const std::string& path) {
  std::string root = Platform::Application::StreamingAssetsPath();
  return !root.empty() && Platform::Files::IsWithin(path, root);
}

Platform::Json::Document ParseStoredText(const std::string& text) {
  if (text.empty()) return nullptr;
  return JsonHelper::Instance().ParseJson<Platform::Json::Document>(text);
}

}  // namespace

// ---- preferences ----

bool ConcreteDataFileAgent::HasKey(const std::string& key) { return StoredSettings::HasKey(key); }

void ConcreteDataFileAgent::SetInt(const std::string& key, int32_t value) {
  StoredSettings::SetInt(key, value);
  StoredSettings::Save();
}

int32_t ConcreteDataFileAgent::GetInt(const std::string& key, int32_t default_value) {
  return StoredSettings::GetInt(key, default_value);
}

void ConcreteDataFileAgent::SetString(const std::string& key, const std::string& value) {
  StoredSettings::SetString(key, value);
  StoredSettings::Save();
}

std::string ConcreteDataFileAgent::GetString(const std::string& key, const std::string& default_value) {
  return StoredSettings::GetString(key, default_value);
}

void ConcreteDataFileAgent::SetFloat(const std::string& key, float value) {
  StoredSettings::SetFloat(key, value);
  StoredSettings::Save();
}

float ConcreteDataFileAgent::GetFloat(const std::string& key, float default_value) {
  return StoredSettings::GetFloat(key, default_value);
}

void ConcreteDataFileAgent::DeleteKey(const std::string& key) {
  StoredSettings::DeleteKey(key);
  StoredSettings::Save();
}

void ConcreteDataFileAgent::Save() { StoredSettings::Save(); }

void ConcreteDataFileAgent::DeleteData() {
  StoredSettings::DeleteAll();
  StoredSettings::Save();
}

Platform::Json::Document ConcreteDataFileAgent::GetObjectDocument(const std::string& key) {
  return ParseStoredText(GetString(key, ""));
}

void ConcreteDataFileAgent::SetObjectDocument(const std::string& key, const Platform::Json::Document& document) {
  SetString(key, JsonHelper::Instance().ToJson(document, true));
}

// ---- files ----

std::string ConcreteDataFileAgent::InternalPersistentPath() { return Halvern::FileUtil::InternalPersistentPath(); }

void ConcreteDataFileAgent::WriteFile(const std::string& path, const std::string& contents) {
  Halvern::FileUtil::WriteFile(path, contents);
}

std::string ConcreteDataFileAgent::ReadFile(const std::string& path) {
  if (InStreamingAssets(path)) {
    auto result = Platform::ReadStreamingAsset(path);
    if (!result.ok) Platform::Log::Error("ReadFile " + path + ": " + result.error);
    return result.data;
  }
  return Platform::Files::ReadAll(path);
}

void ConcreteDataFileAgent::WriteByte(const std::string& path, const std::string& contents) {
  Halvern::FileUtil::WriteByte(path, contents);
}

std::string ConcreteDataFileAgent::ReadByte(const std::string& path) {
  if (InStreamingAssets(path)) {
    auto result = Platform::ReadStreamingAsset(path);
    if (!result.ok) Platform::Log::Error("ReadByte " + path + ": " + result.error);
    return result.data;
  }
  try {
    return Platform::Files::ReadAll(path);
  } catch (const Platform::IOException& e) {
    Platform::Log::Error("ReadByte " + path + ": " + e.what());
    return {};
  }
}

bool ConcreteDataFileAgent::Exists(const std::string& path) { return Platform::Files::Exists(path); }

void ConcreteDataFileAgent::DeleteFile(const std::string& path) {
  std::error_code error;
  std::filesystem::remove(path, error);
  if (error && error != std::errc::no_such_file_or_directory)
    throw Platform::IOException("Cannot delete " + path + ": " + error.message());
}

void ConcreteDataFileAgent::WriteObjectDocument(const Platform::Json::Document& document, const std::string& path) {
  WriteFile(path, JsonHelper::Instance().ToJson(document, true));
}

Platform::Json::Document ConcreteDataFileAgent::ReadObjectDocument(const std::string& path) {
  return ParseStoredText(ReadFile(path));
}

}  // namespace Korvane::Services::Core::Libs
