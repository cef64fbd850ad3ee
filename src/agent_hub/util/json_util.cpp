/*
 * Holds the untemplated steps of LoadJsonWithCrypt, before the read and after the decryption.
 */
#include "agent_hub/util/json_util.h"

#include <unistd.h>

#include <cerrno>

#include "platform/engine/application.h"

namespace Halvern {

Platform::Json::Document JsonUtil::ParseDecrypted(std::string_view plain) {
  try {
    return Platform::Json::ParseDocument(plain);
  } catch (const Platform::JsonReaderException&) {
    throw Platform::SystemException(std::string(EncryptHandler::kDecryptFailed));
  }
}

bool JsonUtil::IsMissingOrRefused(const std::string& path) {
  // access() works on plain files, so asset paths go straight on to the read.
  if (Platform::IsStreamingAssetPath(path)) return false;
  if (::access(path.c_str(), R_OK) == 0) return false;
  // Other errors, such as EIO, return false so that the read fails and gets logged.
  return errno == ENOENT || errno == ENOTDIR || errno == EACCES || errno == EPERM;
}

}  // namespace Halvern
