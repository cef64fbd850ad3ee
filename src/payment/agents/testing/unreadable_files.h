// Test support for stored files that are there but cannot be read. Tests may run as root, whom
// a mode of 000 does not stop, so the failures are ones every user meets:
// - a folder where the file should be (its read fails with EISDIR);
// - a link to a file whose every read fails (a process's own memory at offset 0: EIO).
//
//   for (const auto& unreadable : UnreadableFiles()) {
//     unreadable.make(path);
//     const auto before = Snapshot(folder);
//     ... read-modify-write ...
//     EXPECT_EQ(Snapshot(folder), before);   // byte for byte, nothing added or replaced
//   }
#pragma once

#include <map>
#include <string>
#include <vector>

namespace Halvern::Agent::Testing {

struct UnreadableFile {
  const char* name;
  // Puts the unreadable thing at path (whose folder must exist; nothing may be at path).
  void (*make)(const std::string& path);
};

const std::vector<UnreadableFile>& UnreadableFiles();

// What lies under folder whose name (the first component of the relative path) holds name
// (everything for ""), by relative path: a file's bytes, a link's target ("-> target"), a folder
// as "/". Links are not followed; temporaries and kept-aside copies of a file "x" (".x.tmp...",
// "x.unreadable") hold its name.
std::map<std::string, std::string> Snapshot(const std::string& folder, const std::string& name = "");

}  // namespace Halvern::Agent::Testing
