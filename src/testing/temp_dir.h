// A fresh folder under the system's temp folder ("korvane-test-XXXXXX", made by mkdtemp), removed
// with everything in it when the object goes, and at the latest when the process ends through
// exit() or std::terminate. Only the process that made it removes it: a forked child's copy
// leaves it alone. A process killed by a signal leaves it behind.
#pragma once

#include <string>

namespace Platform::Testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& Path() const { return path_; }
  // Path joined with a relative name.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

}  // namespace Platform::Testing
