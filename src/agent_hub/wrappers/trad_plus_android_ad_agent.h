// The ad agent over the ad-mediation SDK (TradPlusWrapper). It has no Java twin: it turns the
// SDK's reward-video events into the ad callbacks of BaseAdAgent, and the rest of the system sees
// an ordinary ad agent.
//
// When the hub creates it, it starts on its own (collects its slots' ad types, subscribes to the
// reward-video events when it has reward slots, and initialises the SDK with the sdk parameter
// "tradplus_appid"); on the SDK's success it loads every slot, unless the app parameter
// "ManualLoadAD" is "true". With the app parameter "customAdInit" = "true" it waits for callInit
// instead.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "agent_hub/agents/base_ad_agent.h"
#include "platform/base/event.h"

namespace Halvern::Agent {

class TradPlusAndroidAdAgent : public BaseAdAgent {
 public:
  static constexpr const char* CustomAdInitKey = "customAdInit";
  static constexpr const char* kManualLoadKey = "ManualLoadAD";
  static constexpr const char* kAppIdParam = "tradplus_appid";

  // The ad types of the agent's slots.
  std::set<Config::AdType> usingAdTypes;

  // The custom start, allowed only when "customAdInit" is "true" (nothing in the system calls it).
  void callInit() override;
  void callEntryAdScenario(const std::string& adName) override;
  // LoadAd(slot, automatic reload) for every slot in list order.
  void callLoadAllAd() override;
  // SetOpenPersonalizedAd(type is "0").
  void callSetAdPersonalized(const std::string& type) override;
  // With "ManualLoadAD" = "true" the unit is requested without automatic reload.
  void callLoadAd(const std::string& adName) override;
  void callShowAd(const std::string& adName, AdCallback onAdComplete, AdCallback onAdFail,
                  AdCallback onAdClose) override;
  // Interstitial and reward slots ask the SDK; other types answer whether the agent serves them.
  bool callIsAdReady(const std::string& adName) override;

  // Requests the slot's unit (interstitial, reward video; other types nothing).
  void LoadAd(const std::string& adName, bool autoLoad);
  // The member "adUnitId" of a JSON object, as text.
  static std::string ParseAdIdFromJson(const std::string& json);

 protected:
  // The automatic start.
  void Init() override;

 private:
  void StartAds();
  // Run once the SDK reported its initialisation.
  void InitAds();

  std::vector<Platform::Subscription> subscriptions_;
};

// Registers TradPlusAndroidAdAgent for the hub (call with AgentLinker::RegisterAgentClasses).
void RegisterWrapperAgentClasses();

}  // namespace Halvern::Agent
