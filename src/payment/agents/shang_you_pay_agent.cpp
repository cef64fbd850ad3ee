/*
 * Gathers the user's ids and the twin's own text into one extra JSON and hands it to
 * SelectWithExtra, whose task is the result. The pre-pay info passed in is not used, and the twin
 * is asked again on each call.
 */
#include "payment/agents/shang_you_pay_agent.h"

#include "payment/agents/channel_extra.h"
#include "payment/agents/pre_pay_agents.h"

namespace Halvern::Agent {

Platform::Task<BasePayAgent::PrePayResult> ShangYouPayAgent::callPrePayInfo(const PrePayExtraInfo&) {
  const auto& user = Hub()->userInfo;
  return SelectWithExtra(ExtraJson({{"account", user.GetThirdPartyUserId()},
                                    {"third_account", user.GetUserId()},
                                    {"role_id", user.GetRoleId()},
                                    {"extra", callGetPrePayInfo()}}));
}

std::optional<std::string> ShangYouPayAgent::callGetPrePayInfo() {
  return Call<std::optional<std::string>>("callGetPrePayInfo");
}

}  // namespace Halvern::Agent
