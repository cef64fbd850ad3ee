// One payment result or one channel order, as the pay agents hand it to the payment feature
// through SdkCallback. In JSON (a pre-pay extra, an order cache) its members keep these names.
#pragma once

#include <string>

#include "platform/base/date_time.h"
#include "platform/json/record.h"

namespace Halvern::Agent {

struct ParamPay {
  std::string orderId{};         // the maker's order id (decimal text)
  std::string productId{};       // the store product id
  std::string purchaseToken{};   // the channel's purchase token: a secret, never logged
  std::string channelOrderId{};  // the channel's own (third-party) order id
  std::string extra{};           // channel data; on a failure it may hold a failure detail
  Platform::DateTime dateTimeOffset{};  // time of the order where known; unset by Java-backed agents

  // "orderId:<id> productId:<id>", then " thirdOrderId:<id>" when the channel order id is set.
  // Never the purchase token, so the text may be logged.
  std::string ToString() const;
};

JSON_RECORD(ParamPay, orderId, productId, purchaseToken, channelOrderId, extra, dateTimeOffset);

}  // namespace Halvern::Agent
