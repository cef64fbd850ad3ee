/*
 * Converts configuration files between JSON and encrypted text. The file kind selects both the
 * record type used to check the JSON and the default key, so the same kind must be given when
 * encrypting and decrypting. The file functions only add reading and writing around the text
 * functions.
 */
#include "agent_hub/config/config_crypt_file.h"

#include "agent_hub/config/game_config.h"
#include "agent_hub/config/project_config.h"
#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/encrypt_handler.h"
#include "agent_hub/util/json_util.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"

namespace Halvern::Config {

ConfigFileKind ConfigCryptFile::KindOfPath(std::string_view path) {
  auto slash = path.find_last_of('/');
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The match is exact: "out/project.bytes" is Project, but "out/Project.bytes" is Distro.
  return name == "project.bytes" ? ConfigFileKind::Project : ConfigFileKind::Distro;
}

std::string ConfigCryptFile::KeyOf(ConfigFileKind kind) {
  return kind == ConfigFileKind::Project ? CryptSettings::ProjectKey() : CryptSettings::DistroKey();
}

std::string ConfigCryptFile::Encrypt(std::string_view json, ConfigFileKind kind, std::optional<std::string_view> key) {
  std::string text = kind == ConfigFileKind::Project ? JsonUtil::ToJson(Platform::Json::Parse<ProjectConfig>(json))
                                                     : JsonUtil::ToJson(Platform::Json::Parse<GameConfig>(json));
  return EncryptHandler::Encrypt(text, key ? std::string(*key) : KeyOf(kind));
}

std::string ConfigCryptFile::Decrypt(std::string_view text, ConfigFileKind kind, std::optional<std::string_view> key) {
  // Only an absent key falls back to the settings' key for this kind.
  std::string plain = EncryptHandler::Decrypt(text, key ? std::string(*key) : KeyOf(kind));
  // The parse serves as a check only; the caller gets the decrypted text itself, not a rewritten
  // form.
  if (!JsonUtil::ParseDecrypted(plain).is_object())
    throw Platform::SystemException(std::string(EncryptHandler::kDecryptFailed));
  return plain;
}

void ConfigCryptFile::EncryptFile(const std::string& jsonPath, const std::string& outPath, ConfigFileKind kind,
                                  std::optional<std::string_view> key) {
  // Reading and encrypting finish before the write starts, so invalid JSON throws with the old
  // output still in place.
  Platform::Files::WriteAtomic(outPath, Encrypt(Platform::Files::ReadAll(jsonPath), kind, key));
}

std::string ConfigCryptFile::DecryptFile(const std::string& path, ConfigFileKind kind,
                                         std::optional<std::string_view> key) {
  return Decrypt(Platform::Files::ReadAll(path), kind, key);
}

}  // namespace Halvern::Config
