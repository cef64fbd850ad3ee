// The web pay agents: the pay page of an order, which the pay service hands back in the order's
// extra ({"redirectUrl": "https://..."}), opens in the system browser. They have no Java twin
// and count as initialised at once. The page reports nothing back; the aggregation agent
// (global_aggregation_agent.h) reports the payment when the player comes back to the app.
//
// callPay reads only the extra. An empty extra, one that is no JSON object, or one whose
// "redirectUrl" is no absolute http(s) address opens nothing and reports the payment failed at
// once (onPay, Fail, extra "Get redirectUrl error"), so the purchase never waits for a page
// that cannot come. A page address is logged without its query, which may carry the page's
// session. History, product queries and the pre-pay step are the base's. Main thread only.
#pragma once

#include <string>

#include "agent_hub/agents/base_pay_agent.h"

namespace Halvern::Agent {

class WebPayAgent : public BasePayAgent {
 public:
  static constexpr const char* kRedirectError = "Get redirectUrl error";

  void callPay(const std::string& orderId, const std::string& productId, const std::string& productName,
               int32_t price, const std::string& extra) override;
  void callConfirmPaySuccess(const std::string& thirdPartyOrderId) override;
  void recvInitProductInfos(const std::string&) override {}

 protected:
  void Init() override;
  // The module tag of the agent's log lines.
  virtual const char* Tag() const = 0;

 private:
  void ReportFailure(const std::string& orderId, const std::string& productId);
};

class PayerMaxPayAgent : public WebPayAgent {
 public:
  static constexpr const char* LogTag = "[中台] PayerMax";
  // No record.
  std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string& arg) override;

 protected:
  const char* Tag() const override { return LogTag; }
};

class VvAgent : public WebPayAgent {
 public:
  static constexpr const char* LogTag = "[中台] VVPay";
  // An empty record.
  std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string& arg) override;
  void callConfirmPaySuccess(const std::string&) override {}

 protected:
  const char* Tag() const override { return LogTag; }
};

}  // namespace Halvern::Agent
