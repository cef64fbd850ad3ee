/*
 * Each method hands its bytes to the platform's MD5 rounds; they differ in the output form, hex or
 * Base64, and in where the bytes come from.
 */
#include "agent_hub/util/md5.h"

#include "platform/base/files.h"
#include "platform/crypto/digest.h"

namespace Halvern::Utils::CommonUtils {

std::string MD5::GetBase64HashFromBytes(std::string_view bytes, int hashTime, int padLeft) {
  return Platform::Crypto::Md5RoundsBase64(bytes, hashTime, padLeft);
}

// Text is hashed as the bytes it already holds, so it gives the same digest as
// GetBase64HashFromBytes.
std::string MD5::GetBase64HashFromString(std::string_view data, int hashTime, int padLeft) {
  return Platform::Crypto::Md5RoundsBase64(data, hashTime, padLeft);
}

std::string MD5::GetHashFromBytes(std::string_view originBytes, int hashTime) {
  return Platform::Crypto::Md5RoundsHex(originBytes, hashTime);
}

std::string MD5::GetHashFromString(std::string_view data, int hashTime) {
  return Platform::Crypto::Md5RoundsHex(data, hashTime);
}

std::string MD5::GetHashFromFile(const std::string& filePath, int hashTime) {
  // An existing but empty file is still hashed and gives at least 32 characters, so the empty text
  // means a missing file.
  if (!Platform::Files::Exists(filePath)) return {};
  return Platform::Crypto::Md5RoundsHex(Platform::Files::ReadAll(filePath), hashTime);
}

}  // namespace Halvern::Utils::CommonUtils
