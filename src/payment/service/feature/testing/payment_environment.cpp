#include "payment/service/feature/testing/payment_environment.h"

#include <atomic>

#include "accounts/sdk/state/account_state_manager.h"
#include "agent_hub/agent_hub.h"
#include "payment/agents/channel_pay_agent_classes.h"
#include "payment/service/feature/testing/scripted_pay_agent.h"
#include "platform/android/fake_android.h"
#include "platform/async/main_thread.h"
#include "platform/json/json.h"

namespace {
std::atomic<bool> crashed{false};
}  // namespace
#if defined(__SANITIZE_ADDRESS__)
extern "C" int __lsan_is_turned_off() { return crashed.load() ? 1 : 0; }
#endif

namespace Korvane::Services::Accounts::Features::Testing {

namespace {

std::string GameConfig(const PaymentSetup& setup) {
  const std::string agents =
      !setup.pay_agent_configs.empty()
          ? setup.pay_agent_configs
          : R"([{"unityAgent":")" + setup.agent + R"(","universalType":)" + std::to_string(setup.universal_type) +
                R"(,"androidAgentInfo":{"androidAgent":")" + setup.channel + R"("}}])";
  return R"({"id":"7","name":"Test","version":"1.4.0","distro":{"id":"d1","grantTypes":[{"type":"Guest"}],)"
         R"("payTypes":[{"type":")" + setup.pay_type + R"("}],"buildConfig":{"payAgentConfigs":)" + agents + "}}}";
}

}  // namespace

PaymentEnvironment::PaymentEnvironment(PaymentSetup setup) : engine(setup.engine), setup_(std::move(setup)) {
  sandbox.Bind(0);
  sandbox.Start();
  Start();
}

PaymentEnvironment::~PaymentEnvironment() {
  ReleaseFeature();
  account.reset();
}

void PaymentEnvironment::ReleaseFeature() {
  subscriptions_.clear();
  on_pay_ = {};
  payment.reset();
  // A purchase still waiting for its channel ends (Cancelled) in the frame after the feature
  // went, as it would in the app's next frame.
  if (Platform::MainThread::IsCurrent())
    engine.RunUntil([] { return !Platform::MainThread::HasPending(); }, {.frames = 10});
}

void PaymentEnvironment::Start() {
  Halvern::Agent::RegisterChannelPayAgentClasses();
  ScriptedPayAgent::Register();
  if (setup_.register_agents) setup_.register_agents();
  account = std::make_unique<Accounts::Testing::AccountEnvironment>(engine, GameConfig(setup_));
  // The shared client, as the facade hands it over: its session header follows the sign-in.
  http = account->Core().Context()->HttpClient();
  http->SetBaseAddress(sandbox.BaseUrl());
  SignInAs(kPlayer, kToken);

  auto hub = Halvern::AgentHub::Instance();
  // The Android side announces its agents in a frame of its own; the pay agent is ready once
  // its twin is linked and initialised.
  engine.RunUntil([&] { return hub->Pay() && hub->Pay()->SdkInited(); }, {.frames = 300});
  // Added before the feature's handler, so the service knows of the payment when the claim asks.
  on_pay_ = hub->Callback().onPay.Subscribe([this](const Halvern::Agent::ParamPay& pay, Halvern::Agent::PayState state,
                                                   const auto&) {
    if (!notify_service || state != Halvern::Agent::PayState::Success || pay.orderId.empty()) return;
    std::string channelOrderId = pay.channelOrderId;  // the programmable agent names it
    for (const auto& order : Channel().Orders())
      if (order.order_id == pay.orderId) channelOrderId = order.channel_order_id;
    if (!channelOrderId.empty()) Pay().MarkPaid(std::stoll(pay.orderId), channelOrderId);
  });
  payment = std::make_shared<Payment>(http, setup_.disable_loading_screen);
  // The game's part: it gives the items, then confirms the order.
  payment->OnPurchaseResolved = [this](const Korvane::Payment::V1::Order& order) {
    Give(order);
    payment->ConfirmOrder(order);
  };
}

void PaymentEnvironment::SignInAs(int64_t userId, const std::string& token) {
  auto reply = Platform::Json::Parse<UserAuthService::LoginReply>(
      Accounts::Testing::AccountEnvironment::LoginReplyJson(userId, token));
  account->Manager()->Login(Halvern::Config::UniversalSdkType::Guest, reply);
}

void PaymentEnvironment::Give(const Korvane::Payment::V1::Order& order) {
  const auto& state = account->Manager()->State();
  delivered.Add(order);
  given_to_.push_back(state && state->Status == Sdk::LoginStatus::LoggedIn ? state->User.Id : 0);
}

size_t PaymentEnvironment::Deliveries(int64_t orderId, int64_t userId) const {
  size_t n = 0;
  for (size_t i = 0; i < delivered.Count(); ++i) n += delivered.At(i).Id == orderId && given_to_.at(i) == userId;
  return n;
}

void PaymentEnvironment::Restart() {
  ReleaseFeature();
  StartAgain();
}

void PaymentEnvironment::Crash() {
  crashed = true;
  // Killed: nothing of the old process runs on.
  subscriptions_.clear();
  on_pay_ = {};
  payment.reset();
  StartAgain();
}

void PaymentEnvironment::StartAgain() {
  account.reset();
  engine.Restart();
  Start();
}

Payment::RestoreAnswer PaymentEnvironment::RestoreAndDeliver() {
  auto answer = AwaitOne(payment->RestoreOrders());
  HandOut(answer);
  return answer;
}

void PaymentEnvironment::HandOut(const Payment::RestoreAnswer& answer) {
  if (!answer || !answer->IsOk()) return;
  for (const auto& client : answer->Data().Orders) {
    if (client.Order.Status != Korvane::Payment::V1::OrderStatus::Claimed || client.Received) continue;
    Give(client.Order);
    payment->ConfirmOrder(client.Order);
  }
}

size_t PaymentEnvironment::Deliveries(int64_t orderId) const {
  size_t n = 0;
  for (size_t i = 0; i < delivered.Count(); ++i) n += delivered.At(i).Id == orderId;
  return n;
}

Platform::Android::FakePayChannel PaymentEnvironment::Channel() const {
  return account->Android().PayChannel(setup_.channel);
}

Platform::Guid PaymentEnvironment::GemSku() const { return *Platform::Guid::Parse(Pay().Skus().at(0).id); }

std::vector<Platform::Android::FakeCall> PaymentEnvironment::TwinCalls(const std::string& method) const {
  return Platform::Android::FakeAndroid::Get().Calls("com.korvane.sdk.agent." + setup_.channel + "Agent", method);
}

}  // namespace Korvane::Services::Accounts::Features::Testing
