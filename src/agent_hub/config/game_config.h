// The distro build configuration (root of "distroConfig.bytes"): which game the build is and
// its distro. Not the game's design tables, which share the class name in their own namespace.
// SdkConfigManager loads it once and every reader shares that object.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/config/config_rules.h"
#include "agent_hub/config/distro_info.h"
#include "platform/json/record.h"

namespace Halvern::Config {

class GameConfig {
 public:
  // The game id: decimal digits.
  std::optional<std::string> Id{};
  std::optional<std::string> Name{};
  // Three dot-separated parts; empty means the app's own version.
  std::string Version{};
  // Offset of the Android version code (build tooling).
  std::string VersionCodeOffset{};
  DistroInfo Distro{};

  // The sign-in kind of the first grant type; Unknown for an absent or empty list.
  UniversalSdkType GetDefaultGrantTypeKey() const;
  // The sign-in kind of every grant type, in list order; nullopt without a list.
  std::optional<std::vector<UniversalSdkType>> GetAllGrantTypeKey() const;
  // The pay kind of the first pay type; Unknown for an absent or empty list.
  UniversalSdkType GetDefaultPayTypeKey() const;

  // Password: by AllowLogin (Email and PhoneAndEmail give Email, Phone gives Phone). Other
  // types: Type as a LoginType member name (letter case counts) or number, mapped to the
  // UniversalSdkType of the same name. Anything else, and null, gives Unknown.
  static UniversalSdkType GetSdkTypeFromGrantType(const IGrantType* grantType);
  static UniversalSdkType GetSdkTypeFromGrantType(const std::shared_ptr<IGrantType>& grantType) {
    return GetSdkTypeFromGrantType(grantType.get());
  }
  // Type as a PayType member name or number, mapped by the pay table; Unknown otherwise.
  static UniversalSdkType GetSdkTypeFromPayType(const IPayType* payType);
  static UniversalSdkType GetSdkTypeFromPayType(const std::shared_ptr<IPayType>& payType) {
    return GetSdkTypeFromPayType(payType.get());
  }

  // Build tooling: trims white space around Id, Name, Version and VersionCodeOffset.
  void Trim();

  // The configuration as one line of JSON for a log, with the values of every appParams and
  // sdkParams entry replaced by "***" (their keys stay).
  std::string ToLogText() const;
  // The same for any configuration document, as read from its text.
  static std::string ToLogText(Platform::Json::Document document);
};
CONFIG_RECORD(GameConfig, (Id, Name("id")), (Name, Name("name")), (Version, Name("version")),
              (VersionCodeOffset, Name("versionCodeOffset")), (Distro, Name("distro")));

// A game with all its distros, as a remote list of distros gives them (build tooling).
struct GameConfigsFromRemote {
  std::optional<std::string> Id{};
  std::optional<std::string> Name{};
  std::optional<std::string> Version{};
  std::optional<std::vector<DistroInfo>> Distros{};
};
CONFIG_RECORD(GameConfigsFromRemote, (Id, Name("id")), (Name, Name("name")), (Version, Name("version")),
              (Distros, Name("distros")));

}  // namespace Halvern::Config
