// Test support for crypt files: a wrong key that the cipher does not refuse.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "agent_hub/util/encrypt_handler.h"
#include "platform/base/errors.h"

namespace Halvern::Testing {

// A password under which ciphertext (EncryptHandler's Base64 text) decrypts with valid padding
// although it is not the one it was made with: what it gives is garbage, not an error. About
// one password in 256 will do; the search is deterministic. Fails the test when none is found.
inline std::string WrongKeyWithValidPadding(std::string_view ciphertext, std::string_view right_key) {
  // Distinct in their first 8 characters, which are all the key takes.
  for (int i = 0; i < 100000; ++i) {
    std::string key = "w" + std::to_string(i);
    if (EncryptHandler::ShapeKey(key) == EncryptHandler::ShapeKey(right_key)) continue;
    try {
      EncryptHandler::Decrypt(ciphertext, key);
      return key;
    } catch (const Platform::SystemException&) {
    }
  }
  ADD_FAILURE() << "no wrong key leaves valid padding";
  return std::string(right_key);
}

}  // namespace Halvern::Testing
