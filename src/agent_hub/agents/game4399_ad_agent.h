// The ad agent of the 4399 store: forwards like the generic Android ad agent, but without the
// "LoadAd" throttle (every load is sent) and with the base's empty personalisation switch.
#pragma once

#include <string>

#include "agent_hub/agents/base_ad_agent.h"

namespace Halvern::Agent {

class Game4399AdAgent : public BaseAdAgent {
 public:
  // The slot of the last call that looked one up.
  Config::AdConfig adConfig{};

  void LinkAgent(std::shared_ptr<Platform::Android::JavaObject> androidAgent) override;
  void callEntryAdScenario(const std::string& adName) override { CallWithSlot("callEntryAdScenario", adName); }
  void callLoadAllAd() override { Call("callLoadAllAd", AdSlotsJson(ads())); }
  void callLoadAd(const std::string& adName) override { CallWithSlot("callLoadAd", adName); }
  void callShowAd(const std::string& adName, AdCallback onAdComplete, AdCallback onAdFail,
                  AdCallback onAdClose) override;
  bool callIsAdReady(const std::string& adName) override { return CallWithSlot<bool>("callIsAdReady", adName); }

 private:
  template <typename R = void>
  R CallWithSlot(const char* method, const std::string& adName) {
    adConfig = GetAdByName(adName);
    return Call<R>(method, adConfig.adId.value_or(""), AdTypeName(adConfig));
  }
};

}  // namespace Halvern::Agent
