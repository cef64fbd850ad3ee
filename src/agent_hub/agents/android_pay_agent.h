// The generic pay agent: forwards purchases, confirmations and product requests to its Java twin
// and reads the twin's pay callbacks as "orderId;productId;extra".
#pragma once

#include <string>
#include <vector>

#include "agent_hub/agents/base_pay_agent.h"

namespace Halvern::Agent {

class AndroidPayAgent : public BasePayAgent {
 public:
  using BasePayAgent::callRequestProductInfo;

  // "callPay" with the order id, product id, product name, the price as decimal text and extra.
  void callPay(const std::string& orderId, const std::string& productId, const std::string& productName,
               int32_t price, const std::string& extra) override;
  void callConfirmPaySuccess(const std::string& thirdPartyOrderId) override;
  // orderId is the text up to the first ';', productId the part after it, extra everything after
  // the second ';' (';' inside the extra included); missing parts stay empty. Never fails.
  std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string& text) override;
  // Sends the stored request once linked: the Consumable ids, then the UnConsumable ids (two
  // calls, also when one list is empty); subscriptions are never sent.
  void recvInitProductInfos(const std::string& text) override;
  // "callRequestProductInfo" with the consume type as decimal text and the ids joined by ",".
  void callRequestProductInfo(ConsumeType consumeType, const std::vector<std::string>& productIds) override;
  void recvProductInfoSuccess(const std::string& text) override;
  // Logs "onPayInfoFail: " + text as an error.
  void recvProductInfoFail(const std::string& text) override;
};

}  // namespace Halvern::Agent
