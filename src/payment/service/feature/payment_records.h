// The payment feature's own records and error kinds: what its result streams carry besides the
// pay service's records (pay_records.h).
//
//   auto item = GenericItemConfig::Read(*sku.Item_config);      // {"productId", "propId"}
//   PurchaseAnswer answer = ...;                                 // Ok(order) or Err(Failure<kind>)
//   if (!answer->IsOk() && answer->Error().Error == PurchaseErrorKind::Cancelled) ...
//
// Error kinds travel as their numbers; their names are what logs and failure texts show.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "agent_hub/param_pay.h"
#include "payment/service/pay_records.h"
#include "platform/base/date_time.h"
#include "platform/base/errors.h"
#include "platform/json/enum_names.h"
#include "service_core/errors/result.h"

namespace Korvane::Services::Accounts::Features {

enum class ListSkuErrorKind : int32_t { UnknownError = 0, PaymentModuleNotReady = 1, ListSkutThrottled = 2 };
JSON_ENUM(ListSkuErrorKind, UnknownError, PaymentModuleNotReady, ListSkutThrottled);

enum class PurchaseErrorKind : int32_t {
  UnKnowError = 0, OrderAlreadyClaimed = 1, SkuNotFound = 2, InvalidArguments = 3, OrderNotFound = 4,
  OrderHasBeenExpired = 5, Cancelled = 6, NativePayFailure = 7, PaymentModuleNotReady = 8, InternalError = 9,
  Timeout = 10, AntiaddictionLimit = 11, RegionNotSupported = 12,
};
JSON_ENUM(PurchaseErrorKind, UnKnowError, OrderAlreadyClaimed, SkuNotFound, InvalidArguments, OrderNotFound,
          OrderHasBeenExpired, Cancelled, NativePayFailure, PaymentModuleNotReady, InternalError, Timeout,
          AntiaddictionLimit, RegionNotSupported);

enum class QueryOrderErrorKind : int32_t { UnknownError = 0, OrderNotFound = 1 };
JSON_ENUM(QueryOrderErrorKind, UnknownError, OrderNotFound);

enum class ClaimOrderErrorKind : int32_t {
  UnknownError = 0, OrderAlreadyClaimed = 1, SkuNotFound = 2, InvalidArguments = 3, OrderNotFound = 4,
  OrderNotClaimable = 5, OrderClosed = 6, RegionNotSupported = 7,
};
JSON_ENUM(ClaimOrderErrorKind, UnknownError, OrderAlreadyClaimed, SkuNotFound, InvalidArguments, OrderNotFound,
          OrderNotClaimable, OrderClosed, RegionNotSupported);

enum class QueryOrderRetryConditionKind : int32_t { OrderNotClaimable = 0 };
JSON_ENUM(QueryOrderRetryConditionKind, OrderNotClaimable);

enum class ListOrderErrorKind : int32_t { UnknownError = 0 };
JSON_ENUM(ListOrderErrorKind, UnknownError);

// A claim attempt that is to be repeated; the message is the condition's name.
class QueryOrderRetryError : public Platform::Exception {
 public:
  explicit QueryOrderRetryError(QueryOrderRetryConditionKind kind);
  const char* TypeName() const noexcept override { return "QueryOrderRetryError"; }
  QueryOrderRetryConditionKind Kind() const { return kind_; }

 private:
  QueryOrderRetryConditionKind kind_;
};

// What the pay service puts into SKU.Item_config and Order.Payload: the channel's product id and
// the game's prop id. Member names match without regard to case.
struct GenericItemConfig {
  std::string ProductId{};
  std::string PropId{};

  // JsonReaderException / JsonSerializationException for text that is not the object.
  static GenericItemConfig Read(const std::string& text);
};

PAY_RECORD(GenericItemConfig, ProductId, PropId);

// An order the game confirmed on this device, and when: kept 15 days, so that no repeated
// callback, claim or restore hands the order out again. Stored as {"id", "confirmed_at"}.
struct ConfirmedOrder {
  int64_t Id = 0;
  Platform::DateTime Confirmed_at{};
};

PAY_RECORD(ConfirmedOrder, (Id, Required), (Confirmed_at, Required));

template <typename T, typename K>
using FeatureResult = std::shared_ptr<Core::IResult<T, Core::Failure<K>>>;

template <typename T, typename K>
FeatureResult<T, K> Ok(T data) {
  return Core::Result<T, Core::Failure<K>>::Ok(std::move(data));
}
template <typename T, typename K>
FeatureResult<T, K> Err(K kind, std::exception_ptr error = {}, std::string description = {},
                        std::map<std::string, std::string> details = {}) {
  Core::Failure<K> failure;
  failure.Error = kind;
  failure.Exception = std::move(error);
  failure.Description = std::move(description);
  failure.Details = std::move(details);
  return Core::Result<T, Core::Failure<K>>::Err(std::move(failure));
}

class ListSkuResult : public Core::Result<std::vector<Korvane::Payment::V1::SKU>, Core::Failure<ListSkuErrorKind>> {};
class PurchaseResult : public Core::Result<Korvane::Payment::V1::Order, Core::Failure<PurchaseErrorKind>> {};
class QueryOrderResult : public Core::Result<Korvane::Payment::V1::Order, Core::Failure<QueryOrderErrorKind>> {};
class NativePurchaseResult
    : public Core::Result<std::pair<Korvane::Payment::V1::Order, Halvern::Agent::ParamPay>,
                          Core::Failure<PurchaseErrorKind>> {};
class ClaimOrderResult : public Core::Result<Korvane::Payment::V1::Order, Core::Failure<ClaimOrderErrorKind>> {};
class ListUnclaimedOrderResult
    : public Core::Result<std::vector<Korvane::Payment::V1::Order>, Core::Failure<ListOrderErrorKind>> {};
class ClaimUnShippedOrdersResult
    : public Core::Result<std::vector<Korvane::Payment::V1::Order>, Core::Failure<ClaimOrderErrorKind>> {};

}  // namespace Korvane::Services::Accounts::Features
