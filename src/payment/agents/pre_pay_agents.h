// The channel pay agents whose only addition to the generic forwarding (AndroidPayAgent) is a
// pre-pay extra: the player's data the channel wants sent with the order request. Each answers
// callPrePayInfo at once with Select and the extra as an indented JSON object of texts, members
// in the channel's order, an absent value as null (so is the answer of a twin call made while
// the agent is not linked). The PrePayExtraInfo argument is not used.
//
//   channel     members (source)
//   BaiDu       "userId" (UserId)
//   ByteDance   "risk_control_info" (getRiskControlInfo), "sdk_open_id" (UserId)
//   7723        "userID", "roleID", "roleName", "roleLevel", "serverID", "serverName"
//   KuaiShou    "channelId" (callGetChannelId), "userId", "roleId", "roleName", "roleLevel",
//               "serverId", "serverName"
//   UC          "accountId" (UserId)
//
// The player's data is the hub's userInfo. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "agent_hub/agents/android_pay_agent.h"

namespace Halvern::Agent {

class BaiDuPayAgent : public AndroidPayAgent {
 public:
  Platform::Task<PrePayResult> callPrePayInfo(const PrePayExtraInfo& info) override;
};

class ByteDancePayAgent : public AndroidPayAgent {
 public:
  Platform::Task<PrePayResult> callPrePayInfo(const PrePayExtraInfo& info) override;
  // The twin's "getRiskControlInfo"; absent when the twin answers null or is not linked.
  std::optional<std::string> getRiskControlInfo();
};

class Game7723PayAgent : public AndroidPayAgent {
 public:
  Platform::Task<PrePayResult> callPrePayInfo(const PrePayExtraInfo& info) override;
};

class KuaiShouPayAgent : public AndroidPayAgent {
 public:
  Platform::Task<PrePayResult> callPrePayInfo(const PrePayExtraInfo& info) override;
  // The twin's "callGetChannelId"; absent when the twin answers null or is not linked.
  std::optional<std::string> callGetChannelId();
};

class UCPayAgent : public AndroidPayAgent {
 public:
  Platform::Task<PrePayResult> callPrePayInfo(const PrePayExtraInfo& info) override;
};

// Select with extra, complete.
Platform::Task<BasePayAgent::PrePayResult> SelectWithExtra(std::string extra);

}  // namespace Halvern::Agent
