// The generic ad agent: forwards to its Java twin by slot. At link it registers the "LoadAd" call
// throttle (one load per second, then a 100 ms lock) and sends the twin its slots; loads the
// throttle refuses are dropped.
#pragma once

#include <string>

#include "agent_hub/agents/base_ad_agent.h"

namespace Halvern::Agent {

class AndroidAdAgent : public BaseAdAgent {
 public:
  static constexpr const char* kLoadAdThrottle = "LoadAd";

  void LinkAgent(std::shared_ptr<Platform::Android::JavaObject> androidAgent) override;
  void callEntryAdScenario(const std::string& adName) override;
  void callLoadAllAd() override;
  // Sends true when type is "0", false otherwise.
  void callSetAdPersonalized(const std::string& type) override;
  void callLoadAd(const std::string& adName) override;
  void callShowAd(const std::string& adName, AdCallback onAdComplete, AdCallback onAdFail,
                  AdCallback onAdClose) override;
  bool callIsAdReady(const std::string& adName) override;

  // The slot of the last call that looked one up.
  Config::AdConfig adConfig{};

 protected:
  // Looks the slot up as adConfig and sends method(adId, adType name).
  template <typename R = void>
  R CallWithSlot(const char* method, const std::string& adName) {
    adConfig = GetAdByName(adName);
    return Call<R>(method, adConfig.adId.value_or(""), AdTypeName(adConfig));
  }
};

}  // namespace Halvern::Agent
