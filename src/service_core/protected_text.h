// Short secrets kept on the device in a form that only this device reads back: AES-256-GCM
// under a device key, so a copy of the settings file alone gives nothing.
//
//   std::string stored = ProtectedText::Protect(password, "LastLoginSuccessPassword#7");
//   std::optional<std::string> plain = ProtectedText::Unprotect(stored, "LastLoginSuccessPassword#7");
//
// The device key is 32 random bytes in the file kKeyFileName under the engine's persistent
// data path, mode 0600. It is made on first use; when two makers race, exactly one key file
// wins and both use it. A key file of the wrong size is replaced (values protected under the
// old one no longer read).
//
// Stored form: kPrefix followed by standard Base64 of nonce (12 random bytes), ciphertext and
// tag (16 bytes). The binding text (the entry's stored key) is authenticated with it, so a
// value copied to another entry does not read either. A value without the prefix is not
// protected (a value stored before protection existed).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Korvane::Services::Core::Libs {

class ProtectedText {
 public:
  static constexpr std::string_view kPrefix = "protected:v1:";
  static constexpr std::string_view kKeyFileName = "korvane_device_key.bin";

  static std::string KeyFilePath();

  // CryptographicException or IOException when the key cannot be had or the cipher fails.
  static std::string Protect(std::string_view plain, std::string_view binding);
  static bool IsProtected(std::string_view stored);
  // The plain text; nullopt when stored does not authenticate under this device's key and
  // binding (another device, another entry, a damaged value). Key failures raise as above.
  static std::optional<std::string> Unprotect(std::string_view stored, std::string_view binding);
};

}  // namespace Korvane::Services::Core::Libs
