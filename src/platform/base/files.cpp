#include "platform/base/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <sstream>

#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace fs = std::filesystem;

namespace Platform::Files {
namespace {

std::string ErrnoText(const std::string& what, const std::string& path) {
  return what + " '" + path + "': " + std::strerror(errno);
}

// The folder a write of target works in.
fs::path FolderOf(const fs::path& target) {
  return target.has_parent_path() ? target.parent_path() : fs::path(".");
}

// The temporaries this process's writers hold, by file name: a name is taken here before its
// file is created and given back once the file is renamed or removed, so a clean-up never takes
// a live one of its own. By name, so two spellings of one folder cannot hide a held one.
struct InFlight {
  std::mutex mu;
  std::set<std::string> names;
};
InFlight& Writing() {
  static InFlight* writing = new InFlight;
  return *writing;
}

// A fresh temporary name beside target (".NAME.tmp<pid>-<hex>"), already marked as held.
// Unique per process and call, so a writer that died mid-write (leaving its temporary behind)
// or a forked copy of this process never collides with a live one.
std::string HoldTemporary(const fs::path& target) {
  static thread_local std::mt19937_64 rng{std::random_device{}()};
  auto& w = Writing();
  for (;;) {
    std::ostringstream name;
    name << "." << target.filename().string() << ".tmp" << ::getpid() << "-" << std::hex << rng();
    std::lock_guard lock(w.mu);
    if (w.names.insert(name.str()).second) return (FolderOf(target) / name.str()).string();
  }
}

void ReleaseTemporary(const std::string& temp) {
  auto& w = Writing();
  std::lock_guard lock(w.mu);
  w.names.erase(fs::path(temp).filename().string());
}

bool IsHex(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

// A temporary of target is ".NAME.tmp<pid>-<hex>"; one of another process is stale when that
// process no longer runs. Answers the temporary's process id, or nullopt for any other name.
std::optional<int32_t> TemporaryOwner(const std::string& name, const std::string& prefix) {
  if (!name.starts_with(prefix)) return std::nullopt;
  std::string_view rest = std::string_view(name).substr(prefix.size());
  const size_t dash = rest.find('-');
  if (dash == std::string_view::npos || !IsHex(rest.substr(dash + 1))) return std::nullopt;
  auto pid = Text::ParseInteger<int32_t>(rest.substr(0, dash), Text::Sign::None);
  if (!pid || *pid <= 0) return std::nullopt;
  return pid;
}

void RemoveStaleTemporaries(const fs::path& target) {
  const fs::path dir = FolderOf(target);
  const std::string prefix = "." + target.filename().string() + ".tmp";
  const int32_t self = ::getpid();
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const std::string path = it->path().string();
    auto pid = TemporaryOwner(name, prefix);
    if (!pid) continue;
    if (*pid == self) {
      // Left by an earlier process with this id unless a writer here holds it. Checked and
      // removed under the lock, so no writer can take the name in between.
      auto& w = Writing();
      std::lock_guard lock(w.mu);
      if (!w.names.contains(name)) ::unlink(path.c_str());
    } else if (::kill(*pid, 0) != 0 && errno == ESRCH) {
      // EPERM: the process runs under another user; it may still be writing.
      ::unlink(path.c_str());
    }
  }
}

std::string ReadFd(int fd, const std::string& path) {
  std::string out;
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      throw IOException(ErrnoText("Cannot read", path));
    }
    if (n == 0) return out;
    out.append(buffer, static_cast<size_t>(n));
  }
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

std::optional<std::string> ReadIfPresent(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw IOException(ErrnoText("Cannot open", path));
  }
  try {
    std::string text = ReadFd(fd, path);
    ::close(fd);
    return text;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

std::string ReadAll(const std::string& path) {
  auto text = ReadIfPresent(path);
  if (!text) throw FileNotFoundException("Could not find file '" + path + "'.");
  return std::move(*text);
}

bool Exists(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

namespace {

// Writes data to a fresh temporary beside target, with mode, flushed to disk; answers its name,
// held (ReleaseTemporary once no file of it is left). IOException with nothing left behind.
std::string WriteTemporary(const fs::path& target, std::string_view data, mode_t mode) {
  std::error_code ec;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
    temp = HoldTemporary(target);
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd >= 0) break;
    const int error = errno;
    ReleaseTemporary(temp);
    errno = error;
    if (error != EEXIST) break;
  }
  if (fd < 0) throw IOException(ErrnoText("Cannot create", temp));
  bool ok = WriteAllFd(fd, data) && ::fchmod(fd, mode) == 0 && ::fsync(fd) == 0;
  std::string failure = ok ? std::string() : ErrnoText("Cannot write", temp);
  if (::close(fd) != 0 && ok) {
    ok = false;
    failure = ErrnoText("Cannot close", temp);
  }
  if (!ok) {
    ::unlink(temp.c_str());
    ReleaseTemporary(temp);
    throw IOException(failure);
  }
  return temp;
}

// Makes a rename in the folder of target durable.
void SyncFolderOf(const fs::path& target) {
  const std::string dir = FolderOf(target).string();
  int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dfd >= 0) {
    ::fsync(dfd);
    ::close(dfd);
  }
}

// How many names a file's kept texts may take: "<path>.unreadable", then ".2" up to this.
constexpr int kAsideNames = 1000;

std::string AsideName(const std::string& path, int n) {
  return path + ".unreadable" + (n == 1 ? std::string() : "." + std::to_string(n));
}

// The name under which text is kept aside for path already, if any. A copy that cannot be read
// holds some other text as far as anyone can tell.
std::optional<std::string> KeptAlready(const std::string& path, std::string_view text) {
  for (int n = 1; n <= kAsideNames; ++n) {
    const std::string aside = AsideName(path, n);
    struct stat st {};
    if (::stat(aside.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) != text.size())
      continue;
    try {
      if (ReadIfPresent(aside) == text) return aside;
    } catch (const IOException&) {
    }
  }
  return std::nullopt;
}

// Renames from to the first free "<path>.unreadable[.N]" and answers that name.
std::string RenameAside(const std::string& from, const std::string& path) {
  for (int n = 1; n <= kAsideNames; ++n) {
    const std::string aside = AsideName(path, n);
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) return aside;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) throw IOException(ErrnoText("Cannot move aside", from));
    // A file system without no-replace renames: check, then rename.
    struct stat st {};
    if (::lstat(aside.c_str(), &st) == 0) continue;
    if (::rename(from.c_str(), aside.c_str()) == 0) return aside;
    throw IOException(ErrnoText("Cannot move aside", from));
  }
  throw IOException("No free name to keep '" + path + "' aside.");
}

}  // namespace

