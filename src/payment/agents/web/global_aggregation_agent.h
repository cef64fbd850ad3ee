// The pay agent of builds in which the player pays through Google Play billing or a web pay
// service. It has no pay SDK of its own: it forwards to its child pay agents (the hub's other
// pay agents: the Google Play, PayerMax and Vv agents), lets the player choose the pay way of
// each purchase, and rewrites the pre-pay answer so that the order is made for the SKU that
// sells the same item for the chosen pay way.
//
//   agg->callSetExtra(R"({"supportedPayTypes":[18,6]})");  // the server's pay ways
//   agg->callRequestProductInfo(requests);                   // every pay way's SKUs
//   auto pre = co_await agg->callPrePayInfo({.SkuId = sku}); // {"sku_id": the chosen way's SKU}
//   agg->callPay(orderId, productId, name, price, order.Extra);  // to the chosen way's child
//
// The pay ways offered are recomputed after every product request and every callSetExtra:
// - after a callSetExtra, the server's list in its order, kept to the pay types the requested
//   SKUs have, each once (a type the server lists twice is offered once); a list the server
//   extra does not give (absent,
//   null, unreadable) becomes [GooglePlay] when the SKUs have it, else none, and only the
//   Google Play children stay;
// - before any, the pay types of the hub's pay agents (this one counts as GooglePlay), in
//   creation order, once each and only those the SKUs have; nothing when the hub has this
//   agent alone.
// Each offered pay type has as child the first hub pay agent of its universal type (16, 1001,
// 1002), when the build has one.
//
// The pre-pay step: nothing offered answers Select without extra; one pay way asks its child
// and rewrites the child's extra; two or more show the pay-way panel on the SDK canvas and
// answer what the player chose ({"sku_id"} and Select, or Cancel). A new pre-pay step cancels
// a pending one, whose task then ends cancelled. callPay and ConvertArgToPurchaseInfo go to
// the child of the current pay type; confirmations, consumption, the order cache and the
// product request go to every child; history and store data are gathered from every child.
// A purchase whose pay type has no child is reported as a failure.
//
// Web pay reports nothing back: whenever the app regains focus while the current pay type is
// PayerMax or Vv, a success with an empty record is reported (the payment feature's claim asks
// the pay service for the truth). Main thread only.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/agents/base_pay_agent.h"
#include "agent_hub/config/config_enums.h"
#include "platform/base/guid.h"

namespace Halvern::Agent {

class GlobalAggregationAgent : public BasePayAgent {
 public:
  using BasePayAgent::callRequestProductInfo;
  using MetaProducts = IResult<std::vector<MetaProductInfo>>;

  // The pay type of a child's universal type: GooglePlay 16 -> 6, PayerMax 1001 -> 18, Vv 1002
  // -> 19, any other -> GooglePlay 6.
  static SkuPayType GetPayTypeByUniversalType(Config::UniversalSdkType universalType);
  // The reverse: 6 -> 16, 18 -> 1001, 19 -> 1002, any other -> Unknown 0.
  static Config::UniversalSdkType GetUniversalTypeByPayType(SkuPayType payType);

  // Reads the server's allowed pay types ({"supportedPayTypes": [...]}) and recomputes the pay
  // ways; from the first call on, the server's list rules.
  void callSetExtra(const std::string& extra) override;
  // Stores the requests, forwards recvInitProductInfos to the children so far, recomputes the
  // pay ways and children and sends each child the requests of its own pay type.
  void callRequestProductInfo(const std::vector<ProductRequestInfo>& requestInfos) override;
  Platform::Task<PrePayResult> callPrePayInfo(const PrePayExtraInfo& info) override;
  void callSetCurrentPayType(SkuPayType payType);
  // The SKU that sells the item of skuId for targetPayType: through AgentHub::MatchSkuFunc
  // over the item configurations when set, else by prop id; the empty GUID (logged) when
  // skuId is not requested or the pay type has no SKU for the item.
  Platform::Guid GetTargetPayTypeSkuIdByPayTypeAndSkuId(SkuPayType targetPayType, const std::string& skuId);
  // A child's pre-pay answer for the current pay type: its extra with "sku_id" set to that pay
  // type's SKU for extra.SkuId (an extra that is no JSON object, or none, becomes
  // {"sku_id": ...}, indented), its option kept.
  PrePayResult ProcessResult(const PrePayResult& answer, const PrePayExtraInfo& extra) {
    return ProcessResult(answer, _currentPayType, extra.SkuId);
  }
  // The first child whose universal type is the pay type's; null when none.
  std::shared_ptr<BasePayAgent> GetPayAgentByPayType(SkuPayType payType) const;

  void callPay(const std::string& orderId, const std::string& productId, const std::string& productName,
               int32_t price, const std::string& extra) override;
  std::optional<ParamPay> ConvertArgToPurchaseInfo(const std::string& arg) override;
  void callConfirmPaySuccess(const std::string& thirdPartyOrderId) override;
  void callConsumeChannelOrder(const std::string& thirdOrderId) override;
  void callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& orders) override;
  void callConfirmKeptPurchase(const std::string& thirdPartyOrderId) override;
  void recvInitProductInfos(const std::string& arg) override;
  // Every child's history, asked at once, in child order; a child whose task fails is logged
  // and, once every child has answered, fails the answer with its error.
  Platform::Task<std::vector<ParamPay>> callGetHistoryOrders(const std::string& extra) override;
  // Every child's store data, asked at once: isOk when every answer is, the lists that are
  // there joined in child order; a child whose task fails fails the answer.
  Platform::Task<MetaProducts> callGetMetaProductsInfo() override;

  // The child agents in use, one per offered pay type.
  std::vector<std::shared_ptr<BasePayAgent>> supportedAgents{};
  // The pay types the server allows; none after a server extra that does not give them.
  std::optional<std::vector<SkuPayType>> supportedPayTypes = std::vector<SkuPayType>{};

  const std::vector<SkuPayType>& FinalSupportTypes() const { return _finalSupportTypes; }
  SkuPayType CurrentPayType() const { return _currentPayType; }

 protected:
  void Init() override;
  void OnFocus(bool has_focus) override;

 private:
  // The pay ways offered and their children, from the server's or the hub's pay types.
  void RecomputeSupportTypes();
  // Groups the stored requests by item and by pay type; logs the items a pay type lacks.
  void RebuildProductMaps();
  // The child's pre-pay answer with "sku_id" set to the SKU of payType.
  PrePayResult ProcessResult(const PrePayResult& answer, SkuPayType payType, const std::string& skuId);
  void ReportMissingChild(const std::string& orderId, const std::string& productId);
  static Platform::Task<PrePayResult> AskChild(std::shared_ptr<GlobalAggregationAgent> self,
                                               std::shared_ptr<BasePayAgent> child, SkuPayType payType,
                                               PrePayExtraInfo info,
                                               Platform::TaskCompletionSource<PrePayResult> step);

  bool _isCustmSupportedPayType = false;
  std::vector<SkuPayType> _skuSupportTypes{};
  std::vector<SkuPayType> _finalSupportTypes{};
  SkuPayType _currentPayType = SkuPayType::GooglePlay;
  std::map<std::string, std::vector<ProductRequestInfo>> _propDic{};
  std::map<SkuPayType, std::vector<ProductRequestInfo>> _payTypeDic{};
  std::optional<Platform::TaskCompletionSource<PrePayResult>> _tcs{};
};

// The JSON of a pre-pay extra that orders skuId: {"sku_id": "<36-character GUID>"}, indented.
std::string SkuIdExtra(const Platform::Guid& skuId);

}  // namespace Halvern::Agent
