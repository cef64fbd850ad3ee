// File access for the kit's configuration and cache files. Paths that begin with the engine's
// streaming-assets path name files inside the app package and are read through the engine's
// blocking asset read; every other path is a plain file.
#pragma once

#include <string>
#include <string_view>

namespace Halvern {

class FileUtil {
 public:
  // The whole text / bytes. A missing plain file is a FileNotFoundException, other read
  // failures an IOException; a streaming asset that cannot be read gives the empty text.
  static std::string ReadFile(const std::string& path);
  static std::string ReadByte(const std::string& path);
  static bool Exists(const std::string& path);

  // Replaces the file (atomically, mode 0600, creating missing folders). A path inside the
  // streaming assets is refused with an error log and nothing is written.
  static void WriteFile(const std::string& path, std::string_view contents);
  // As WriteFile, but only inside the engine's persistent data path; anything else is
  // refused with an error log. Paths are compared by whole components after ".." and "."
  // are folded, so "persistent/../x" and a sibling "persistent2" are outside.
  static void WriteByte(const std::string& path, std::string_view contents);

  // MD5 of the file's bytes as 32 upper-case hex digits; the empty text when Exists is false.
  static std::string GetMD5HashFromFile(const std::string& fileName);

  // The Android activity's files directory (getFilesDir().toString()), asked on every read;
  // on any failure the error is logged and the engine's persistent data path is given.
  static std::string InternalPersistentPath();
  // The Android activity's folder that getter names ("getFilesDir", "getDataDir"), as
  // InternalPersistentPath asks for its one.
  static std::string ActivityFolder(const std::string& getter);
};

}  // namespace Halvern
