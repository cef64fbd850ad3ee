/*
 * Narrows the ad calls to the slots of the channel the app runs on. GetChannelName asks the twin
 * for a number and maps it to a name, which becomes the suffix for slot lookups and for the filter
 * in ChannelSlots.
 */
#include "agent_hub/agents/shang_you_ad_agent.h"

#include <limits>

#include "agent_hub/agents/channel_info.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace Halvern::Agent {

std::string ShangYouAdAgent::callGetChannelId() { return Call<std::string>("callGetChannelId"); }

std::string ShangYouAdAgent::GetChannelName() {
  // Only a name that was found is kept. A missing answer, a text that is no number or an unknown
  // number returns empty, and the next call asks the twin again.
  if (!ChannelName.empty()) return ChannelName;
  auto answer = Call<std::optional<std::string>>("callGetChannelId");
  if (!answer) return {};
  auto number = Platform::Text::ParseInteger<int32_t>(Platform::Text::Trim(*answer));
  if (!number) return {};
  auto name = Platform::Json::EnumName(static_cast<ChannelInfo>(*number));
  if (!name) return {};
  ChannelName = std::string(*name);
  return ChannelName;
}

std::vector<Config::AdConfig> ShangYouAdAgent::ChannelSlots() {
  const std::string suffix = "_" + GetChannelName();
  std::vector<Config::AdConfig> slots;
  for (const auto& slot : ads()) {
    // A slot without a name counts as empty and is shorter than the suffix, so it is left out. For
    // channel yyb_dj, "banner_yyb_dj" matches and "banner" does not.
    const std::string name = slot.adName.value_or("");
    if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
      slots.push_back(slot);
  }
  return slots;
}

void ShangYouAdAgent::LinkAgent(std::shared_ptr<Platform::Android::JavaObject> androidAgent) {
  // Must come first: both the channel question and the sync below go to the twin.
  BaseAdAgent::LinkAgent(std::move(androidAgent));
  Call("callSyncAdConfigs", AdSlotsJson(ChannelSlots()));
}

void ShangYouAdAgent::callEntryAdScenario(const std::string& adName) {
  CallWithSlot("callEntryAdScenario", Suffixed(adName));
}

void ShangYouAdAgent::callLoadAllAd() { Call("callLoadAllAd", AdSlotsJson(ChannelSlots())); }

void ShangYouAdAgent::callSetAdPersonalized(const std::string& type) {
  auto value = Platform::Text::ParseInteger<int32_t>(Platform::Text::Trim(type));
  if (!value) throw Platform::FormatException("The input string '" + type + "' was not in a correct format.");
  Call("callSetAdPersonalized", *value);
}

void ShangYouAdAgent::callLoadAd(const std::string& adName) { CallWithSlot("callLoadAd", Suffixed(adName)); }

void ShangYouAdAgent::callShowAd(const std::string& adName, AdCallback onAdComplete, AdCallback onAdFail,
                                 AdCallback onAdClose) {
  // Worked out once, so the callbacks and the shown slot use the same name. The callbacks are
  // handed over before the twin is called, so that they are in place when its result arrives.
  const std::string suffixed = Suffixed(adName);
  BaseAdAgent::callShowAd(suffixed, std::move(onAdComplete), std::move(onAdFail), std::move(onAdClose));
  CallWithSlot("callShowAd", suffixed);
}

bool ShangYouAdAgent::callIsAdReady(const std::string& adName) {
  return CallWithSlot<bool>("callIsAdReady", Suffixed(adName));
}

}  // namespace Halvern::Agent
