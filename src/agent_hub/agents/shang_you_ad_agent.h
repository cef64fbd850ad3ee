// The ad agent of the ShangYou aggregation. A ShangYou distro lists its ad slots once per channel,
// each name ending in "_" + the channel's ChannelInfo member name; the game asks by the plain name.
// The agent learns its channel from the twin ("callGetChannelId", a channel number), syncs and
// loads only its channel's slots, and looks every name up with its channel's suffix (so the
// result callbacks are registered under the suffixed name too). Without a channel name the
// suffix is a bare "_".
#pragma once

#include <string>
#include <vector>

#include "agent_hub/agents/base_ad_agent.h"

namespace Halvern::Agent {

class ShangYouAdAgent : public BaseAdAgent {
 public:
  // The channel's member name once known.
  std::string ChannelName;
  // The slot of the last call that looked one up.
  Config::AdConfig adConfig{};

  void LinkAgent(std::shared_ptr<Platform::Android::JavaObject> androidAgent) override;
  void callEntryAdScenario(const std::string& adName) override;
  void callLoadAllAd() override;
  // Sends type as a 32-bit integer; FormatException when it is not a decimal integer.
  void callSetAdPersonalized(const std::string& type) override;
  void callLoadAd(const std::string& adName) override;
  void callShowAd(const std::string& adName, AdCallback onAdComplete, AdCallback onAdFail,
                  AdCallback onAdClose) override;
  bool callIsAdReady(const std::string& adName) override;
  // The twin's channel number, as text.
  std::string callGetChannelId();

  // ChannelName, asking the twin while it is unknown; empty (and asked again next time) when the
  // twin gives no number that names a channel.
  std::string GetChannelName();
  // The slots whose name ends in "_" + the channel name.
  std::vector<Config::AdConfig> ChannelSlots();

 private:
  template <typename R = void>
  R CallWithSlot(const char* method, const std::string& suffixedName) {
    adConfig = GetAdByName(suffixedName);
    return Call<R>(method, adConfig.adId.value_or(""), AdTypeName(adConfig));
  }
  std::string Suffixed(const std::string& adName) { return adName + "_" + GetChannelName(); }
};

}  // namespace Halvern::Agent
