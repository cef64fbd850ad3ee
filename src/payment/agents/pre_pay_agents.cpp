#include "payment/agents/pre_pay_agents.h"

#include "payment/agents/channel_extra.h"

namespace Halvern::Agent {

Platform::Task<BasePayAgent::PrePayResult> SelectWithExtra(std::string extra) {
  return Platform::FromResult(
      BasePayAgent::PrePayResult{.Extra = std::move(extra), .PayWayOptionType = BasePayAgent::PayWayOptionType::Select});
}

Platform::Task<BasePayAgent::PrePayResult> BaiDuPayAgent::callPrePayInfo(const PrePayExtraInfo&) {
  return SelectWithExtra(ExtraJson({{"userId", Hub()->userInfo.GetUserId()}}));
}

Platform::Task<BasePayAgent::PrePayResult> ByteDancePayAgent::callPrePayInfo(const PrePayExtraInfo&) {
  return SelectWithExtra(
      ExtraJson({{"risk_control_info", getRiskControlInfo()}, {"sdk_open_id", Hub()->userInfo.GetUserId()}}));
}

std::optional<std::string> ByteDancePayAgent::getRiskControlInfo() {
  return Call<std::optional<std::string>>("getRiskControlInfo");
}

Platform::Task<BasePayAgent::PrePayResult> Game7723PayAgent::callPrePayInfo(const PrePayExtraInfo&) {
  const auto& user = Hub()->userInfo;
  return SelectWithExtra(ExtraJson({{"userID", user.GetUserId()},
                                    {"roleID", user.GetRoleId()},
                                    {"roleName", user.GetRoleName()},
                                    {"roleLevel", user.GetRoleLevel()},
                                    {"serverID", user.GetServerId()},
                                    {"serverName", user.GetServerName()}}));
}

Platform::Task<BasePayAgent::PrePayResult> KuaiShouPayAgent::callPrePayInfo(const PrePayExtraInfo&) {
  std::optional<std::string> channel = callGetChannelId();
  const auto& user = Hub()->userInfo;
  return SelectWithExtra(ExtraJson({{"channelId", std::move(channel)},
                                    {"userId", user.GetUserId()},
                                    {"roleId", user.GetRoleId()},
                                    {"roleName", user.GetRoleName()},
                                    {"roleLevel", user.GetRoleLevel()},
                                    {"serverId", user.GetServerId()},
                                    {"serverName", user.GetServerName()}}));
}

std::optional<std::string> KuaiShouPayAgent::callGetChannelId() {
  return Call<std::optional<std::string>>("callGetChannelId");
}

Platform::Task<BasePayAgent::PrePayResult> UCPayAgent::callPrePayInfo(const PrePayExtraInfo&) {
  return SelectWithExtra(ExtraJson({{"accountId", Hub()->userInfo.GetUserId()}}));
}

}  // namespace Halvern::Agent
