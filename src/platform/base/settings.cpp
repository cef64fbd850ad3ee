/*
 * Holds two key-value tables, built-in values and overrides, under one mutex. A lookup tries the
 * override first, then the built-in value, and throws when neither has the key. Clearing
 * overrides, also done by the process-wide reset, uncovers the built-in values again.
 */
#include "platform/base/settings.h"

#include <map>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/base/process_state.h"

namespace Platform {
namespace {

struct SettingsState {
  std::mutex mu;
  // The transparent std::less<> lets find take a string_view without building a std::string.
  std::map<std::string, std::string, std::less<>> built_in;
  std::map<std::string, std::string, std::less<>> overrides;
};

SettingsState& State() {
  static SettingsState* state = new SettingsState;
  return *state;
}

const bool registered = ProcessState::Register(
    "platform.settings_overrides", [] { Settings::ClearAllOverrides(); }, ProcessState::kBase);

}  // namespace

void Settings::Define(std::string key, std::string built_in_value) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  // The first definition wins: a later one for the same key changes nothing.
  s.built_in.try_emplace(std::move(key), std::move(built_in_value));
}

std::string Settings::Get(std::string_view key) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  if (auto it = s.overrides.find(key); it != s.overrides.end()) return it->second;
  if (auto it = s.built_in.find(key); it != s.built_in.end()) return it->second;
  throw KeyNotFoundException("No built-in setting named '" + std::string(key) + "'.");
}

bool Settings::IsDefined(std::string_view key) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  // A key that has only an override counts as defined, matching what Get can answer.
  return s.built_in.find(key) != s.built_in.end() || s.overrides.find(key) != s.overrides.end();
}

void Settings::Override(std::string key, std::string value) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.overrides[std::move(key)] = std::move(value);
}

void Settings::ClearOverride(std::string_view key) {
  auto& s = State();
  std::lock_guard lock(s.mu);
  if (auto it = s.overrides.find(key); it != s.overrides.end()) s.overrides.erase(it);
}

void Settings::ClearAllOverrides() {
  auto& s = State();
  std::lock_guard lock(s.mu);
  s.overrides.clear();
}

}  // namespace Platform
