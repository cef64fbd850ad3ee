/*
 * Builds test data and a started agent for aggregation tests: a filtered table of product
 * requests, and a fixture that joins config entries into one JSON array for the agent.
 */
#include "payment/agents/web/testing/aggregation_build.h"

#include <algorithm>

#include "platform/base/text.h"

namespace Halvern::Agent::Testing {

std::vector<BasePayAgent::ProductRequestInfo> GemAndChestRequests(const std::vector<SkuPayType>& types) {
  auto request = [](const char* id, const char* sku, SkuPayType type, const char* prop) {
    // ItemConfig is pasted together without escaping, so id and prop must hold no quotes or
    // backslashes; "chest" and "chest" give {"productId":"chest","propId":"chest"}.
    return BasePayAgent::ProductRequestInfo{
        .id = id,
        .skuId = sku,
        .SkuPayType = type,
        .PropId = prop,
        .ItemConfig = std::string(R"({"productId":")") + id + R"(","propId":")" + prop + R"("})"};
  };
  const std::vector<BasePayAgent::ProductRequestInfo> all = {
      request("gem_60", kGemGooglePlay, SkuPayType::GooglePlay, "gem"),
      request("gem_60_pm", kGemPayerMax, SkuPayType::PayerMax, "gem"),
      request("gem_60_vv", kGemVv, SkuPayType::Vv, "gem"),
      request("chest", kChestGooglePlay, SkuPayType::GooglePlay, "chest"),
      request("chest_vv", kChestVv, SkuPayType::Vv, "chest"),
  };
  std::vector<BasePayAgent::ProductRequestInfo> out;
  // Keeps the table's order, not that of types, and a repeated type adds nothing: {Vv, GooglePlay}
  // gives gem_60, gem_60_vv, chest, chest_vv.
  std::copy_if(all.begin(), all.end(), std::back_inserter(out), [&](const auto& r) {
    return std::find(types.begin(), types.end(), r.SkuPayType) != types.end();
  });
  return out;
}

// Entries are joined as raw JSON, so none gives "[]". env must be constructed before agent and ui,
// which both use it.
AggregationBuild::AggregationBuild(std::initializer_list<const char*> entries)
    : agent(env.StartBuild<GlobalAggregationAgent>(
          "[" + Platform::Text::Join(std::vector<std::string>(entries.begin(), entries.end()), ",") + "]",
          "GooglePlayPay")),
      ui(env.engine()) {}

std::vector<std::string> AggregationBuild::ChildClasses() const {
  std::vector<std::string> classes;
  for (const auto& child : agent->supportedAgents) classes.push_back(child->ClassName());
  return classes;
}

}  // namespace Halvern::Agent::Testing
