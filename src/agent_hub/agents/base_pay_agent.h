// The pay kind of agent: the adapter between the payment feature and the pay SDK of the build's
// channel. Purchases go out as callPay; their outcome comes back from the twin as
// recvPaySuccess/Fail/Cancel/Unknown (and restored orders as recvRestoreOrder), each text turned
// into a ParamPay by ConvertArgToPurchaseInfo and raised as onPay (onRestoreSuccess) of the hub's
// SdkCallback. Queries answer tasks; the base's are complete at once.
//
// Callbacks reach an agent by name: the base registers those of its own operations below, a
// channel agent registers its extra ones (RegisterCallback).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/agents/pay_records.h"
#include "agent_hub/agents/sdk_agent.h"
#include "agent_hub/param_pay.h"
#include "platform/async/task.h"
#include "platform/base/date_time.h"
#include "platform/json/record.h"

namespace Halvern::Config {
// The store's product record (the store product list of the channel pay agents).
class ProductInfoIAP;
}  // namespace Halvern::Config

namespace Halvern::Agent {

class BasePayAgent : public SdkAgent {
 public:
  enum class ConsumeType : int32_t { Consumable = 0, UnConsumable = 1, Subscription = 2 };
  enum class PayWayOptionType : int32_t { Select = 0, Cancel = 1 };

  struct PrePayResult {
    std::optional<std::string> Extra{};  // what the channel wants sent with the order request
    BasePayAgent::PayWayOptionType PayWayOptionType = BasePayAgent::PayWayOptionType::Select;  // Cancel: backed out
  };
  // One product the store should know.
  struct ProductRequestInfo {
    std::string id{};
    ConsumeType consumeType = ConsumeType::Consumable;
    std::string skuId{};  // GUID text
    Agent::SkuPayType SkuPayType{};
    std::string PropId{};
    std::string ItemConfig{};  // the SKU's item-config JSON
  };
  // The store's data of one product.
  struct MetaProductInfo {
    std::string id{};
    std::string price{};  // a decimal number as text, in the answering agent's form
    std::string isoCurrencyCode{};
    std::optional<std::string> localizedPrice{};
  };
  // An order kept for later confirmation.
  struct CacheOrderInfo {
    std::string ProductId{};
    std::string ThirdPartyOrderId{};
    std::string PurchaseToken{};  // a secret: never logged
    std::string OrderId{};
    Platform::DateTime Created_at{};
    std::string Extra{};
  };
  template <typename T>
  struct IResult {
    bool isOk = false;
    std::string extra{};
    std::optional<T> Data{};
  };
  // The Ping++ pay way of a purchase: {"Channel", "ClientIp"}, absent members as null.
  struct PingppExtra {
    std::optional<std::string> Channel{};
    std::optional<std::string> ClientIp{};
  };
  struct PurchaseFailDetail {
    std::string Reason{};
    int32_t ErrorCode = 0;
    // {"Reason":...,"ErrorCode":...}, compact.
    std::string ToJson() const;
  };
  using ProductInfoList = std::vector<std::shared_ptr<Config::ProductInfoIAP>>;

  BasePayAgent();

  virtual void callPay(const std::string& orderId, const std::string& productId,
                       const std::string& productName, int32_t price, const std::string& extra) = 0;
  virtual void callConfirmPaySuccess(const std::string& thirdPartyOrderId) = 0;
  // A completed task: no extra, Select.
  virtual Platform::Task<PrePayResult> callPrePayInfo(const PrePayExtraInfo& info);
  // Each converts text and raises onPay with its state (nothing, with a warning, when the agent
  // makes no record of it).
  virtual void recvPaySuccess(const std::string& text);
  virtual void recvPayFail(const std::string& text);
  virtual void recvPayCancel(const std::string& text);
  virtual void recvPayUnknown(const std::string& text);
  // The pay record of a callback text; none when the agent makes none.
  virtual std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string& text) = 0;
  // A completed task with no orders.
  virtual Platform::Task<std::vector<ParamPay>> callGetHistoryOrders(const std::string& extra);
  virtual void recvHistoryOrders(const std::string& text);
  virtual void callShowHistoryOrder(const std::vector<std::string>& records);
  virtual void recvInitProductInfos(const std::string& text) = 0;
  // Stores the request, then runs recvInitProductInfos("").
  virtual void callRequestProductInfo(const std::vector<ProductRequestInfo>& requestInfos);
  virtual void callRequestProductInfo(ConsumeType consumeType, const std::vector<std::string>& productIds);
  virtual void recvProductInfoSuccess(const std::string& text);
  virtual ProductInfoList ArgToProductInfos(const std::string& text);
  virtual void recvProductInfoFail(const std::string& text);
  // Converts text and raises onRestoreSuccess.
  virtual void recvRestoreOrder(const std::string& text);
  virtual std::string GetExtraData();
  // A completed task: isOk, no data.
  virtual Platform::Task<IResult<std::vector<MetaProductInfo>>> callGetMetaProductsInfo();
  // Asks the channel to consume every order it still holds; nothing in the base.
  virtual void callConsumeAllOrders();
  // Keeps orders whose channel purchase is closed before their account claimed them, where a
  // later history finds them again; nothing in the base.
  virtual void callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& orders);
  virtual void callSetExtra(const std::string& extra);
  virtual void callConsumeChannelOrder(const std::string& thirdOrderId);
  // Closes the channel purchase of an order the signed-in account lacks, once it was kept
  // (callSaveOrder2KeyChain): as callConfirmPaySuccess, but what is kept of it stays, so the
  // account that owns the order still finds it. The base confirms it.
  virtual void callConfirmKeptPurchase(const std::string& thirdPartyOrderId);

 protected:
  // The products of the last request; none before the first.
  std::optional<std::vector<ProductRequestInfo>> _requestInfoCaches;

 private:
  void Report(const std::string& text, PayState state);
};

JSON_RECORD(BasePayAgent::CacheOrderInfo, ProductId, ThirdPartyOrderId, PurchaseToken, OrderId, Created_at, Extra);
JSON_RECORD(BasePayAgent::PurchaseFailDetail, Reason, ErrorCode);
JSON_RECORD(BasePayAgent::PingppExtra, Channel, ClientIp);

}  // namespace Halvern::Agent
