// Channel purchases of orders the signed-in account lacks, as a restore's store patch leaves them
// on the device: kept before the channel closes them, and back in the history of the account that
// owns the order, which claims them once. Over the real store and Google Play agents, with the
// sandbox's pay service; another account is another sign-in on the same device.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "agent_hub/agent_hub.h"
#include "agent_hub/agents/agent_linker.h"
#include "payment/agents/google_play_pay_agent.h"
#include "payment/agents/unity_iap_agent.h"
#include "payment/service/feature/testing/payment_environment.h"
#include "platform/engine/application.h"
#include "platform/engine/keychain.h"
#include "platform/json/json.h"
#include "platform/purchasing/desktop_store.h"

namespace Korvane::Services::Accounts::Features {
namespace {

using Halvern::Agent::ParamPay;
using Halvern::Agent::UnityIAPAgent;
using Platform::DateTime;
using Platform::Purchasing::DesktopStore;
using Testing::PaymentEnvironment;
using Testing::PaymentSetup;

constexpr int64_t kOwner = Sandbox::PayStore::kPlayerId;  // the account whose order was paid
constexpr int64_t kOther = 20002;
constexpr int64_t kThird = 20003;

void SignIn(PaymentEnvironment& env, int64_t account) {
  auto reply = Platform::Json::Parse<UserAuthService::LoginReply>(
      Accounts::Testing::AccountEnvironment::LoginReplyJson(account, "token-" + std::to_string(account)));
  env.account->Manager()->Login(Halvern::Config::UniversalSdkType::Guest, reply);
}

// The service lists the signed-in account's orders: for another account, none of the owner's.
void NextListingIsAnotherAccounts(PaymentEnvironment& env) {
  env.Pay().script.FailNext("/v1/Pay/ListOrder", 200, R"({"orders":[]})");
}

// The device's next history, as the pay agent answers it.
std::vector<ParamPay> History(PaymentEnvironment& env) {
  auto history = Halvern::AgentHub::Instance()->Pay()->callGetHistoryOrders("");
  EXPECT_TRUE(env.engine.RunUntil([&] { return history.IsCompleted(); }));
  return history.IsCompleted() ? history.Result() : std::vector<ParamPay>{};
}

bool Holds(const std::vector<ParamPay>& history, int64_t orderId) {
  return std::any_of(history.begin(), history.end(),
                     [&](const ParamPay& pay) { return pay.orderId == std::to_string(orderId); });
}

// The owner's restores in two processes, once the service has learnt of the payment: the order is
// given once.
void OwnerRestoresTwice(PaymentEnvironment& env, const std::function<void()>& started = {}) {
  for (int run = 0; run < 2; ++run) {
    if (run > 0) {
      env.Restart();
      if (started) started();
    }
    auto answer = env.RestoreAndDeliver();
    ASSERT_TRUE(answer->IsOk()) << answer->Error().ToString();
  }
}

// The process dies at this point: nothing after it runs.
struct Killed : std::runtime_error {
  Killed() : std::runtime_error("killed") {}
};

// The store agent, in a process killed right after the first store confirm it makes while armed.
class StoreAgentKilledAtAConfirm : public UnityIAPAgent {
 public:
  static inline bool armed = false;

  void callConfirmPaySuccess(const std::string& thirdPartyOrderId) override {
    UnityIAPAgent::callConfirmPaySuccess(thirdPartyOrderId);
    DieWhenArmed();
  }
  void callConfirmKeptPurchase(const std::string& thirdPartyOrderId) override {
    UnityIAPAgent::callConfirmKeptPurchase(thirdPartyOrderId);
    DieWhenArmed();
  }

