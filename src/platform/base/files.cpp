#include "platform/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/base/errors.h"

namespace fs = std::filesystem;

namespace Platform::Files {
namespace {

std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}

// Unique per process and call, so a writer that died mid-write (leaving its temporary behind)
// or a forked copy of this process never collides with a live one.
std::string TempName(const fs::path& target) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  std::ostringstream name;
  name << "." << target.filename().string() << ".tmp" << ::getpid() << "-" << std::hex << rng();
  return (target.parent_path() / name.str()).string();
}

bool WriteAllFd(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

}  // namespace

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (!fs::exists(path)) throw FileNotFoundException("Could not find file '" + path + "'.");
    throw IOException(ErrnoText("Cannot open", path));
  }
  std::ostringstream out;
  out << in.rdbuf();
  if (in.bad()) throw IOException(ErrnoText("Cannot read", path));
  return out.str();
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

void WriteAtomic(const std::string& path, std::string_view data, mode_t mode) {
  fs::path target(path);
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = TempName(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) throw IOException(ErrnoText("Cannot create", temp));
  bool ok = WriteAllFd(fd, data) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  std::string failure = ok ? std::string() : ErrnoText("Cannot write", temp);
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = ErrnoText("Cannot close", temp);
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    failure = ErrnoText("Cannot replace", path);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    throw IOException(failure);
  }
  // Make the rename itself durable.
  std::string dir = target.has_parent_path() ? target.parent_path().string() : ".";
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

void EnsurePrivateFolder(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error || ::chmod(path.c_str(), 0700) != 0)
    throw IOException("The folder " + path + " could not be made private" + (error ? ": " + error.message() : "."));
}

bool IsWithin(const std::string& path, const std::string& root) {
  if (path.empty() || root.empty()) return false;
  std::error_code ec;
  fs::path p = fs::absolute(path, ec).lexically_normal();
  if (ec) return false;
  fs::path r = fs::absolute(root, ec).lexically_normal();
  if (ec) return false;
  auto pi = p.begin();
  for (auto ri = r.begin(); ri != r.end(); ++ri) {
    if (ri->empty()) continue;  // trailing separator of the root
    if (pi == p.end() || *pi != *ri) return false;
    ++pi;
  }
  return true;
}

}  // namespace Platform::Files
