#include "platform/engine/stored_settings.h"

#include <map>
#include <mutex>
#include <optional>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"

namespace Platform {
namespace {

using Value = std::variant<int32_t, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// The values of a stored text; a json exception when the text is damaged.
Values Parse(const std::string& text) {
  Values values;
  auto doc = nlohmann::json::parse(text);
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
  return values;
}

// A parse failure by its kind and place: the parser's own text quotes the file, which holds
// the session.
std::string ParseFailure(const nlohmann::json::exception& e) {
  std::string text = "json error " + std::to_string(e.id);
  if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e))
    text += " at byte " + std::to_string(parse->byte);
  return text;
}

struct SettingsState {
  std::mutex mu;
  // Held by a save from its snapshot to its write, so saves reach the file in order.
  std::mutex save_mu;
  bool loaded = false;
  // The file is there but could not be read, or was damaged and could not be moved aside: what
  // it holds is unknown, so this process never moves or saves over it (until a Reload).
  bool unreadable = false;
  Values values;

  void EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    unreadable = false;
    values.clear();
    const std::string path = StoredSettings::FilePath();
    std::optional<std::string> text;
    try {
      text = Files::ReadIfPresent(path);
    } catch (...) {
      // Not damage: it may read next time, and it holds the guest account.
      KeepUnreadable("Stored settings could not be read; the file stays as it is and is not saved over: ");
      return;
    }
    if (!text) return;
    std::string failure;
    try {
      values = Parse(*text);
      return;
    } catch (const nlohmann::json::exception& e) {
      failure = ParseFailure(e);
    } catch (...) {
      KeepUnreadable("Stored settings could not be read; the file stays as it is and is not saved over: ");
      return;
    }
    // Damaged: kept aside for inspection, and this process starts empty.
    try {
      const std::string aside = Files::MoveAside(path);
      Log::Error("Stored settings unreadable (" + failure + "), kept aside as " + aside);
    } catch (...) {
      KeepUnreadable("Stored settings unreadable (" + failure + ") and not moved aside, so not saved over: ");
    }
  }

  // Called in a catch block: logs the exception being handled.
  void KeepUnreadable(const std::string& why) {
    unreadable = true;
    Log::Error(why + DescribeException(std::current_exception()));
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
  // Read first, so a file that does not read is still kept (aside, or untouched).
  s.EnsureLoaded();
  s.values.clear();
}

void StoredSettings::Save() {
  auto& s = State();
  std::lock_guard saving(s.save_mu);
  std::string text;
  std::string path;
  {
    std::lock_guard lock(s.mu);
    s.EnsureLoaded();
    if (s.unreadable) {
      Log::Error("Stored settings not saved: the file there could not be read and is kept as it is.");
      return;
    }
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
    path = FilePath();
  }
  try {
    Files::WriteAtomic(path, text, 0600);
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
