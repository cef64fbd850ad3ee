/*
 * Finds the configuration in one of two streaming-assets files, decrypts and parses it, and keeps
 * the path and document in process-wide state. gameConfigJObject loads on demand and
 * GetPrivacySwitch walks the copy it returns, so no explicit load call is needed. A search that
 * finds nothing leaves no document, so the next call searches again. PrivacyConfig stands apart:
 * it parses a plain text resource and shares none of this state.
 */
#include "platform_services/consent/game_config_parse.h"

#include "agent_hub/config/config_crypt_file.h"
#include "agent_hub/util/crypt_util.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"
#include "platform/engine/resources.h"
#include "platform/json/json.h"
#include "platform/json/record.h"
#include "platform_services/consent/privacy_json.h"

namespace Korvane::Privacy {
namespace {

struct Held {
  std::string path;
  std::optional<Platform::Json::Document> document;
};

Held& State() {
  static Held* held = new Held;
  return *held;
}

// The reset puts back an empty path and no document, so the next read goes to the files again.
const bool registered = Platform::ProcessState::Register("privacy.game_config_parse", [] { State() = Held{}; },
                                                         Platform::ProcessState::kFeatures);

// An empty read counts as an absent file, so an empty distroConfig.bytes falls through to
// abo.bytes.
void Load() {
  (void)registered;
  Held& held = State();
  if (!GameConfigParse::ReadFile(GameConfigParse::GameConfigPath()).empty()) {
    held.path = GameConfigParse::GameConfigPath();
  } else if (!GameConfigParse::ReadFile(GameConfigParse::GameConfigPathOld()).empty()) {
    held.path = GameConfigParse::GameConfigPathOld();
  } else {
    held.path.clear();
    Platform::Log::Warning("在V2和V1的配置路径下都未读取到配置,请确认项目组是否接入halvern");
    return;
  }
  // An exception from decrypting or parsing leaves before the assignment: the path then already
  // names the file while the document stays empty, and the next call tries again.
  held.document = Platform::Json::ParseDocument(GameConfigParse::Decrypt(GameConfigParse::ReadFile(held.path)));
}

}  // namespace

std::string GameConfigParse::GameConfigPath() { return Platform::Application::StreamingAssetsPath() + "/distroConfig.bytes"; }
std::string GameConfigParse::GameConfigPathOld() { return Platform::Application::StreamingAssetsPath() + "/abo.bytes"; }

std::string GameConfigParse::m_currentPath() { return State().path; }

std::optional<Platform::Json::Document> GameConfigParse::gameConfigJObject() {
  if (!State().document) Load();
  return State().document;
}

bool GameConfigParse::GetPrivacySwitch() {
  auto document = gameConfigJObject();
  if (!document) {
    Platform::Log::Info("V2和V1的配置不存在");
    return false;
  }
  // Points into the local copy, which has to outlive the walk; each pass moves one member deeper.
  const Platform::Json::Document* node = &*document;
  for (const char* member : {"distro", "additionalRules", "showPrivacyPolicy"}) {
    if (!node->is_object()) return false;
    auto it = node->find(member);
    if (it == node->end()) return false;
    node = &*it;
  }
  // Going through text accepts both the JSON boolean true and the string "true". A number such as
  // 1 becomes "1", which is no boolean text, and reads as false.
  return ParseBooleanText(ValueText(*node)).value_or(false);
}

std::string GameConfigParse::ReadFile(const std::string& path) {
  if (Platform::IsStreamingAssetPath(path)) {
    auto read = Platform::ReadStreamingAsset(path);
    if (read.ok) return read.data;
    // A missing file is the ordinary case of the existence test.
    if (Platform::Files::Exists(path))
      Platform::Log::Error("读取：streamingAssetsPath路径下的文件错误，path:" + path + read.error);
    return "";
  }
  try {
    return Platform::Files::ReadAll(path);
  } catch (const Platform::IOException&) {
    return "";
  }
}

std::string GameConfigParse::Decrypt(const std::string& ciphertext) {
  return Halvern::Config::ConfigCryptFile::Decrypt(ciphertext, Halvern::Config::ConfigFileKind::Distro);
}

std::string GameConfigParse::DecryptXor(const std::string& cypherText, const std::string& password) {
  return Halvern::CryptUtil::DecryptXor(cypherText, password);
}

JSON_RECORD(PrivacyConfig, PrivacyDistroId, PrivacyGateWay, GameId);

std::optional<PrivacyConfig> PrivacyConfig::GetConfig() {
  auto text = Platform::Resources::LoadText("PrivacyConfig");
  if (!text) return std::nullopt;
  try {
    return Platform::Json::Parse<PrivacyConfig>(*text);
  } catch (const Platform::JsonException&) {
    return std::nullopt;
  }
}

}  // namespace Korvane::Privacy
