#include "purchase_tour.h"

#include "agent_hub/agent_hub.h"
#include "facade/korvane_service.h"
#include "payment/service/feature/payment.h"
#include "payment/service/feature/prop.h"
#include "platform/android/fake_pay_channels.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/json/json.h"
#include "platform/rx/task_bridge.h"

namespace Korvane::Demo {
namespace {

using Generated::KorvaneSdkClient::KorvaneService;
using Korvane::Payment::V1::Order;
using Korvane::Payment::V1::OrderStatus;
using Services::Accounts::Features::GenericItemConfig;
using Services::Accounts::Features::Prop;

// Hands the order's items to the "game" through the delivery component and confirms the order.
void Deliver(const Order& order, std::vector<std::string>& lines) {
  Prop prop;
  prop.Receive<GenericItemConfig>(order, [&](const GenericItemConfig& item, std::function<void()> done) {
    lines.push_back("[pay] delivered order " + std::to_string(order.Id) + ": 1 x " + item.PropId + " (" +
                    item.ProductId + ", " + order.Sku_name.value_or("") + ")");
    done();
  });
  KorvaneService::GetSdk()->Payment->ConfirmOrder(order);
}

// The channel's payment notice to the pay service, as its server would send it.
void TellThePayService(Platform::Android::DefaultAndroidSide& side, const Halvern::Agent::ParamPay& pay) {
  auto name = Platform::Json::EnumName(Halvern::AgentHub::Instance()->Pay()->Configuration()->androidAgentInfo.androidAgent);
  if (!name) return;
  for (const auto& order : side.PayChannel(std::string(*name)).Orders()) {
    if (order.order_id != pay.orderId) continue;
    const std::string body = R"({"order_id":")" + order.order_id + R"(","third_party_order_id":")" +
                             order.channel_order_id + R"("})";
    auto http = KorvaneService::GetSdk()->HttpClient;
    Platform::Log::Info("The channel tells the pay service that order " + order.order_id + " is paid");
    std::string base = http->BaseAddress();
    if (!base.ends_with('/')) base += '/';
    Platform::Forget(http->PostAsync(base + "Sandbox/Pay/MarkPaid", body, "application/json"),
                     "MarkPaid");
    return;
  }
  Platform::Log::Warning("The channel holds no order " + pay.orderId);
}

Platform::Task<std::vector<std::string>> Tour(std::shared_ptr<bool> ok, Platform::Android::DefaultAndroidSide* side) {
  std::vector<std::string> lines;
  auto sdk = KorvaneService::GetSdk();
  auto payment = sdk->Payment;
  if (!payment) {
    *ok = false;
    co_return std::vector<std::string>{"[pay] the payment feature is not in this build"};
  }
  // The channel's SDK reported in at boot.
  auto agent = Halvern::AgentHub::Instance()->Pay();
  if (!agent || !agent->SdkInited()) {
    *ok = false;
    co_return std::vector<std::string>{"[pay] the channel's pay SDK did not report in at boot"};
  }
  // What an earlier run left on the service or on this device comes first.
  auto restored = co_await Platform::Rx::ToTask(payment->RestoreOrders());
  if (!restored->IsOk()) {
    *ok = false;
    lines.push_back("[pay] restore failed: " + restored->Error().ToString());
    co_return lines;
  }
  size_t given = 0;
  for (const auto& client : restored->Data().Orders) {
    if (client.Order.Status != OrderStatus::Claimed || client.Received) continue;
    Deliver(client.Order, lines);
    ++given;
  }
  lines.push_back("[pay] restore: " + std::to_string(restored->Data().Orders.size()) +
                  " orders on the pay service, " + std::to_string(given) + " delivered now");

  auto skus = co_await Platform::Rx::ToTask(payment->ListSku(false));
  if (!skus->IsOk() || skus->Data().empty()) {
    *ok = false;
    lines.push_back("[pay] no products: " + (skus->IsOk() ? std::string("the list is empty") : skus->Error().ToString()));
    co_return lines;
  }
  for (const auto& sku : skus->Data()) lines.push_back("[pay] product: " + sku.Name + "  " + sku.Loc_price);

  const auto sku = skus->Data().front();
  auto notice = Halvern::AgentHub::Instance()->Callback().onPay.Subscribe(
      [side](const Halvern::Agent::ParamPay& pay, Halvern::Agent::PayState state, const auto&) {
        if (state == Halvern::Agent::PayState::Success) TellThePayService(*side, pay);
      });
  auto delivered = std::make_shared<std::vector<std::string>>();
  payment->OnPurchaseResolved = [delivered](const Order& order) { Deliver(order, *delivered); };
  auto bought = co_await Platform::Rx::ToTask(payment->Purchase(sku.Id, 1, sku.Price / 100.0));
  payment->OnPurchaseResolved = nullptr;
  if (!bought->IsOk()) {
    *ok = false;
    lines.push_back("[pay] the purchase of " + sku.Name + " failed: " + bought->Error().ToString());
    co_return lines;
  }
  lines.push_back("[pay] bought " + sku.Name + " through " + Halvern::AgentHub::Instance()->Pay()->ClassName() +
                  ": order " + std::to_string(bought->Data().Id) + " claimed");
  lines.insert(lines.end(), delivered->begin(), delivered->end());
  if (delivered->empty()) {
    *ok = false;
    lines.push_back("[pay] the claimed order was not delivered");
  }
  co_return lines;
}

}  // namespace

PurchaseTour::PurchaseTour(Platform::Android::DefaultAndroidSide& side)
    : ok_(std::make_shared<bool>(true)), tour_(Tour(ok_, &side)) {}

bool PurchaseTour::Done() const { return tour_.IsCompleted(); }

bool PurchaseTour::Succeeded() const { return tour_.IsCompletedSuccessfully() && *ok_; }

std::vector<std::string> PurchaseTour::Lines() const {
  try {
    return tour_.Result();
  } catch (const std::exception& e) {
    return {std::string("[pay] the purchase tour failed: ") + e.what()};
  }
}

}  // namespace Korvane::Demo
