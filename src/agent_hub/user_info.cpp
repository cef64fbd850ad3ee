/*
 * Merges partial role updates into the stored player record and writes the record as JSON.
 */
#include "agent_hub/user_info.h"

#include "platform/json/json.h"

namespace Halvern::Sdk::Agent::Param {
namespace {

// Empty means unchanged, so an update cannot clear a member: a stored "12" survives an incoming
// "".
void Take(std::optional<std::string>& member, const std::string& value) {
  if (!value.empty()) member = value;
}

}  // namespace

UserInfo& UserInfo::SetUserInfoProperties(const UserInfoProperties& update) {
  Take(RoleId, update.RoleId);
  Take(RoleName, update.RoleName);
  Take(ServerId, update.ServerId);
  Take(ServerName, update.ServerName);
  Take(RoleLevel, update.RoleLevel);
  return *this;
}

std::string UserInfo::ToString() const { return Platform::Json::Write(*this, {.indent = true}); }

}  // namespace Halvern::Sdk::Agent::Param
