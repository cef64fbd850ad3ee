#include "testing/temp_dir.h"

#include <unistd.h>

#include <cstdlib>
#include <exception>
#include <filesystem>
#include <map>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace Platform::Testing {
namespace {

// The folders standing, each with the process that made it: a forked child inherits the list
// (and every TempDir object) but owns none of them.
struct Standing {
  std::mutex mu;
  std::map<std::string, pid_t> folders;
};

Standing& Folders() {
  static auto* standing = new Standing;
  return *standing;
}

void RemoveOwn(std::unique_lock<std::mutex>& lock) {
  std::vector<std::string> own;
  for (auto at = Folders().folders.begin(); at != Folders().folders.end();) {
    if (at->second != ::getpid()) {
      ++at;
      continue;
    }
    own.push_back(at->first);
    at = Folders().folders.erase(at);
  }
  lock.unlock();
  for (const auto& path : own) {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
}

// A process that ends through exit() or std::terminate skips the destructors of the frames
// that hold its folders; these take the folders with it.
void RemoveAtExit() {
  std::unique_lock lock(Folders().mu);
  RemoveOwn(lock);
}

std::terminate_handler previous_terminate = nullptr;

[[noreturn]] void RemoveAtTerminate() {
  // The lock may be held by the thread that is terminating: then the folders stay.
  std::unique_lock lock(Folders().mu, std::try_to_lock);
  if (lock.owns_lock()) RemoveOwn(lock);
  if (previous_terminate) previous_terminate();
  std::abort();
}

void InstallExitSteps() {
  static std::once_flag once;
  std::call_once(once, [] {
    std::atexit(RemoveAtExit);
    previous_terminate = std::set_terminate(RemoveAtTerminate);
  });
}

}  // namespace

TempDir::TempDir() {
  InstallExitSteps();
  // mkdtemp makes a new folder or fails: a name an earlier run left is never taken over.
  std::string pattern = (std::filesystem::temp_directory_path() / "korvane-test-XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (!::mkdtemp(buffer.data())) throw std::runtime_error("mkdtemp failed");
  path_ = buffer.data();
  std::lock_guard lock(Folders().mu);
  Folders().folders[path_] = ::getpid();
}

TempDir::~TempDir() {
  {
    std::lock_guard lock(Folders().mu);
    auto at = Folders().folders.find(path_);
    // A forked child's copy leaves the parent's folder alone.
    if (at == Folders().folders.end() || at->second != ::getpid()) return;
    Folders().folders.erase(at);
  }
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace Platform::Testing
