// The ShangYou channel's pay agent: a pre-pay extra ("account" = the channel's user id,
// "third_account" = our user id, "role_id", "extra" = the twin's "callGetPrePayInfo"; indented
// JSON, an absent value as null) and the channel's history orders ("orderId" is the channel
// order id). Otherwise the generic forwarding. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "payment/agents/android_history_pay_agent.h"

namespace Halvern::Agent {

class ShangYouPayAgent : public AndroidHistoryPayAgent {
 public:
  Platform::Task<PrePayResult> callPrePayInfo(const PrePayExtraInfo& info) override;
  // The twin's "callGetPrePayInfo"; absent when the twin answers null or is not linked.
  std::optional<std::string> callGetPrePayInfo();
};

}  // namespace Halvern::Agent
