// Repeated-MD5 digests of the service core (each round hashes the 16 bytes of the one before),
// the same digests as the kit's Halvern::Utils::CommonUtils::MD5 without linking the kit.
#pragma once

#include <string>
#include <string_view>

namespace Korvane::Services::Core {

class MD5 {
 public:
  // Lower-case hex, padded on the left with "0" to at least 32 characters.
  static std::string GetHashFromBytes(std::string_view originBytes, int hashTime);
  static std::string GetHashFromString(std::string_view data, int hashTime);
  // The empty text when the file does not exist.
  static std::string GetHashFromFile(const std::string& filePath, int hashTime);
  // Base64 less its last padLeft characters; ArgumentOutOfRangeException when padLeft is
  // longer than the text.
  static std::string GetBase64HashFromBytes(std::string_view bytes, int hashTime, int padLeft);
  static std::string GetBase64HashFromString(std::string_view data, int hashTime, int padLeft);
};

}  // namespace Korvane::Services::Core
