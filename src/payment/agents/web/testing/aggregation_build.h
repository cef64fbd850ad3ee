// Test support for the aggregated pay agent: a build whose first pay agent is the aggregation
// agent, its children after it (the Google Play agent over the fake store's twin, the PayerMax
// and Vv agents), and the requests of two items ("gem" for all three pay ways, "chest" for
// Google Play and Vv only).
//
//   AggregationBuild build;                                  // every child
//   AggregationBuild only({kAggregationEntry});              // the aggregation agent alone
//   build.agent->callRequestProductInfo(GemAndChestRequests());
//   build.ui.Click("GlobalAggregationPayWayPanel(Clone)/content/Panel/GPPay");
//
// Main thread (the test's thread) only.
#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "payment/agents/testing/channel_pay_environment.h"
#include "payment/agents/web/global_aggregation_agent.h"
#include "platform/ui/testing/ui_driver.h"

namespace Halvern::Agent::Testing {

// Pay agent entries of a distro build configuration.
inline constexpr const char* kAggregationEntry =
    R"({"unityAgent": "GlobalAggregationAgent", "universalType": "GlobalAggregation"})";
inline constexpr const char* kGooglePlayEntry =
    R"({"unityAgent": "GooglePlayPayAgent", "universalType": "GooglePlay",
        "androidAgentInfo": {"androidAgent": "GooglePlayPay"}})";
inline constexpr const char* kPayerMaxEntry = R"({"unityAgent": "PayerMaxPayAgent", "universalType": "PayerMax"})";
inline constexpr const char* kVvEntry = R"({"unityAgent": "VvAgent", "universalType": "Vv"})";

// The SKUs of the requests below.
inline constexpr const char* kGemGooglePlay = "6f1c2a3b-0000-4000-8000-000000000001";
inline constexpr const char* kGemPayerMax = "6f1c2a3b-0000-4000-8000-000000000002";
inline constexpr const char* kGemVv = "6f1c2a3b-0000-4000-8000-000000000003";
inline constexpr const char* kChestGooglePlay = "6f1c2a3b-0000-4000-8000-000000000004";
inline constexpr const char* kChestVv = "6f1c2a3b-0000-4000-8000-000000000005";
inline constexpr const char* kPanelPath = "GlobalAggregationPayWayPanel(Clone)";

// gem for Google Play, PayerMax and Vv, chest for Google Play and Vv; only those of types.
std::vector<BasePayAgent::ProductRequestInfo> GemAndChestRequests(
    const std::vector<SkuPayType>& types = {SkuPayType::GooglePlay, SkuPayType::PayerMax, SkuPayType::Vv});

struct AggregationBuild {
  explicit AggregationBuild(std::initializer_list<const char*> entries = {kAggregationEntry, kGooglePlayEntry,
                                                                          kPayerMaxEntry, kVvEntry});

  template <typename T>
  std::shared_ptr<T> Child() const {
    return env.Hub().GetAgent<T>();
  }
  // The classes of the aggregation agent's children, in order.
  std::vector<std::string> ChildClasses() const;

  ChannelPayEnvironment env;
  std::shared_ptr<GlobalAggregationAgent> agent;
  Platform::UI::Testing::UiDriver ui;
};

}  // namespace Halvern::Agent::Testing
