/*
 * Drives the ad SDK through the static calls of TradPlusWrapper for one agent's configured slots.
 * StartAds, reached from Init or callInit, subscribes to the reward-video events first and starts
 * the SDK last, because TradPlusWrapper::Init takes the handlers it finds at that moment. A
 * successful start leads to InitAds, which loads the units. The public calls look a slot up by
 * name and choose the wrapper call by its ad type, while events travel the other way, through the
 * subscriptions into the recvAd calls.
 */
#include "agent_hub/wrappers/trad_plus_android_ad_agent.h"

#include "agent_hub/agents/agent_linker.h"
#include "agent_hub/wrappers/build_config_reader.h"
#include "agent_hub/wrappers/trad_plus_wrapper.h"
#include "platform/base/log.h"
#include "platform/json/json.h"

namespace Halvern::Agent {
namespace {

// Only the exact text "true" switches a parameter on; an absent one compares as an empty optional
// and counts as off.
bool AppParamIsTrue(const char* key) { return BuildAppParam(key) == std::optional<std::string>("true"); }

}  // namespace

void RegisterWrapperAgentClasses() {
  AgentLinker::RegisterAgentClass<TradPlusAndroidAdAgent>("TradPlusAndroidAdAgent");
}

void TradPlusAndroidAdAgent::Init() {
  if (AppParamIsTrue(CustomAdInitKey)) {
    Platform::Log::Info("TradPlusAndroidAdAgent Auto Init Canceled custom_ad_init is true");
    // SdkInited reads true from here on although the SDK starts only in callInit; the automatic
    // path below leaves the flag alone.
    SetSdkInited(true);
    return;
  }
  StartAds();
}

void TradPlusAndroidAdAgent::callInit() {
  if (!AppParamIsTrue(CustomAdInitKey)) {
    Platform::Log::Error(
        "TradPlusAndroidAdAgent  custom_ad_init is not open,if you need customInit,please add "
        "key:customAdInit,value:true in the appPrams");
    return;
  }
  Platform::Log::Info("TradPlusAndroidAdAgent Custom Init Start");
  StartAds();
}

void TradPlusAndroidAdAgent::StartAds() {
  // Rebuilt on each start. callIsAdReady answers from this set for banners and splashes, so while
  // it is empty those read as not ready.
  usingAdTypes.clear();
  for (const auto& slot : ads()) usingAdTypes.insert(slot.adType);

  // The SDK keeps the handlers it was given; they hold the agent weakly, so a destroyed agent
  // hears nothing more.
  std::weak_ptr<Platform::Component> weak = weak_from_this();
  // Wraps a reaction for the events. The trailing maps are variadic, so one wrapper fits both
  // event shapes: unit with info, and unit with info and error. IsAlive is asked as well, because
  // a locked pointer only proves that the object exists, not that the component still counts as
  // alive.
  auto with_agent = [weak](auto react) {
    return [weak, react](const std::string& unitId, const auto&... maps) {
      if (auto self = std::dynamic_pointer_cast<TradPlusAndroidAdAgent>(weak.lock()))
        if (self->IsAlive()) react(*self, unitId, maps...);
    };
  };
  subscriptions_.clear();
  if (usingAdTypes.count(Config::AdType::RewardVideo)) {
    subscriptions_.push_back(TradPlusWrapper::OnRewardedVideoAdClicked().Subscribe(
        with_agent([](TradPlusAndroidAdAgent& a, const std::string& unit, const AdInfo&) { a.recvAdClick(unit); })));
    subscriptions_.push_back(TradPlusWrapper::OnRewardedVideoAdImpression().Subscribe(
        with_agent([](TradPlusAndroidAdAgent& a, const std::string& unit, const AdInfo&) { a.recvAdShow(unit); })));
    subscriptions_.push_back(TradPlusWrapper::OnRewardedVideoAdReward().Subscribe(with_agent(
        [](TradPlusAndroidAdAgent& a, const std::string& unit, const AdInfo&) { a.recvAdComplete(unit); })));
    subscriptions_.push_back(TradPlusWrapper::OnRewardedVideoAdClosed().Subscribe(
        with_agent([](TradPlusAndroidAdAgent& a, const std::string& unit, const AdInfo&) { a.recvAdClose(unit); })));
    // Carries load failures, since TradPlusWrapper::Init hands this event over as LoadFailed. Show
    // failures come through the subscription below, and both end in recvAdFail.
    subscriptions_.push_back(TradPlusWrapper::OnRewardedVideoAdFailed().Subscribe(
        with_agent([](TradPlusAndroidAdAgent& a, const std::string& unit, const AdInfo& info) {
          Platform::Log::Info("OnRewardedVideoAdFailed : " + Platform::Json::Dump(info));
          a.recvAdFail(unit);
        })));
    subscriptions_.push_back(TradPlusWrapper::OnRewardedVideoAdVideoError().Subscribe(with_agent(
        [](TradPlusAndroidAdAgent& a, const std::string& unit, const AdInfo&, const AdInfo& error) {
          Platform::Log::Info("OnRewardedVideoAdVideoError : " + Platform::Json::Dump(error));
          a.recvAdFail(unit);
        })));
  }

  // One branch is an existing object and the other a temporary, so the result is a temporary copy
  // that the const reference keeps alive. An agent without a config gets an empty map and ends in
  // the error below.
  const auto& params = agentConfig ? agentConfig->sdkParams : decltype(agentConfig->sdkParams){};
  auto app_id = params.find(kAppIdParam);
  if (app_id == params.end()) {
    Platform::Log::Error("Sdk Param tradplus_appid Not Found");
    return;
  }
  TradPlusWrapper::Init(app_id->second, [weak] {
    if (auto self = std::dynamic_pointer_cast<TradPlusAndroidAdAgent>(weak.lock()))
      if (self->IsAlive()) self->InitAds();
  });
}

void TradPlusAndroidAdAgent::InitAds() {
  if (AppParamIsTrue(kManualLoadKey)) {
    Platform::Log::Info("TradPlusAndroidAdAgent ManualLoadAD is open");
    return;
  }
  // Units already handled in this pass; the first slot of a unit decides the ad type. With units
  // rv-1, rv-2, rv-2 the third insert fails, so two loads go out here, and callLoadAllAd then adds
  // three, one per slot. Slots without an adId share the empty text and count as one unit.
  std::set<std::string> loaded;
  const std::vector<Config::AdConfig> slots = ads();
  for (const auto& slot : slots) {
    const std::string unit = slot.adId.value_or("");
    if (!loaded.insert(unit).second) continue;
    switch (slot.adType) {
      case Config::AdType::Banner: TradPlusWrapper::LoadBannerPluginsForAdUnits(unit); break;
      case Config::AdType::Interstitial: TradPlusWrapper::LoadInterstitialPluginsForAdUnits(unit); break;
      case Config::AdType::RewardVideo: TradPlusWrapper::LoadRewardedVideoPluginsForAdUnits(unit); break;
      case Config::AdType::Splash: break;
    }
  }
  callLoadAllAd();
}

void TradPlusAndroidAdAgent::callLoadAllAd() {
  const std::vector<Config::AdConfig> slots = ads();
  for (const auto& slot : slots) LoadAd(slot.adName.value_or(""), true);
}

void TradPlusAndroidAdAgent::callLoadAd(const std::string& adName) {
  if (AppParamIsTrue(kManualLoadKey)) {
    Platform::Log::Info("TradPlusAndroidAdAgent ManualLoadAD is open");
    LoadAd(adName, false);
  } else {
    LoadAd(adName, true);
  }
}

void TradPlusAndroidAdAgent::LoadAd(const std::string& adName, bool autoLoad) {
  const Config::AdConfig slot = GetAdByName(adName);
  const std::string unit = slot.adId.value_or("");
  if (slot.adType == Config::AdType::Interstitial) TradPlusWrapper::RequestInterstitialAd(unit);
  if (slot.adType == Config::AdType::RewardVideo) TradPlusWrapper::RequestRewardedVideo(unit, autoLoad);
}

void TradPlusAndroidAdAgent::callShowAd(const std::string& adName, AdCallback onAdComplete, AdCallback onAdFail,
                                        AdCallback onAdClose) {
  // The callbacks are moved into the base before the SDK is asked to show anything, so none of the
  // three parameters may be used below this line.
  BaseAdAgent::callShowAd(adName, std::move(onAdComplete), std::move(onAdFail), std::move(onAdClose));
  const Config::AdConfig slot = GetAdByName(adName);
  const std::string unit = slot.adId.value_or("");
  switch (slot.adType) {
    case Config::AdType::RewardVideo: TradPlusWrapper::ShowRewardedVideo(unit, slot.sceneId.value_or("")); break;
    case Config::AdType::Interstitial: TradPlusWrapper::ShowInterstitialAd(unit, slot.sceneId.value_or("")); break;
    case Config::AdType::Banner: TradPlusWrapper::ShowBanner(unit); break;
    case Config::AdType::Splash: break;
  }
}

bool TradPlusAndroidAdAgent::callIsAdReady(const std::string& adName) {
  const Config::AdConfig slot = GetAdByName(adName);
  const std::string unit = slot.adId.value_or("");
  if (slot.adType == Config::AdType::Interstitial) return TradPlusWrapper::IsInterstialReady(unit);
  if (slot.adType == Config::AdType::RewardVideo) return TradPlusWrapper::HasRewardedVideo(unit);
  return usingAdTypes.count(slot.adType) > 0;
}

void TradPlusAndroidAdAgent::callEntryAdScenario(const std::string& adName) {
  const Config::AdConfig slot = GetAdByName(adName);
  const std::string unit = slot.adId.value_or("");
  switch (slot.adType) {
    case Config::AdType::RewardVideo:
      TradPlusWrapper::RewardedVideoEntryAdScenario(unit, slot.sceneId.value_or(""));
      break;
    case Config::AdType::Interstitial: TradPlusWrapper::InterstitialEntryAdScenario(unit); break;
    case Config::AdType::Banner: TradPlusWrapper::BannerEntryAdScenario(unit, slot.sceneId.value_or("")); break;
    case Config::AdType::Splash: break;
  }
}

void TradPlusAndroidAdAgent::callSetAdPersonalized(const std::string& type) {
  // Only "0" passes true; any other text, the empty one included, passes false.
  TradPlusWrapper::SetOpenPersonalizedAd(type == "0");
}

std::string TradPlusAndroidAdAgent::ParseAdIdFromJson(const std::string& json) {
  Platform::Json::Document document = Platform::Json::ParseDocument(json);
  // Text that is not JSON already throws in ParseDocument; this check catches valid JSON of
  // another kind, such as an array.
  if (!document.is_object()) throw Platform::JsonSerializationException("The ad JSON is not an object.");
  auto it = document.find("adUnitId");
  if (it == document.end() || it->is_null()) return {};
  // A value that is not text comes back in its JSON form, so {"adUnitId":12} gives "12", while a
  // missing or null member has already given an empty string.
  return it->is_string() ? it->get<std::string>() : Platform::Json::Dump(*it);
}

}  // namespace Halvern::Agent
