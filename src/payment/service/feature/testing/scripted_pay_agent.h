// A pay agent for tests of the paths no channel of this build takes (a pre-pay that cancels or
// says the channel was paid already, store prices that never come, channel history with purchase
// tokens): programmable from the test, recording what it is asked. A distro names its agents
// from a fixed list, so it stands under the name of a channel this build has no agent for
// (kClassName, registered last so it wins).
//
//   ScriptedPayAgent::Register();
//   PaymentEnvironment env(kScriptedSetup);
//   ScriptedPayAgent::Script().prePay = {.Extra = "...", .PayWayOptionType = Cancel};
//   ... env.payment->Purchase(...) ...
//   EXPECT_EQ(ScriptedPayAgent::Script().calls.count("callPay"), 0);
//
// The script is process-wide and reset with the process state. callPay answers through the hub's
// onPay with the scripted outcome (none: nothing). Main thread only.
#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "agent_hub/agents/base_pay_agent.h"

namespace Korvane::Services::Accounts::Features::Testing {

class ScriptedPayAgent : public Halvern::Agent::BasePayAgent {
 public:
  static constexpr const char* kClassName = "SteamPayAgent";

  struct Script {
    PrePayResult prePay{};
    // Pre-pay queries wait until ReleasePrePay.
    bool hold_prepay = false;
    std::vector<Platform::TaskCompletionSource<PrePayResult>> held_prepay{};
    // The store-price answers, one per query; none left: the query is never answered.
    std::deque<IResult<std::vector<MetaProductInfo>>> meta{};
    // The channel history; nullopt: the query is never answered.
    std::optional<std::vector<Halvern::Agent::ParamPay>> history = std::vector<Halvern::Agent::ParamPay>{};
    // History queries wait until ReleaseHistory.
    bool hold_history = false;
    std::vector<Platform::TaskCompletionSource<std::vector<Halvern::Agent::ParamPay>>> held_history{};
    // What callPay reports (orderId filled with the order's when empty); nullopt: nothing.
    std::optional<Halvern::Agent::PayState> payOutcome = Halvern::Agent::PayState::Success;
    // Each call's name and its first text argument, oldest first.
    std::vector<std::pair<std::string, std::string>> calls{};
    std::vector<std::vector<CacheOrderInfo>> keyChain{};

    size_t Count(const std::string& name) const;
  };

  static void Register();
  // Answers every held history query with history.
  static void ReleaseHistory();
  // Answers every held pre-pay query with prePay.
  static void ReleasePrePay();
  static Script& Current();

  bool SdkInited() const override { return true; }
  void callPay(const std::string& orderId, const std::string& productId, const std::string& productName,
               int32_t price, const std::string& extra) override;
  void callConfirmPaySuccess(const std::string& thirdPartyOrderId) override;
  Platform::Task<PrePayResult> callPrePayInfo(const Halvern::Agent::PrePayExtraInfo& info) override;
  Platform::Task<IResult<std::vector<MetaProductInfo>>> callGetMetaProductsInfo() override;
  Platform::Task<std::vector<Halvern::Agent::ParamPay>> callGetHistoryOrders(const std::string& extra) override;
  void callRequestProductInfo(const std::vector<ProductRequestInfo>& requestInfos) override;
  void callConsumeChannelOrder(const std::string& thirdOrderId) override;
  void callSaveOrder2KeyChain(const std::vector<CacheOrderInfo>& orders) override;
  void recvInitProductInfos(const std::string&) override {}
  std::optional<Halvern::Agent::ParamPay> ConvertArgToPurchaseInfo(const std::string&) override { return std::nullopt; }
};

}  // namespace Korvane::Services::Accounts::Features::Testing
