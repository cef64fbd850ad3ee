// The special agents of single channels: the 4399 store's update check, Google Play's in-app
// review, TapTap's DLC queries and purchases (otherwise forwarding like the generic Android
// special agent) and the iOS distribution's, which adds nothing to the base.
#pragma once

#include <string>
#include <vector>

#include "agent_hub/agents/android_special_agent.h"
#include "agent_hub/agents/base_special_agent.h"

namespace Halvern::Agent {

// Not in the configuration's special agent enumeration, so no distro can name it; registered
// for code that creates it by class name.
class Game4399SpecialAgent : public BaseSpecialAgent {
 public:
  void callCheckUpdate() override { Call("callCheckUpdate"); }
};

class GooglePlaySpecialAgent : public BaseSpecialAgent {
 public:
  void callReview() override { Call("callReview"); }
};

class TapTapSpecialAgent : public AndroidSpecialAgent {
 public:
  TapTapSpecialAgent();

  // "callQueryDLC" with the ids joined by ", "; the answer comes as recvDLCQueryResult.
  void callQueryDLC(const std::vector<std::string>& productIds) override;
  // The answer comes as recvDLCPurchaseResult.
  void callPurchaseDLC(const std::string& productId) override;
  void recvCancelUpdate(const std::string& text);
  void recvDLCQueryResult(const std::string& text);
  void recvDLCPurchaseResult(const std::string& text);
};

class iOSSpecialAgent : public BaseSpecialAgent {};

}  // namespace Halvern::Agent
