// The channel pay SDKs behind the maker's Java-backed pay twins, as the default Android side
// plays them (InstallDefaultAndroidSide registers them). Each twin class
// "com.korvane.sdk.agent." + type + "Agent" takes the pay bridge's calls with their Java
// signatures, answers with the bridge's callbacks as its channel does, and is scripted by the
// test. Every call is recorded by the fake Android side as any other.
//
//   auto bili = side.PayChannel("BiliBiliPay");
//   bili.Update([](FakePayScript& s) { s.outcome = FakePayOutcome::Cancel; });
//   agent->callPay("1001", "gem_60", "60 Gems", 599, "{}");   // -> recvPayCancel "1001;gem_60;{}"
//   bili.AddOrder({.order_id = "998", .product_id = "gem_60"}); // paid before, not confirmed
//   agent->callGetHistoryOrders("");                          // -> recvHistoryOrders [..998..]
//
// The channels and the calls their twins take besides "callPay" (order id, product id, product
// name, price, extra), "callConfirmPaySuccess" (channel order id) and "callRequestProductInfo"
// (consume type, ids joined by ","):
//   BaiDuPay, Game7723Pay, UCPay,
//   PingXXPay                         -
//   ByteDancePay                      "getRiskControlInfo" -> text
//   KuaiShouPay                       "callGetChannelId" -> text
//   ShangYouPay                       "callGetPrePayInfo" -> text, "callGetHistoryOrders"
//   BiliBiliPay, HuaWeiPay, VivoPay   "callGetHistoryOrders"
//   Game4399Pay                       "callGetHistoryOrders", "callConsumeAllOrders", "callLoopOrder"
//   GooglePlayPay                     "callRestoreAllUnConsumeProducts", "callSetTolvarUserId",
//                                     "callSetTolvarPlayerId", the field "hasSendPurchaseFinish"
//   XiaoMiGlobalPay                   "callGetHistoryOrders"
//
// What a channel does:
// - callPay: by the script's outcome the channel keeps a paid order (unconfirmed, with a new
//   channel order id and purchase token) and answers recvPaySuccess, or answers recvPayFail,
//   recvPayCancel or recvPayUnknown, or nothing (Silent). The text is "orderId;productId;extra"
//   (order id and extra: the script's callback_order_id and callback_extra when set, else what
//   callPay got); Xiaomi global's is the JSON object {"orderId", "productId", "purchaseToken"},
//   Google Play's {"orderId", "productId", "purchaseToken", "channelOrderId", "extra"}.
// - callConfirmPaySuccess: the order of that channel order id is confirmed.
// - callGetHistoryOrders: unless the script says the channel keeps quiet, recvHistoryOrders
//   with the unconfirmed orders as a JSON array in the channel's own member names:
//     BiliBiliPay, Game4399Pay, ShangYouPay  {"orderId": channel order id, "productId"}
//     HuaWeiPay      {"orderId": our order id, "productId", "purchaseToken", "channelOrderId"}
//     VivoPay        {"orderId": channel order id}
//     XiaoMiGlobalPay  {"isFinish": false, "orderId", "productId", "purchaseToken",
//                    "channelOrderId"}, in answers of history_batch orders (0: one answer),
//                    the last answer ending with {"isFinish": true}
// - callRequestProductInfo (Xiaomi global; the others only record it): recvProductInfoSuccess
//   with the scripted products among the asked ids, then a record with "isFinish" true, in one
//   array; recvSdkNotReady when the script says the store is not ready. An empty id list gets
//   no answer.
// - Google Play's callRequestProductInfo: recvProductInfoSuccess with the asked products as
//   store records {"id", "skuType", "metadata": {"localizedPriceString", "localizedTitle",
//   "isoCurrencyCode", "localizedDescription", "localizedPrice" (a JSON number)},
//   "availableToPurchase", "transactionID", "receipt", "isFinish"}, product_batch records an
//   answer, the last answer ending with {"isFinish": true}; an empty id list answers "no new
//   product to request"; a store that is not ready answers recvSdkNotInit.
// - Google Play's callRestoreAllUnConsumeProducts: the twin sets its field
//   "hasSendPurchaseFinish" false and sends recvHistoryOrders with the unconfirmed orders
//   {"orderId", "productId", "purchaseToken", "channelOrderId", "extra"} in answers of
//   history_batch orders and the end record {"orderId": "-1", "extra": "<number of orders>"} in
//   the last answer (or, with history_end_first, in an answer of its own before them). With
//   answer_history false it only sets the field: it is still sending, as far as the agent can
//   tell. Setting the field true again is the agent's part.
// Answers are engine messages to the path the twin was linked with, sent from the calling
// thread as the call is made (the engine delivers them in its next frame); a call on a twin
// that was never linked is recorded and answered by nobody.
//
// Thread-safe.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Android {

