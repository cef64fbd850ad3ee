#include "platform/engine/stored_settings.h"

#include <cmath>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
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
using Keys = std::set<std::string, std::less<>>;

// Non-finite floats have no JSON number: they are stored as these texts.
constexpr const char* kNaN = "NaN";
constexpr const char* kInfinity = "Infinity";
constexpr const char* kNegativeInfinity = "-Infinity";
// The smallest magnitude that rounds to an infinite float: below it a double reads as a float.
constexpr double kFloatOverflow = 0x1.ffffffp+127;

// The value of one stored entry; nullopt, with why, when it does not read as its type.
std::optional<Value> ReadEntry(const nlohmann::json& entry, std::string& why) {
  const auto type = entry.is_object() ? entry.find("type") : entry.end();
  const auto value = entry.is_object() ? entry.find("value") : entry.end();
  if (!entry.is_object() || type == entry.end() || !type->is_string() || value == entry.end()) {
    why = "not a typed entry";
    return std::nullopt;
  }
  const std::string& name = type->get_ref<const std::string&>();
  const nlohmann::json& v = *value;
  if (name == "int") {
    if (v.is_number_unsigned()) {
      if (v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return v.get<int32_t>();
    } else if (v.is_number_integer()) {
      const int64_t i = v.get<int64_t>();
      if (i >= std::numeric_limits<int32_t>::min() && i <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(i);
    } else if (v.is_number_float()) {
      const double d = v.get<double>();
      if (d == std::trunc(d) && d >= std::numeric_limits<int32_t>::min() && d <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(d);
    }
    why = v.is_number() ? "a number that is no 32-bit integer" : "an int that is not a number";
    return std::nullopt;
  }
  if (name == "float") {
    if (v.is_number()) {
      const double d = v.get<double>();
      if (std::fabs(d) < kFloatOverflow) return static_cast<float>(d);
      why = "a number out of float range";
    } else if (v.is_string()) {
      const std::string& text = v.get_ref<const std::string&>();
      if (text == kNaN) return std::numeric_limits<float>::quiet_NaN();
      if (text == kInfinity) return std::numeric_limits<float>::infinity();
      if (text == kNegativeInfinity) return -std::numeric_limits<float>::infinity();
      why = "a float that is an unknown text";
    } else {
      // Earlier versions wrote NaN and the infinities as null, so which one it was is unknown.
      why = v.is_null() ? "a float that is null" : "a float that is not a number";
    }
    return std::nullopt;
  }
  if (name == "string") {
    if (v.is_string()) return v.get<std::string>();
    why = "a string that is not a text";
    return std::nullopt;
  }
  why = "an unknown type";
  return std::nullopt;
}

nlohmann::json Entry(int32_t value) { return {{"type", "int"}, {"value", value}}; }
nlohmann::json Entry(const std::string& value) { return {{"type", "string"}, {"value", value}}; }
nlohmann::json Entry(float value) {
  nlohmann::json stored = value;
  if (std::isnan(value))
    stored = kNaN;
  else if (std::isinf(value))
    stored = value > 0 ? kInfinity : kNegativeInfinity;
  return {{"type", "float"}, {"value", std::move(stored)}};
}

struct Parsed {
  Values values;
  // The entries that did not read, by key, with why.
  std::map<std::string, std::string> dropped;
};

// The values of a stored text, without the entries that do not read as their type; a json
// exception when the text as a whole is not settings JSON.
Parsed Parse(const std::string& text) {
  Parsed parsed;
  const auto doc = nlohmann::json::parse(text);
  for (const auto& [key, entry] : doc.at("values").get_ref<const nlohmann::json::object_t&>()) {
    std::string why;
    if (auto value = ReadEntry(entry, why))
      parsed.values.emplace(key, std::move(*value));
    else
      parsed.dropped.emplace(key, std::move(why));
  }
  return parsed;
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
  // Entries of the file that did not read and that no set or delete has replaced since: the
  // next save leaves them out, so it first keeps the text as read (read_text) aside.
  Keys dropped;
  std::string read_text;
  // Counts loads, so a save knows whether what it kept aside is still the file of this load.
  uint64_t generation = 0;

  void EnsureLoaded() {
    if (loaded) return;
    loaded = true;
    unreadable = false;
    ++generation;
    values.clear();
    Forget();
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
      Parsed parsed = Parse(*text);
      values = std::move(parsed.values);
      for (const auto& [key, why] : parsed.dropped) {
        Log::Error("Stored settings entry \"" + key + "\" does not read (" + why +
                   "); it is left out and the other values stand.");
        dropped.insert(key);
      }
      if (!dropped.empty()) read_text = std::move(*text);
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

  // A value under key was set or deleted: what did not read there is replaced.
  void Replaced(std::string_view key) {
    if (auto it = dropped.find(key); it != dropped.end()) dropped.erase(it);
    if (dropped.empty()) read_text.clear();
  }
  void Forget() {
    dropped.clear();
    read_text.clear();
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
  s.Replaced(key);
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
  s.Replaced(key);
  auto it = s.values.find(key);
  if (it != s.values.end()) s.values.erase(it);
}

void StoredSettings::DeleteAll() {
  auto& s = State();
  std::lock_guard lock(s.mu);
  // Read first, so a file that does not read is still kept (aside, or untouched).
  s.EnsureLoaded();
  s.values.clear();
  s.Forget();
}

void StoredSettings::Save() {
  auto& s = State();
  std::lock_guard saving(s.save_mu);
  std::string text;
  std::string path;
  std::optional<std::string> keep;
  uint64_t generation = 0;
  {
    std::lock_guard lock(s.mu);
    s.EnsureLoaded();
    if (s.unreadable) {
      Log::Error("Stored settings not saved: the file there could not be read and is kept as it is.");
      return;
    }
    nlohmann::json values = nlohmann::json::object();
    for (const auto& [key, value] : s.values)
      values[key] = std::visit([](const auto& v) { return Entry(v); }, value);
    text = nlohmann::json{{"version", 1}, {"values", std::move(values)}}.dump(
        2, ' ', false, nlohmann::json::error_handler_t::replace);
    path = FilePath();
    if (!s.dropped.empty()) keep = s.read_text;
    generation = s.generation;
  }
  if (keep) {
    // What did not read is kept aside before this save leaves it out, never lost unseen.
    try {
      const std::string aside = Files::KeepAside(path, *keep);
      Log::Error("Stored settings as read, with entries that do not read, kept aside as " + aside);
    } catch (...) {
      Log::Error("Stored settings not saved: entries that do not read could not be kept aside: " +
                 DescribeException(std::current_exception()));
      return;
    }
    std::lock_guard lock(s.mu);
    if (s.generation == generation) s.Forget();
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
  s.Forget();
}

}  // namespace Platform