 private:
  static void DieWhenArmed() {
    if (!armed) return;
    armed = false;
    throw Killed();
  }
};

const PaymentSetup kStoreSetup{
    .agent = "UnityIAPAgent", .pay_type = "AppleIAP", .universal_type = 12,
    .pay_agent_configs = R"([{"unityAgent":"UnityIAPAgent","universalType":12}])",
    .register_agents = [] {
      Halvern::Agent::AgentLinker::RegisterAgentClass<StoreAgentKilledAtAConfirm>("UnityIAPAgent");
    }};

// This process on an Apple device (it has a keychain) with the device's store up, selling gem_60.
void StoreUp(PaymentEnvironment& env) {
  Platform::Application::SetRunningPlatform(Platform::RuntimePlatform::IPhone);
  DesktopStore::Get()->AddProduct({.id = "gem_60"});
  Halvern::AgentHub::Instance()->Pay()->callRequestProductInfo(
      {{.id = "gem_60", .skuId = env.GemSku().ToString()}});
  EXPECT_TRUE(env.engine.RunUntil([] { return UnityIAPAgent::Inited(); }));
}

// A restore by another account closes the owner's paid store purchase, and the process is killed
// right after the close: the purchase was kept first, so the owner's history on this device holds
// it and the owner's restore gives it once. Whether the kill meets the first hand-out of the
// purchase, or a hand-out of the kept order to a third account.
TEST(StorePatch, AKillRightAfterAnotherAccountsConfirmLosesNoPaidOrder) {
  struct Case {
    const char* name;
    bool keptBefore;  // another account's restore kept it already, a third one's is killed
  };
  for (const Case& c : {Case{"first hand-out", false}, Case{"kept order handed to a third account", true}}) {
    SCOPED_TRACE(c.name);
    PaymentEnvironment env(kStoreSetup);
    env.notify_service = false;  // the service learns of a store payment from its claim
    StoreUp(env);
    // The owner paid for order x; the app died before the claim. The store holds the purchase.
    const auto x = env.Pay().AddOrder(env.Pay().Skus()[0].id);
    auto store = DesktopStore::Get();
    store->Script().purchases.push_back({.purchase_date = DateTime(2024, 5, 1, 10, 1)});
    Halvern::AgentHub::Instance()->Pay()->callPay(std::to_string(x.id), "gem_60", "60 Gems", 599,
                                                  R"({"CreatedAt":"2024-05-01T10:00:00Z"})");
    ASSERT_TRUE(env.engine.RunUntil([&] { return store->OpenPurchases().size() == 1; }));
    const std::string transaction = store->OpenPurchases()[0].transactionId;

    SignIn(env, kOther);
    if (c.keptBefore) {
      NextListingIsAnotherAccounts(env);
      ASSERT_TRUE(env.RestoreAndDeliver()->IsOk());
      SignIn(env, kThird);
    }
    NextListingIsAnotherAccounts(env);
    StoreAgentKilledAtAConfirm::armed = true;
    auto killed = env.Run(env.payment->RestoreOrders());
    ASSERT_FALSE(StoreAgentKilledAtAConfirm::armed) << "the restore closed the purchase";
    EXPECT_TRUE(killed->ErrorIs<Killed>());
    EXPECT_TRUE(store->OpenPurchases().empty());
    EXPECT_TRUE(store->ReceiptEntries().empty()) << "a finished consumable leaves the receipt";
    EXPECT_EQ(env.delivered.Count(), 0u);
    env.Crash();

    // The owner signs in again on this device.
    StoreUp(env);
    EXPECT_TRUE(Holds(History(env), x.id));
    env.Pay().MarkPaid(x.id, transaction);
    OwnerRestoresTwice(env, [&] { StoreUp(env); });
    EXPECT_EQ(env.Deliveries(x.id), 1u);
    EXPECT_FALSE(Holds(History(env), x.id)) << "its claim ended the kept order";
  }
}

// On Google Play another account's restore consumes the owner's purchase and keeps it in the
// order cache; the owner's history reads it back and the owner's restore gives it once.
TEST(StorePatch, AGooglePlayPurchaseAnotherAccountConsumedComesBackToItsOwnerOnce) {
  PaymentEnvironment env(
      {.agent = "GooglePlayPayAgent", .channel = "GooglePlayPay", .pay_type = "GooglePlay", .universal_type = 16});
  env.notify_service = false;
  const auto x = env.Pay().AddOrder(env.Pay().Skus()[0].id);
  const auto held = env.Channel().AddOrder({.order_id = std::to_string(x.id), .product_id = "gem_60"});

  for (int64_t other : {kOther, kThird}) {  // a second one keeps it again, once
    SignIn(env, other);
    NextListingIsAnotherAccounts(env);
    auto restored = env.RestoreAndDeliver();
    ASSERT_TRUE(restored->IsOk()) << restored->Error().ToString();
    EXPECT_TRUE(restored->Data().LegacyOrders.empty());
  }
  EXPECT_TRUE(env.Channel().Orders().at(0).confirmed) << "consumed";
  auto agent = std::dynamic_pointer_cast<Halvern::Agent::GooglePlayPayAgent>(Halvern::AgentHub::Instance()->Pay());
  ASSERT_TRUE(agent);
  EXPECT_EQ(agent->LoadOrderCaches()->orderList.size(), 1u);

  SignIn(env, kOwner);
  const auto history = History(env);
  ASSERT_TRUE(Holds(history, x.id));
  EXPECT_EQ(history.at(0).purchaseToken, held.purchase_token);
  env.Pay().MarkPaid(x.id, held.channel_order_id);
  OwnerRestoresTwice(env);
  EXPECT_EQ(env.Deliveries(x.id), 1u);
  EXPECT_FALSE(Holds(History(env), x.id)) << "its claim ended the kept purchase";
  EXPECT_EQ(env.delivered.Count(), 1u);
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Features
