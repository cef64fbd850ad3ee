#include "platform/engine/stored_settings.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"

namespace Platform {
namespace {

using Value = std::variant<int32_t, float, std::string>;

struct SettingsState {
  std::mutex mu;
  bool loaded = false;
  std::map<std::string, Value, std::less<>> values;

  void EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    values.clear();
    std::string path = StoredSettings::FilePath();
    if (!Files::Exists(path)) return;
    try {
      auto doc = nlohmann::json::parse(Files::ReadAll(path));
      for (auto& [key, entry] : doc.at("values").items()) {
        const std::string& type = entry.at("type").get_ref<const std::string&>();
        const auto& v = entry.at("value");
        if (type == "int")
          values[key] = v.get<int32_t>();
        else if (type == "float")
          values[key] = v.get<float>();
        else if (type == "string")
          values[key] = v.get<std::string>();
      }
    } catch (const std::exception& e) {
      // Keep the unreadable file for inspection and start empty.
      values.clear();
      std::string aside = path + ".corrupt";
      std::rename(path.c_str(), aside.c_str());
      Log::Error("Stored settings unreadable, moved to " + aside + ": " + e.what());
    }
  }
};

SettingsState& State() {
  static SettingsState* state = new SettingsState;
  return *state;
}

template <typename T>
T Get(std::string_view key, T fallback) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.EnsureLoaded();
  auto it = s.values.find(key);
  if (it == s.values.end()) return fallback;
  if (auto* v = std::get_if<T>(&it->second)) return *v;
  return fallback;
}

void Set(std::string_view key, Value value) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.EnsureLoaded();
  auto it = s.values.find(key);
  if (it == s.values.end())
    s.values.emplace(std::string(key), std::move(value));
  else
    it->second = std::move(value);
}

}  // namespace

int32_t StoredSettings::GetInt(std::string_view key, int32_t default_value) {
  return Get<int32_t>(key, default_value);
}
float StoredSettings::GetFloat(std::string_view key, float default_value) {
  return Get<float>(key, default_value);
}
std::string StoredSettings::GetString(std::string_view key, std::string_view default_value) {
  return Get<std::string>(key, std::string(default_value));
}
void StoredSettings::SetInt(std::string_view key, int32_t value) { Set(key, value); }
void StoredSettings::SetFloat(std::string_view key, float value) { Set(key, value); }
void StoredSettings::SetString(std::string_view key, std::string_view value) {
  Set(key, std::string(value));
}

bool StoredSettings::HasKey(std::string_view key) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.EnsureLoaded();
  return s.values.find(key) != s.values.end();
}

void StoredSettings::DeleteKey(std::string_view key) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.EnsureLoaded();
  auto it = s.values.find(key);
  if (it != s.values.end()) s.values.erase(it);
}

void StoredSettings::DeleteAll() {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.loaded = true;
  s.values.clear();
}

void StoredSettings::Save() {
  auto& s = State();
  std::string text;
  {
    std::lock_guard lock(s.mu);
    s.EnsureLoaded();
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : s.values) {
      nlohmann::json entry;
      std::visit(
          [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            entry["type"] = std::is_same_v<V, int32_t> ? "int" : std::is_same_v<V, float> ? "float" : "string";
            entry["value"] = v;
          },
          value);
      values[key] = std::move(entry);
    }
    text = nlohmann::json{{"version", 1}, {"values", std::move(values)}}.dump(
        2, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  try {
    Files::WriteAtomic(FilePath(), text, 0600);
  } catch (const std::exception& e) {
    Log::Error(std::string("Stored settings could not be saved: ") + e.what());
  }
}

std::string StoredSettings::FilePath() {
  return Application::PersistentDataPath() + "/stored_settings.json";
}

namespace {
// Read again, lazily, from the application's folder of the time.
const bool registered = ProcessState::Register(
    "platform.stored_settings", [] { StoredSettings::Reload(); }, ProcessState::kEngine + 1);
}  // namespace

void StoredSettings::Reload() {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.loaded = false;
  s.values.clear();
}

}  // namespace Platform
