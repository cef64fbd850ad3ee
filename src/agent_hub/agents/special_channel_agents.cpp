/*
 * Carries TapTap's DLC traffic in both directions. A query or purchase goes out through Call under
 * its own name, and the answer comes back to a handler the constructor registered. Each handler
 * hands its text unchanged to the hub's callback object.
 */
#include "agent_hub/agents/special_channel_agents.h"

#include "platform/base/text.h"

namespace Halvern::Agent {

TapTapSpecialAgent::TapTapSpecialAgent() {
  RegisterCallback("recvCancelUpdate", &TapTapSpecialAgent::recvCancelUpdate);
  RegisterCallback("recvDLCQueryResult", &TapTapSpecialAgent::recvDLCQueryResult);
  RegisterCallback("recvDLCPurchaseResult", &TapTapSpecialAgent::recvDLCPurchaseResult);
}

// The ids "a" and "b" travel as the single argument "a, b".
void TapTapSpecialAgent::callQueryDLC(const std::vector<std::string>& productIds) {
  Call("callQueryDLC", Platform::Text::Join(productIds, ", "));
}

void TapTapSpecialAgent::callPurchaseDLC(const std::string& productId) { Call("callPurchaseDLC", productId); }

void TapTapSpecialAgent::recvCancelUpdate(const std::string& text) { Hub()->Callback().OnCancelUpdate(text); }
void TapTapSpecialAgent::recvDLCQueryResult(const std::string& text) { Hub()->Callback().OnDLCQueryResult(text); }
void TapTapSpecialAgent::recvDLCPurchaseResult(const std::string& text) {
  Hub()->Callback().OnDLCPurchaseResult(text);
}

}  // namespace Halvern::Agent
