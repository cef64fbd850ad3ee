// Values the system has built in — cipher keys and IVs, certificate pins, service keys — kept
// in one place so the embedding app and tests can replace them. Each owning module defines its
// keys with their built-in values; readers ask here and never copy the value into a log.
#pragma once

#include <string>
#include <string_view>

namespace Platform {

class Settings {
 public:
  // Registers key with its built-in value. Defining a key again keeps the first value.
  static void Define(std::string key, std::string built_in_value);
  // The override when one is set, else the built-in value. KeyNotFoundException for a key
  // nobody defined.
  static std::string Get(std::string_view key);
  static bool IsDefined(std::string_view key);

  static void Override(std::string key, std::string value);
  static void ClearOverride(std::string_view key);
  static void ClearAllOverrides();
};

}  // namespace Platform
