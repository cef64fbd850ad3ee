// The special kind of agent: the channel's extra services (privacy consent, exit dialog, channel
// id, sharing, forum, update check, review, customer service, DLC). The base does nothing and
// answers the defaults; the Android forwarding agent and the channel agents forward.
#pragma once

#include <string>
#include <vector>

#include "agent_hub/agents/sdk_agent.h"

namespace Halvern::Agent {

class BaseSpecialAgent : public SdkAgent {
 public:
  // Registers the twin's capture and share callbacks ("recvCaptureImage", "recvDoShare",
  // "recvShareSuccess"); their texts are ignored.
  BaseSpecialAgent();

  virtual void callPrivacyAgree() {}
  virtual bool callCanShowExitDialog() { return false; }
  virtual std::string callGetChannelId() { return {}; }
  virtual void recvCaptureImage() {}
  virtual void callShare(const std::string& /*imagePath*/) {}
  virtual void callShareInLeap() {}
  virtual void recvDoShare() {}
  virtual void recvShareSuccess() {}
  virtual void callShowBBS() {}
  virtual void callCheckUpdate() {}
  virtual void callReview() {}
  virtual void callCustomerService(const std::string& /*extra*/) {}
  virtual void callQueryDLC(const std::vector<std::string>& /*productIds*/) {}
  virtual void callPurchaseDLC(const std::string& /*productId*/) {}
};

}  // namespace Halvern::Agent
