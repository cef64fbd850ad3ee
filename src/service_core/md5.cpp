#include "service_core/md5.h"

#include "platform/base/files.h"
#include "platform/crypto/digest.h"

namespace Korvane::Services::Core {

using Platform::Crypto::Md5RoundsBase64;
using Platform::Crypto::Md5RoundsHex;

std::string MD5::GetHashFromBytes(std::string_view originBytes, int hashTime) {
  return Md5RoundsHex(originBytes, hashTime);
}
std::string MD5::GetHashFromString(std::string_view data, int hashTime) { return Md5RoundsHex(data, hashTime); }
std::string MD5::GetHashFromFile(const std::string& filePath, int hashTime) {
  return Platform::Files::Exists(filePath) ? Md5RoundsHex(Platform::Files::ReadAll(filePath), hashTime) : "";
}
std::string MD5::GetBase64HashFromBytes(std::string_view bytes, int hashTime, int padLeft) {
  return Md5RoundsBase64(bytes, hashTime, padLeft);
}
std::string MD5::GetBase64HashFromString(std::string_view data, int hashTime, int padLeft) {
  return Md5RoundsBase64(data, hashTime, padLeft);
}

}  // namespace Korvane::Services::Core
