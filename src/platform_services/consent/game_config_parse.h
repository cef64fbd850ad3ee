// A reader of the encrypted distro configuration file of its own, answering whether the distro
// wants the privacy consent step. The consent flow reads the same switch through
// SdkConfigManager; this reader is for the game logic. The file is the one SdkConfigManager
// reads ("distroConfig.bytes" in the streaming assets, else the older "abo.bytes"), decrypted
// with the same key settings, so both readers read one file.
//
//   bool show = GameConfigParse::GetPrivacySwitch();
//
// Main thread (it holds the document in static state).
#pragma once

#include <optional>
#include <string>

#include "platform/json/rules.h"

namespace Korvane::Privacy {

class GameConfigParse {
 public:
  // The file that was found; empty before loading or when none was.
  static std::string m_currentPath();
  // The decrypted configuration, loaded first while none is held; nullopt when there is no file.
  // A file that does not decrypt raises SystemException "密钥错误,数据包解密失败.".
  static std::optional<Platform::Json::Document> gameConfigJObject();
  // "distro" / "additionalRules" / "showPrivacyPolicy" read as a boolean; false when a member on
  // the way is missing or there is no configuration (then with an info log).
  static bool GetPrivacySwitch();
  static std::string GetDistroId() { return ""; }
  static std::string GetPrivacyGateWay() { return ""; }
  // The text of a file: a streaming-assets file the way the engine's web request reads it, any
  // other file as plain text; the empty text when it cannot be read.
  static std::string ReadFile(const std::string& path);
  static std::string Decrypt(const std::string& ciphertext);
  static std::string DecryptXor(const std::string& cypherText, const std::string& password);

  static std::string GameConfigPath();
  static std::string GameConfigPathOld();
};

// The consent module's settings asset (resource "PrivacyConfig"); nothing in the flow reads it.
struct PrivacyConfig {
  std::string PrivacyDistroId{};
  std::string PrivacyGateWay{};
  std::string GameId{};

  // The asset; nullopt when the resource is missing or is not such a record.
  static std::optional<PrivacyConfig> GetConfig();
};

}  // namespace Korvane::Privacy
