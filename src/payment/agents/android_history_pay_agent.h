// The base of the channel pay agents that can also list the channel's orders that are not
// confirmed yet (history), for the payment feature's restore:
//
//   auto orders = co_await agent->callGetHistoryOrders(userId);   // waits for the twin's answer
//
// callGetHistoryOrders sends "callGetHistoryOrders" with HistoryExtra(extra) and returns a new
// task that stays unstarted until the twin answers recvHistoryOrders with a JSON array of
// orders in the channel's member names. The answer replaces resultOrderList; a pending task
// that has not started yet then starts and completes with that list on a pool thread, after
// the callback has returned (an awaiter on the main thread resumes there). A new request
// replaces the pending task, and a replaced task is never answered: callers bound their waits.
// Each order's members are read as text whatever their JSON type; an element that is no object
// holds no order. An answer that is not a JSON array (an empty text too) is logged and dropped
// (resultOrderList stays), and a pending task that has not started fails with the reason
// (JsonSerializationException or the parse error): no orders were listed. Main thread only,
// but for the completion.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/agents/android_pay_agent.h"

namespace Halvern::Agent {

// One order of a history answer, in the members the channels use ("orderId" is the channel's
// own order id for most of them), each the member's text; empty when absent or null.
struct ChannelHistoryOrder {
  std::string orderId{};
  std::string productId{};
  std::string purchaseToken{};
  std::string channelOrderId{};
};

class AndroidHistoryPayAgent : public AndroidPayAgent {
 public:
  Platform::Task<std::vector<ParamPay>> callGetHistoryOrders(const std::string& extra) override;
  void recvHistoryOrders(const std::string& text) override;

  // The channel's last history answer.
  std::vector<ParamPay> resultOrderList{};

 protected:
  // An answer's order as the payment feature reads it. Here: "orderId" is the channel order id,
  // "productId" the product id; a missing member leaves its field empty.
  virtual ParamPay ToParamPay(const ChannelHistoryOrder& order) const;
  // What the request sends the twin; here the caller's extra.
  virtual std::string HistoryExtra(const std::string& extra) const { return extra; }
  // Whether the request logs "get history orders".
  virtual bool LogsHistoryRequest() const { return false; }

 private:
  struct PendingHistory;
  std::shared_ptr<PendingHistory> recvHistoryOrderTask;
};

class BiliBiliPayAgent : public AndroidHistoryPayAgent {
 protected:
  bool LogsHistoryRequest() const override { return true; }
};

// Its history orders carry the maker's order id, the channel's and the purchase token, which is
// also the order's extra (what the claim sends).
class HuaWeiPayAgent : public AndroidHistoryPayAgent {
 protected:
  ParamPay ToParamPay(const ChannelHistoryOrder& order) const override;
};

// Asks for the signed-in user's orders: the request sends the user id whatever the caller's
// extra; its orders carry only the channel order id.
class VivoPayAgent : public AndroidHistoryPayAgent {
 protected:
  ParamPay ToParamPay(const ChannelHistoryOrder& order) const override;
  std::string HistoryExtra(const std::string& extra) const override;
};

}  // namespace Halvern::Agent
