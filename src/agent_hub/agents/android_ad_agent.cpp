/*
 * Forwards ad calls to the Java twin, resolving each ad name to a slot id and type first. Linking
 * must come before loading, because it registers the throttle that callLoadAd asks.
 */
#include "agent_hub/agents/android_ad_agent.h"

#include "agent_hub/util/throttle_utils.h"

namespace Halvern::Agent {

void AndroidAdAgent::LinkAgent(std::shared_ptr<Platform::Android::JavaObject> androidAgent) {
  // The base stores the twin first, as the slot sync below is sent to it.
  BaseAdAgent::LinkAgent(std::move(androidAgent));
  ThrottleConfig throttle;
  throttle.Tag = kLoadAdThrottle;
  throttle.DetectTimes = 1000;
  throttle.LimitCounts = 1;
  throttle.BaseLockTime = 100;
  throttle.DeltaTimes = 0;
  throttle.CurrentCounts = 0;
  ThrottleUtils::AddThrottleMethod(std::move(throttle));
  Call("callSyncAdConfigs", AdSlotsJson(ads()));
}

void AndroidAdAgent::callEntryAdScenario(const std::string& adName) { CallWithSlot("callEntryAdScenario", adName); }

void AndroidAdAgent::callLoadAllAd() { Call("callLoadAllAd", AdSlotsJson(ads())); }

void AndroidAdAgent::callSetAdPersonalized(const std::string& type) { Call("callSetAdPersonalized", type == "0"); }

void AndroidAdAgent::callLoadAd(const std::string& adName) {
  // A refused load returns before the lookup, so adConfig keeps its earlier slot.
  if (!ThrottleUtils::CanExecute(kLoadAdThrottle)) return;
  CallWithSlot("callLoadAd", adName);
}

void AndroidAdAgent::callShowAd(const std::string& adName, AdCallback onAdComplete, AdCallback onAdFail,
                                AdCallback onAdClose) {
  // Stores the callbacks before the twin is asked, so they are in place when its result arrives.
  BaseAdAgent::callShowAd(adName, std::move(onAdComplete), std::move(onAdFail), std::move(onAdClose));
  CallWithSlot("callShowAd", adName);
}

bool AndroidAdAgent::callIsAdReady(const std::string& adName) { return CallWithSlot<bool>("callIsAdReady", adName); }

}  // namespace Halvern::Agent
