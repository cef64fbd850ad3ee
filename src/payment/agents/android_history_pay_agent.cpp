#include "payment/agents/android_history_pay_agent.h"

#include "platform/async/thread_pool.h"
#include "platform/base/log.h"
#include "platform/json/json.h"

namespace Halvern::Agent {

struct AndroidHistoryPayAgent::PendingHistory {
  Platform::TaskCompletionSource<std::vector<ParamPay>> source;
  bool started = false;
};

Platform::Task<std::vector<ParamPay>> AndroidHistoryPayAgent::callGetHistoryOrders(const std::string& extra) {
  if (LogsHistoryRequest()) Platform::Log::Info("get history orders");
  Call("callGetHistoryOrders", HistoryExtra(extra));
  recvHistoryOrderTask = std::make_shared<PendingHistory>();
  return recvHistoryOrderTask->source.GetTask();
}

void AndroidHistoryPayAgent::recvHistoryOrders(const std::string& text) {
  std::vector<ChannelHistoryOrder> orders;
  try {
    orders = Platform::Json::Parse<std::vector<ChannelHistoryOrder>>(text);
  } catch (const std::exception& e) {
    // The answer itself may carry purchase tokens: only the reason is logged.
    Platform::Log::Error(ClassName() + " dropped a history answer that is not a list of orders: " + e.what());
    return;
  }
  std::vector<ParamPay> list;
  list.reserve(orders.size());
  for (const auto& order : orders) list.push_back(ToParamPay(order));
  resultOrderList = list;
  if (recvHistoryOrderTask && !recvHistoryOrderTask->started) {
    recvHistoryOrderTask->started = true;
    Platform::ThreadPool::Shared().Post(
        [source = recvHistoryOrderTask->source, list = std::move(list)]() mutable { source.TrySetResult(std::move(list)); });
  }
}

ParamPay AndroidHistoryPayAgent::ToParamPay(const ChannelHistoryOrder& order) const {
  return ParamPay{.productId = order.productId.value_or(""), .channelOrderId = order.orderId.value_or("")};
}

ParamPay HuaWeiPayAgent::ToParamPay(const ChannelHistoryOrder& order) const {
  return ParamPay{.orderId = order.orderId.value_or(""),
                  .productId = order.productId.value_or(""),
                  .purchaseToken = order.purchaseToken.value_or(""),
                  .channelOrderId = order.channelOrderId.value_or(""),
                  .extra = order.purchaseToken.value_or("")};
}

ParamPay VivoPayAgent::ToParamPay(const ChannelHistoryOrder& order) const {
  return ParamPay{.channelOrderId = order.orderId.value_or("")};
}

std::string VivoPayAgent::HistoryExtra(const std::string&) const {
  return Hub()->userInfo.GetUserId().value_or("");
}

}  // namespace Halvern::Agent
