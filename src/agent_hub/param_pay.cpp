/*
 * Renders a payment as text; the first two labels appear even with empty ids.
 */
#include "agent_hub/param_pay.h"

namespace Halvern::Agent {

std::string ParamPay::ToString() const {
  std::string text = "orderId:" + orderId + " productId:" + productId;
  if (!channelOrderId.empty()) text += " thirdOrderId:" + channelOrderId;
  return text;
}

}  // namespace Halvern::Agent
