// The engine's stored settings: small typed values by key (integer, float, text), kept in
// memory and written to "stored_settings.json" under the persistent data path by Save (and at
// quit). The file is replaced atomically and is readable by the owner only (0600). A value
// read with the wrong type answers the default. Safe from any thread.
//
// Every value a setter takes reads back after a restart: NaN and the infinities are stored as
// the texts "NaN", "Infinity" and "-Infinity" (JSON has no number for them).
//
// One entry of the file that does not read as its type (a float that is null, a text or out of
// float range, an int out of 32-bit range, an unknown type...) costs that entry alone: it is
// logged by key and kind and left out, and the other values read. The first save that would
// drop it from the file first keeps the text as read aside (Files::KeepAside: a text kept there
// already, as by a save killed before its write, is not kept again), and does not save when
// that fails; a set or delete of its key, or DeleteAll, replaces it and needs no copy.
//
// A file that is there and does not read as a whole is never lost: a damaged one (not settings
// JSON) is moved aside (Files::MoveAside) and the values start empty; one that cannot be read
// at all (an I/O error), or whose damage cannot be moved aside, stays as it is, the values live
// in memory only and Save leaves that file alone, logging, until a Reload.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Platform {

class StoredSettings {
 public:
  static int32_t GetInt(std::string_view key, int32_t default_value = 0);
  static float GetFloat(std::string_view key, float default_value = 0);
  static std::string GetString(std::string_view key, std::string_view default_value = {});
  static void SetInt(std::string_view key, int32_t value);
  static void SetFloat(std::string_view key, float value);
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes every value to the file; logs and keeps the old file when that fails. Saves from
  // several threads reach the file in the order of their values.
  static void Save();
  static std::string FilePath();
  // Forgets the values in memory; the next access reads the file at the current persistent
  // path again (tests, and a changed persistent path).
  static void Reload();
};

}  // namespace Platform
