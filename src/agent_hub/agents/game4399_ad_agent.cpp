/*
 * Hands the twin the full slot list on linking, then addresses slots by id and type name.
 */
#include "agent_hub/agents/game4399_ad_agent.h"

namespace Halvern::Agent {

void Game4399AdAgent::LinkAgent(std::shared_ptr<Platform::Android::JavaObject> androidAgent) {
  BaseAdAgent::LinkAgent(std::move(androidAgent));
  Call("callSyncAdConfigs", AdSlotsJson(ads()));
}

void Game4399AdAgent::callShowAd(const std::string& adName, AdCallback onAdComplete, AdCallback onAdFail,
                                 AdCallback onAdClose) {
  // Registered first, so a result arriving during the twin's call already finds its actions.
  BaseAdAgent::callShowAd(adName, std::move(onAdComplete), std::move(onAdFail), std::move(onAdClose));
  CallWithSlot("callShowAd", adName);
}

}  // namespace Halvern::Agent
