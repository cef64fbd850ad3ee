#include "payment/agents/local_order_module.h"

#include <memory>

#include "agent_hub/agent_hub.h"
#include "agent_hub/util/file_util.h"
#include "agent_hub/util/json_util.h"
#include "payment/agents/order_history_panel.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"

namespace Halvern::Module {
namespace {

std::unique_ptr<LocalOrderModule> instance;

const bool registered = Platform::ProcessState::Register(
    "payment.local_order_module", [] { instance.reset(); }, Platform::ProcessState::kFeatures);

Platform::Routine DropPayingOrder(LocalOrderModule* module, std::optional<Platform::RoutineId>* handle) {
  co_await Platform::Wait::RealSeconds{0.75};
  if (module->payingOrder && !module->payingOrder->orderId.empty()) module->payingOrder.reset();
  handle->reset();
}

}  // namespace

LocalOrderModule& LocalOrderModule::Instance() {
  (void)registered;
  if (!instance) {
    instance = std::make_unique<LocalOrderModule>();
    instance->Load();
  }
  return *instance;
}

std::string LocalOrderModule::HistoryOrderPath() { return FileUtil::InternalPersistentPath() + "/historyOrders"; }

std::string LocalOrderModule::OldDirectoryPath() { return FileUtil::ActivityFolder("getDataDir"); }

std::string LocalOrderModule::OldHistoryOrderPath() { return OldDirectoryPath() + "/historyOrders"; }

void LocalOrderModule::Load() {
  const std::string path = HistoryOrderPath();
  std::optional<std::string> text;
  try {
    text = Platform::Files::ReadIfPresent(path);
  } catch (const std::exception&) {
    // The list the file holds is unknown: nothing may replace it.
    Platform::Log::Error("The order history cannot be read; it stays as it is and is not saved over: " +
                         Platform::DescribeException(std::current_exception()));
    unreadable_ = true;
    return;
  }
  if (!text) {
    Platform::Log::Error("Could not find file '" + path + "'.");
  } else if (text->empty()) {
    return;  // an empty list, not a failure
  } else {
    try {
      orders = JsonUtil::ParseJson<std::vector<LocalOrderInfo>>(*text).value_or(std::vector<LocalOrderInfo>{});
      return;
    } catch (const std::exception&) {
      Platform::Log::Error(Platform::DescribeException(std::current_exception()));
    }
    try {
      Platform::Log::Error("The order history does not read; kept aside as " + Platform::Files::MoveAside(path));
    } catch (const std::exception&) {
      Platform::Log::Error(Platform::DescribeException(std::current_exception()));
      unreadable_ = true;
      return;
    }
  }
  try {
    if (auto old = JsonUtil::LoadJson<OldLocalOrderList>(OldHistoryOrderPath())) orders = std::move(old->orders);
  } catch (const std::exception&) {
    // No older list either: the app starts with none.
  }
}

void LocalOrderModule::StartPay(const Agent::ParamPay& paramPay) {
  if (std::erase_if(orders, [&](const LocalOrderInfo& o) { return o.orderId == paramPay.orderId; }) > 0)
    Platform::Log::Error("StartPay错误,存在相同的订单号" + paramPay.orderId + "!");
  orders.push_back({.orderId = paramPay.orderId, .productName = paramPay.productId,
                    .timeTick = ConvertDateTimeToJava(Platform::DateTime::Now()), .isPayed = false, .isPending = true});
}

void LocalOrderModule::ConfirmOrder(const Agent::ParamPay& paramPay) {
  if (auto* order = GetOrder(paramPay.orderId)) {
    order->isPayed = true;
    order->isPending = false;
  }
}

LocalOrderInfo* LocalOrderModule::GetOrder(const std::string& id) {
  for (auto& order : orders)
    if (order.orderId == id) return &order;
  return nullptr;
}

void LocalOrderModule::CheckOrder(const std::string&) {}

void LocalOrderModule::Save() {
  if (unreadable_) {
    Platform::Log::Error("The order history is not saved: its file could not be read and stays as it is.");
    return;
  }
  try {
    JsonUtil::SaveJson(orders, HistoryOrderPath());
  } catch (const std::exception&) {
    Platform::Log::Error(Platform::DescribeException(std::current_exception()));
  }
}

void LocalOrderModule::RestorePendingOrders() {
  for (auto& order : orders) order.isPending = false;
  Save();
}

std::shared_ptr<OrderHistoryPanel> LocalOrderModule::ShowHistoryOrders(Platform::SceneObject* canvasRoot) {
  return OrderHistoryPanel::Show(canvasRoot);
}

void LocalOrderModule::RestorePayingOrders(bool isFocus) {
  if (_restoringCoroutine) {
    if (auto owner = routine_owner_.lock(); owner && owner->IsAlive()) owner->StopRoutine(*_restoringCoroutine);
    _restoringCoroutine.reset();
  }
  if (!isFocus) return;
  auto hub = AgentHub::Instance();
  routine_owner_ = hub;
  _restoringCoroutine = hub->StartRoutine(DropPayingOrder(this, &_restoringCoroutine));
}

int64_t LocalOrderModule::ConvertDateTimeToJava(const Platform::DateTime& time) {
  const Platform::DateTime epoch = Platform::ToLocal(Platform::DateTime::FromUnixSeconds(0));
  return (time.Ticks() - epoch.Ticks()) / Platform::TimeSpan::kTicksPerMillisecond;
}

}  // namespace Halvern::Module
