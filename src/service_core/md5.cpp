#include "service_core/md5.h"

#include "agent_hub/util/md5.h"

namespace Korvane::Services::Core {

using Kit = Halvern::Utils::CommonUtils::MD5;

std::string MD5::GetHashFromBytes(std::string_view originBytes, int hashTime) {
  return Kit::GetHashFromBytes(originBytes, hashTime);
}
std::string MD5::GetHashFromString(std::string_view data, int hashTime) { return Kit::GetHashFromString(data, hashTime); }
std::string MD5::GetHashFromFile(const std::string& filePath, int hashTime) {
  return Kit::GetHashFromFile(filePath, hashTime);
}
std::string MD5::GetBase64HashFromBytes(std::string_view bytes, int hashTime, int padLeft) {
  return Kit::GetBase64HashFromBytes(bytes, hashTime, padLeft);
}
std::string MD5::GetBase64HashFromString(std::string_view data, int hashTime, int padLeft) {
  return Kit::GetBase64HashFromString(data, hashTime, padLeft);
}

}  // namespace Korvane::Services::Core
