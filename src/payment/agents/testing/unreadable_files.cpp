/*
 * Creates paths that exist but cannot be read as files, and maps a folder's contents to texts, so
 * that two snapshots can be compared for changes.
 */
#include "payment/agents/testing/unreadable_files.h"

#include <filesystem>

#include "platform/base/files.h"

namespace Halvern::Agent::Testing {

namespace fs = std::filesystem;

const std::vector<UnreadableFile>& UnreadableFiles() {
  static const std::vector<UnreadableFile> files = {
      {"a folder",
       [](const std::string& path) {
         fs::create_directory(path);
         // Gives Snapshot some bytes to compare, so emptying or remaking the folder shows.
         Platform::Files::WriteAtomic(path + "/inside", "kept as it is");
       }},
      {"a file whose reads fail", [](const std::string& path) { fs::create_symlink("/proc/self/mem", path); }},
  };
  return files;
}

std::map<std::string, std::string> Snapshot(const std::string& folder, const std::string& part) {
  std::map<std::string, std::string> entries;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const fs::path relative = fs::relative(entry.path(), folder);
    // Only the first component counts: for "x", both "x/inside" and ".x.tmp1" are kept, but
    // "other/x" is not.
    if (relative.begin()->string().find(part) == std::string::npos) continue;
    const std::string name = relative.string();
    // Links are tested first because is_directory follows them, and reading through the failing
    // link would throw.
    if (entry.is_symlink())
      entries[name] = "-> " + fs::read_symlink(entry.path()).string();
    else if (entry.is_directory())
      entries[name] = "/";
    else
      entries[name] = Platform::Files::ReadAll(entry.path().string());
  }
  return entries;
}

}  // namespace Halvern::Agent::Testing
