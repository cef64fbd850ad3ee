// Repeated-MD5 digests: the input hashed hashTime times in a row, each round over the 16 digest
// bytes of the one before (not over their hex text).
#pragma once

#include <string>
#include <string_view>

namespace Halvern::Utils::CommonUtils {

class MD5 {
 public:
  // Standard Base64 of the result with its last padLeft characters dropped (2 drops the "=="
  // of a digest). ArgumentOutOfRangeException when padLeft is negative or longer than the text.
  static std::string GetBase64HashFromBytes(std::string_view bytes, int hashTime, int padLeft);
  static std::string GetBase64HashFromString(std::string_view data, int hashTime, int padLeft);
  // Lower-case hex, padded on the left with "0" to at least 32 characters. hashTime 0 or less
  // leaves the input as it is.
  static std::string GetHashFromBytes(std::string_view originBytes, int hashTime);
  static std::string GetHashFromString(std::string_view data, int hashTime);
  // Of the file's bytes; the empty text when the file does not exist. Read errors reach the caller.
  static std::string GetHashFromFile(const std::string& filePath, int hashTime);
};

}  // namespace Halvern::Utils::CommonUtils
