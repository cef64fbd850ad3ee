// The player and role data that the channel SDKs are told about. The agent hub keeps one
// (AgentHub::userInfo); the game-event calls merge into it and send its JSON to the Android
// side, the account SDK and some channel logins fill the user ids, and an account agent's logout
// replaces it with an empty one.
#pragma once

#include <optional>
#include <string>

#include "platform/json/record.h"

namespace Halvern::Sdk::Agent::Param {

// A partial update of UserInfo: empty members leave the stored ones as they are.
struct UserInfoProperties {
  std::string RoleId{};
  std::string RoleName{};
  std::string ServerId{};
  std::string ServerName{};
  std::string RoleLevel{};
};

class UserInfo {
 public:
  // Every member is absent until set.
  std::optional<std::string> UserId{};
  std::optional<std::string> ThirdPartyUserId{};
  std::optional<std::string> UserName{};
  std::optional<std::string> ServerId{};
  std::optional<std::string> ServerName{};
  std::optional<std::string> RoleId{};
  std::optional<std::string> RoleName{};
  std::optional<std::string> RoleLevel{};  // the role level, as text
  std::optional<std::string> Extra{};      // channel-specific data

  void SetUserId(std::optional<std::string> value) { UserId = std::move(value); }
  const std::optional<std::string>& GetUserId() const { return UserId; }
  void SetUserName(std::optional<std::string> value) { UserName = std::move(value); }
  void SetThirdPartyUserId(std::optional<std::string> value) { ThirdPartyUserId = std::move(value); }
  const std::optional<std::string>& GetThirdPartyUserId() const { return ThirdPartyUserId; }
  const std::optional<std::string>& GetRoleId() const { return RoleId; }
  const std::optional<std::string>& GetRoleName() const { return RoleName; }
  const std::optional<std::string>& GetRoleLevel() const { return RoleLevel; }
  const std::optional<std::string>& GetServerId() const { return ServerId; }
  const std::optional<std::string>& GetServerName() const { return ServerName; }
  const std::optional<std::string>& GetExtra() const { return Extra; }
  void SetExtra(std::optional<std::string> value) { Extra = std::move(value); }

  // Takes every non-empty member of update; returns this record.
  UserInfo& SetUserInfoProperties(const UserInfoProperties& update);

  // The indented JSON object the Android side receives: all nine members in declaration order,
  // absent ones as null.
  std::string ToString() const;
};

JSON_RECORD(UserInfo, UserId, ThirdPartyUserId, UserName, ServerId, ServerName, RoleId, RoleName,
            RoleLevel, Extra);

}  // namespace Halvern::Sdk::Agent::Param