void WriteAtomic(const std::string& path, std::string_view data, mode_t mode) {
  fs::path target(path);
  const std::string temp = WriteTemporary(target, data, mode);
  const bool ok = ::rename(temp.c_str(), path.c_str()) == 0;
  const std::string failure = ok ? std::string() : ErrnoText("Cannot replace", path);
  if (!ok) ::unlink(temp.c_str());
  // The name is given back only once no file of it is left.
  ReleaseTemporary(temp);
  if (!ok) throw IOException(failure);
  SyncFolderOf(target);
  RemoveStaleTemporaries(target);
}

std::string MoveAside(const std::string& path) { return RenameAside(path, path); }

std::string KeepAside(const std::string& path, std::string_view text, mode_t mode) {
  // A writer killed after its copy and before its write meets the same text at the next start:
  // kept once, it takes no further name, and a full set of names does not stop that write.
  if (auto kept = KeptAlready(path, text)) return *kept;
  const std::string temp = WriteTemporary(fs::path(path), text, mode);
  std::string aside;
  try {
    aside = RenameAside(temp, path);
  } catch (...) {
    ::unlink(temp.c_str());
    ReleaseTemporary(temp);
    throw;
  }
  ReleaseTemporary(temp);
  SyncFolderOf(fs::path(path));
  return aside;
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
