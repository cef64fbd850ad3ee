#include "service_core/protected_text.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/engine/application.h"

namespace Korvane::Services::Core::Libs {
namespace {

constexpr size_t kKeySize = 32;
constexpr size_t kNonceSize = 12;
constexpr size_t kTagSize = 16;

struct CipherContext {
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
};

[[noreturn]] void Fail(const char* what) { throw Platform::CryptographicException(std::string("AES-GCM: ") + what); }

std::string RandomBytes(size_t count) {
  std::string bytes(count, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), static_cast<int>(count)) != 1)
    Fail("no random bytes");
  return bytes;
}

std::string Base64Encode(std::string_view bytes) {
  std::string out(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  out.resize(static_cast<size_t>(n));
  return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                          reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  size_t pad = text.ends_with("==") ? 2 : text.ends_with("=") ? 1 : 0;
  out.resize(static_cast<size_t>(n) - pad);
  return out;
}

std::string Hex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char b : bytes) {
    out += kDigits[b >> 4];
    out += kDigits[b & 15];
  }
  return out;
}

std::string ReadKeyFile(const std::string& path) { return Platform::Files::ReadAll(path); }

// Writes key to a fresh temporary file and links it to path: the link fails when another
// maker got there first, so a key in use is never replaced. True when this key won.
bool CreateKeyFile(const std::string& path, const std::string& key) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + Hex(RandomBytes(6));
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
  if (key.size() != kKeySize) Fail("the device key file is damaged");
  return key;
}

}  // namespace

std::string ProtectedText::KeyFilePath() {
  return (std::filesystem::path(Platform::Application::PersistentDataPath()) / kKeyFileName).string();
}

bool ProtectedText::IsProtected(std::string_view stored) { return stored.starts_with(kPrefix); }

std::string ProtectedText::Protect(std::string_view plain, std::string_view binding) {
  std::string key = DeviceKey();
  std::string nonce = RandomBytes(kNonceSize);
  CipherContext c;
  if (!c.ctx) Fail("no context");
  auto* k = reinterpret_cast<const unsigned char*>(key.data());
  auto* iv = reinterpret_cast<const unsigned char*>(nonce.data());
  int n = 0;
  if (EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
      EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, k, iv) != 1)
    Fail("init");
  if (!binding.empty() &&
      EVP_EncryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(binding.data()),
                        static_cast<int>(binding.size())) != 1)
    Fail("binding");
  std::string sealed = nonce;
  sealed.resize(kNonceSize + plain.size() + kTagSize);
  auto* out = reinterpret_cast<unsigned char*>(sealed.data()) + kNonceSize;
  int written = 0;
  if (!plain.empty() &&
      EVP_EncryptUpdate(c.ctx, out, &written, reinterpret_cast<const unsigned char*>(plain.data()),
                        static_cast<int>(plain.size())) != 1)
    Fail("encrypt");
  int tail = 0;
  if (EVP_EncryptFinal_ex(c.ctx, out + written, &tail) != 1) Fail("final");
  if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                          out + written + tail) != 1)
    Fail("tag");
  return std::string(kPrefix) + Base64Encode(sealed);
}

std::optional<std::string> ProtectedText::Unprotect(std::string_view stored, std::string_view binding) {
  if (!IsProtected(stored)) return std::nullopt;
  auto sealed = Base64Decode(stored.substr(kPrefix.size()));
  if (!sealed || sealed->size() < kNonceSize + kTagSize) return std::nullopt;
  std::string key = DeviceKey();
  CipherContext c;
  if (!c.ctx) Fail("no context");
  auto* bytes = reinterpret_cast<unsigned char*>(sealed->data());
  size_t cipher_size = sealed->size() - kNonceSize - kTagSize;
  int n = 0;
  if (EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceSize), nullptr) != 1 ||
      EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, reinterpret_cast<const unsigned char*>(key.data()), bytes) != 1)
    Fail("init");
  if (!binding.empty() &&
      EVP_DecryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(binding.data()),
                        static_cast<int>(binding.size())) != 1)
    Fail("binding");
  std::string plain(cipher_size, '\0');
  int written = 0;
  if (cipher_size > 0 &&
      EVP_DecryptUpdate(c.ctx, reinterpret_cast<unsigned char*>(plain.data()), &written, bytes + kNonceSize,
                        static_cast<int>(cipher_size)) != 1)
    return std::nullopt;
  if (EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize),
                          bytes + kNonceSize + cipher_size) != 1)
    Fail("tag");
  int tail = 0;
  if (EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<unsigned char*>(plain.data()) + written, &tail) != 1)
    return std::nullopt;
  plain.resize(static_cast<size_t>(written + tail));
  return plain;
}

}  // namespace Korvane::Services::Core::Libs