namespace detail {
struct FakePayChannelsState;
}

// The channel types whose twins this layer plays, in the order above.
const std::vector<std::string>& FakePayChannelTypes();

enum class FakePayOutcome { Success, Fail, Cancel, Unknown, Silent };

// An order the channel was paid for.
struct FakeChannelOrder {
  std::string order_id{};          // the maker's order id callPay was given
  std::string product_id{};
  std::string channel_order_id{};  // empty when added: one is made
  std::string purchase_token{};    // empty when added: one is made
  bool confirmed = false;
};

// A product of the channel's store (Xiaomi global's product details).
struct FakeChannelProduct {
  std::string id{};
  std::string price{};  // as the store gives it, "4.99"
  std::string iso_currency_code{};
  std::string localized_price{};  // "US$4.99"
  std::string title{};            // Google Play: the localized title
};

struct FakePayScript {
  // What each callPay answers.
  FakePayOutcome outcome = FakePayOutcome::Success;
  // The extra of the pay callbacks; unset: the extra callPay got.
  std::optional<std::string> callback_extra{};
  // The order id of the pay callbacks; unset: the one callPay got (Google Play answers "" for a
  // purchase the store holds for an order made on another account).
  std::optional<std::string> callback_order_id{};
  // callGetHistoryOrders gets its answer; false: the channel keeps quiet.
  bool answer_history = true;
  // Xiaomi global, Google Play: orders per history answer (0: all in one).
  size_t history_batch = 0;
  // Google Play: the end record comes before the orders, in an answer of its own.
  bool history_end_first = false;
  // Google Play: products per product answer (0: all in one).
  size_t product_batch = 0;
  // The answers of the text calls; a missing entry answers the default below, nullopt answers
  // null. Defaults: "getRiskControlInfo" "fake-risk-control", "callGetChannelId" "fake-channel",
  // "callGetPrePayInfo" "fake-pre-pay".
  std::map<std::string, std::optional<std::string>> text_answers{};
  // Xiaomi global, Google Play: the store's products, and whether the store is ready for
  // product queries.
  std::vector<FakeChannelProduct> products{};
  bool products_ready = true;
};

// One channel, by type ("BiliBiliPay"). A handle: copies act on the same channel.
class FakePayChannel {
 public:
  const std::string& Type() const { return type_; }
  // The twin class, "com.korvane.sdk.agent." + type + "Agent".
  std::string TwinClass() const;

  FakePayScript Script() const;
  void Update(const std::function<void(FakePayScript&)>& change) const;

  // Every order the channel was paid for, oldest first.
  std::vector<FakeChannelOrder> Orders() const;
  // An order paid earlier (its ids made when empty); returns it as kept.
  FakeChannelOrder AddOrder(FakeChannelOrder order) const;

  // 4399: the channel asks its agent to loop an order ("recvLoopOrder" with the id).
  void LoopOrder(const std::string& channel_order_id) const;

 private:
  friend class DefaultAndroidSide;
  FakePayChannel(std::shared_ptr<detail::FakePayChannelsState> state, std::string type)
      : state_(std::move(state)), type_(std::move(type)) {}

  std::shared_ptr<detail::FakePayChannelsState> state_;
  std::string type_;
};

}  // namespace Platform::Android
