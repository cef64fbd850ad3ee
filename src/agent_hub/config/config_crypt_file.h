// Making and reading the configuration files the app ships in its streaming assets:
// "distroConfig.bytes" (a GameConfig under the distro key) and "project.bytes" (a
// ProjectConfig under the project key). The distro-config tool and tests make their files
// here; the app reads them with SdkConfigManager. Runs outside the app: it writes anywhere,
// the streaming assets included.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Halvern::Config {

enum class ConfigFileKind { Distro, Project };

class ConfigCryptFile {
 public:
  // Project for a file named "project.bytes", Distro for any other.
  static ConfigFileKind KindOfPath(std::string_view path);
  // The key the app reads that kind with (from the settings, as the app has them).
  static std::string KeyOf(ConfigFileKind kind);

  // The crypt-file text of a configuration given as JSON: decoded as that kind's record and
  // written back as the app's own writer does, so what the app reads is exactly what was
  // checked. JsonReaderException / JsonSerializationException when the JSON is not one.
  static std::string Encrypt(std::string_view json, ConfigFileKind kind, std::optional<std::string_view> key = {});
  // The JSON text inside a crypt file's text; SystemException "密钥错误,数据包解密失败." when it
  // does not decrypt to a JSON object (as with a wrong key that happens to leave valid padding).
  static std::string Decrypt(std::string_view text, ConfigFileKind kind, std::optional<std::string_view> key = {});

  // The same over files; the output replaces its file atomically. IOException /
  // FileNotFoundException for the files.
  static void EncryptFile(const std::string& jsonPath, const std::string& outPath, ConfigFileKind kind,
                          std::optional<std::string_view> key = {});
  static std::string DecryptFile(const std::string& path, ConfigFileKind kind,
                                 std::optional<std::string_view> key = {});
};

}  // namespace Halvern::Config
