#include "service_core/protected_text.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/cipher.h"
#include "platform/crypto/digest.h"
#include "platform/crypto/random.h"
#include "platform/engine/application.h"

namespace Korvane::Services::Core::Libs {

namespace Crypto = Platform::Crypto;

namespace {

using Crypto::RandomBytes;

constexpr size_t kKeySize = 32;

std::string ReadKeyFile(const std::string& path) { return Platform::Files::ReadAll(path); }

// Writes key to a fresh temporary file and links it to path: the link fails when another
// maker got there first, so a key in use is never replaced. True when this key won.
bool CreateKeyFile(const std::string& path, const std::string& key) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + Crypto::Hex(RandomBytes(6));
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) throw Platform::IOException("Cannot create the device key: " + std::string(std::strerror(errno)));
  bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) {
    ::unlink(temp.c_str());
    throw Platform::IOException("Cannot write the device key.");
  }
  int linked = ::link(temp.c_str(), path.c_str());
  int link_error = errno;
  ::unlink(temp.c_str());
  if (linked == 0) return true;
  if (link_error == EEXIST) return false;
  throw Platform::IOException("Cannot store the device key: " + std::string(std::strerror(link_error)));
}

std::string DeviceKey() {
  // One maker at a time in this process; other processes are handled by the link.
  static std::mutex mu;
  std::lock_guard lock(mu);
  std::string path = ProtectedText::KeyFilePath();
  if (Platform::Files::Exists(path)) {
    std::string key = ReadKeyFile(path);
    if (key.size() == kKeySize) return key;
    Platform::Log::Error("The device key file is damaged; a new key replaces it.");
    std::string fresh = RandomBytes(kKeySize);
    Platform::Files::WriteAtomic(path, fresh, 0600);
    return fresh;
  }
  std::string fresh = RandomBytes(kKeySize);
  if (CreateKeyFile(path, fresh)) return fresh;
  std::string key = ReadKeyFile(path);
  if (key.size() != kKeySize) throw Platform::CryptographicException("The device key file is damaged.");
  return key;
}

}  // namespace

std::string ProtectedText::KeyFilePath() {
  return (std::filesystem::path(Platform::Application::PersistentDataPath()) / kKeyFileName).string();
}

bool ProtectedText::IsProtected(std::string_view stored) { return stored.starts_with(kPrefix); }

std::string ProtectedText::Protect(std::string_view plain, std::string_view binding) {
  return std::string(kPrefix) + Crypto::Base64Encode(Crypto::AesGcmSeal(DeviceKey(), plain, binding));
}

std::optional<std::string> ProtectedText::Unprotect(std::string_view stored, std::string_view binding) {
  if (!IsProtected(stored)) return std::nullopt;
  auto sealed = Crypto::Base64Decode(stored.substr(kPrefix.size()));
  if (!sealed) return std::nullopt;
  return Crypto::AesGcmOpen(DeviceKey(), *sealed, binding);
}

}  // namespace Korvane::Services::Core::Libs
