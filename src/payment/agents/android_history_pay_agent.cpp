#include "payment/agents/android_history_pay_agent.h"

#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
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
  std::vector<ParamPay> list;
  std::exception_ptr failure;
  try {
    // A channel whose own query failed may answer with no text at all: that is no "no orders".
    if (text.empty()) throw Platform::JsonSerializationException("The history answer is empty.");
    const Platform::Json::Document orders = Platform::Json::ParseDocument(text);
    if (!orders.is_array()) throw Platform::JsonSerializationException("The history answer is no list.");
    for (const auto& order : orders) {
      if (!order.is_object()) continue;  // holds no order
      // Each member's text whatever its JSON type: one mistyped member must not hide the answer.
      list.push_back(ToParamPay(ChannelHistoryOrder{.orderId = Platform::Json::MemberText(order, "orderId"),
                                                    .productId = Platform::Json::MemberText(order, "productId"),
                                                    .purchaseToken = Platform::Json::MemberText(order, "purchaseToken"),
                                                    .channelOrderId = Platform::Json::MemberText(order, "channelOrderId")}));
    }
    resultOrderList = list;
  } catch (const std::exception& e) {
    // The answer itself may carry purchase tokens: only the reason is logged. A waiting request
    // still answers at once, as a failure, so that no caller keeps it as the channel's orders.
    Platform::Log::Error(ClassName() + " dropped a history answer that is not a list of orders: " + e.what());
    failure = std::current_exception();
  }
  if (recvHistoryOrderTask && !recvHistoryOrderTask->started) {
    recvHistoryOrderTask->started = true;
    Platform::ThreadPool::Shared().Post(
        [source = recvHistoryOrderTask->source, list = std::move(list), failure]() mutable {
          if (failure) source.TrySetException(failure);
          else source.TrySetResult(std::move(list));
        });
  }
}

ParamPay AndroidHistoryPayAgent::ToParamPay(const ChannelHistoryOrder& order) const {
  return ParamPay{.productId = order.productId, .channelOrderId = order.orderId};
}

ParamPay HuaWeiPayAgent::ToParamPay(const ChannelHistoryOrder& order) const {
  return ParamPay{.orderId = order.orderId,
                  .productId = order.productId,
                  .purchaseToken = order.purchaseToken,
                  .channelOrderId = order.channelOrderId,
                  .extra = order.purchaseToken};
}

ParamPay VivoPayAgent::ToParamPay(const ChannelHistoryOrder& order) const {
  return ParamPay{.channelOrderId = order.orderId};
}

std::string VivoPayAgent::HistoryExtra(const std::string&) const {
  return Hub()->userInfo.GetUserId().value_or("");
}

}  // namespace Halvern::Agent
