// Text ciphers under a caller's key, for texts that the game logic exchanges in these legacy
// forms. They are weak (single DES, repeating XOR, RSA with PKCS#1 v1.5 padding) and are not
// for secrets: none of the system's own stores uses them. The classes hold no key of their own.
//
// The two key texts mean different things per cipher (see each class); content none is the
// absent text.
#pragma once

#include <optional>
#include <string>

namespace Korvane::Services::Accounts::Utils {

class ICrypt {
 public:
  virtual ~ICrypt() = default;
  virtual std::string Encrypt(const std::optional<std::string>& content, const std::string& password,
                              const std::string& password2) = 0;
  virtual std::string Decrypt(const std::optional<std::string>& content, const std::string& password,
                              const std::string& password2) = 0;
};

}  // namespace Korvane::Services::Accounts::Utils
