#include "agent_hub/util/md5.h"

#include "agent_hub/util/crypto_primitives.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"

namespace Halvern::Utils::CommonUtils {
namespace {

std::string Rounds(std::string_view bytes, int hashTime) {
  std::string value(bytes);
  for (int i = 0; i < hashTime; ++i) value = Halvern::detail::Md5(value);
  return value;
}

}  // namespace

std::string MD5::GetBase64HashFromBytes(std::string_view bytes, int hashTime, int padLeft) {
  std::string text = Halvern::detail::Base64Encode(Rounds(bytes, hashTime));
  if (padLeft < 0 || static_cast<size_t>(padLeft) > text.size())
    throw Platform::ArgumentOutOfRangeException("padLeft is longer than the Base64 text.", "padLeft");
  text.resize(text.size() - static_cast<size_t>(padLeft));
  return text;
}

std::string MD5::GetBase64HashFromString(std::string_view data, int hashTime, int padLeft) {
  return GetBase64HashFromBytes(data, hashTime, padLeft);
}

std::string MD5::GetHashFromBytes(std::string_view originBytes, int hashTime) {
  std::string hex = Halvern::detail::Hex(Rounds(originBytes, hashTime), false);
  if (hex.size() < 32) hex.insert(0, 32 - hex.size(), '0');
  return hex;
}

std::string MD5::GetHashFromString(std::string_view data, int hashTime) { return GetHashFromBytes(data, hashTime); }

std::string MD5::GetHashFromFile(const std::string& filePath, int hashTime) {
  if (!Platform::Files::Exists(filePath)) return {};
  return GetHashFromBytes(Platform::Files::ReadAll(filePath), hashTime);
}

}  // namespace Halvern::Utils::CommonUtils
