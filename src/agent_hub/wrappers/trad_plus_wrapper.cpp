/*
 * Puts a process-wide static front on the installed ad SDK: load, show and readiness calls pass
 * through when Ready allows it, and SDK events come back through handlers. Init hands over the
 * handlers, passes the OAID and makes the privacy call through Java, and only then starts the SDK,
 * whose answer sets the inited flag. Subscribers have to be in place before Init, because the
 * events are handed over as snapshots. Reset puts the state held here back to its beginning.
 */
#include "agent_hub/wrappers/trad_plus_wrapper.h"

#include <atomic>
#include <mutex>
#include <optional>

#include "agent_hub/wrappers/android_oaid_wrapper.h"
#include "agent_hub/wrappers/build_config_reader.h"
#include "platform/android/java_bridge.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"

namespace Halvern {
namespace {

// mu guards enable only. inited is atomic because it is read without the lock and written by the
// SDK's finish handler, and each event has a lock of its own.
struct State {
  std::mutex mu;
  std::optional<bool> enable;
  std::atomic<bool> inited{false};
  TradPlusWrapper::InfoEvent failed, impression, closed, clicked, reward;
  TradPlusWrapper::ErrorEvent video_error;
};

State& Wrapper() {
  // Created on first use and never deleted, so static destructors that run late can still reach
  // it.
  static auto* state = new State;
  return *state;
}

const bool registered =
    Platform::ProcessState::Register("agent_hub.trad_plus_wrapper", [] { TradPlusWrapper::Reset(); });

std::shared_ptr<AdMediationSdk> Sdk() { return AdMediationSdk::Installed(); }

const AdLoadExtra& RewardExtra() {
  static const AdLoadExtra extra{{"baidu_pk_change_rc", "false"}, {"baidu_mi_market_rc", "false"}};
  return extra;
}

}  // namespace

TradPlusWrapper::InfoEvent& TradPlusWrapper::OnRewardedVideoAdFailed() { return Wrapper().failed; }
TradPlusWrapper::InfoEvent& TradPlusWrapper::OnRewardedVideoAdImpression() { return Wrapper().impression; }
TradPlusWrapper::InfoEvent& TradPlusWrapper::OnRewardedVideoAdClosed() { return Wrapper().closed; }
TradPlusWrapper::InfoEvent& TradPlusWrapper::OnRewardedVideoAdClicked() { return Wrapper().clicked; }
TradPlusWrapper::InfoEvent& TradPlusWrapper::OnRewardedVideoAdReward() { return Wrapper().reward; }
// Handed to the SDK as ShowFailed. It has its own event type because its handlers receive a second
// map, the error.
TradPlusWrapper::ErrorEvent& TradPlusWrapper::OnRewardedVideoAdVideoError() { return Wrapper().video_error; }

bool TradPlusWrapper::Enable() {
  auto& state = Wrapper();
  std::lock_guard lock(state.mu);
  // The build configuration is asked once and the answer kept, false included, until Reset.
  // Holding the lock over the read keeps two threads from both doing it.
  if (!state.enable) state.enable = BuildListsUnitySdk(SdkType);
  return *state.enable;
}

bool TradPlusWrapper::Inited() { return Wrapper().inited.load(); }

void TradPlusWrapper::Init(const std::string& appId, std::function<void()> onInitSuccess) {
  // In these cases nothing is handed to the SDK and onInitSuccess is not run, so a caller that
  // comes after a finished start has to ask Inited instead.
  if (!Enable() || Inited() || appId.empty()) return;
  // An event without subscribers gives an empty function as its snapshot, so an agent without
  // reward slots leaves the Reward handler unset.
  auto sdk = Sdk();

  // The handlers as they are now.
  sdk->SetHandlers(AdForm::RewardedVideo,
                   {.Loaded = OnRewardedVideoAdLoaded,
                    .LoadFailed = OnRewardedVideoAdFailed().Snapshot(),
                    .Impression = OnRewardedVideoAdImpression().Snapshot(),
                    .Closed = OnRewardedVideoAdClosed().Snapshot(),
                    .Clicked = OnRewardedVideoAdClicked().Snapshot(),
                    .Reward = OnRewardedVideoAdReward().Snapshot(),
                    .PlayAgainReward = OnAdPlayAgainReward,
                    .ShowFailed = OnRewardedVideoAdVideoError().Snapshot(),
                    .AllLayersLoaded = OnRewardedVideoAdAllLoaded,
                    .OneLayerLoadFailed = OneRewardedVideoLayerLoadFailed,
                    .OneLayerLoaded = OneRewardedVideoLayerLoaded,
                    .LoadStart = OnRewardedVideoLoadAdStart,
                    .BiddingStart = OnRewardedVideoBiddingStart,
                    .BiddingEnd = OnRewardedVideoBiddingEnd});
  // Reward and PlayAgainReward are left out here and keep their defaults. Designated initialisers
  // must follow the order in which AdFormHandlers declares its fields, so a new entry cannot go
  // just anywhere.
  sdk->SetHandlers(AdForm::Interstitial,
                   {.Loaded = OnInterstitialAdLoaded,
                    .LoadFailed = OnInterstitialAdFailed,
                    .Impression = OnInterstitialAdImpression,
                    .Closed = OnInterstitialAdClosed,
                    .Clicked = OnInterstitialAdClicked,
                    .ShowFailed = OnInterstitialAdVideoError,
                    .AllLayersLoaded = OnInterstitialAdAllLoaded,
                    .OneLayerLoadFailed = OneInterstitialLayerLoadFailed,
                    .OneLayerLoaded = OneInterstitialLayerLoaded,
                    .LoadStart = OnInterstitialLoadAdStart,
                    .BiddingStart = OnInterstitialBiddingStart,
                    .BiddingEnd = OnInterstitialBiddingEnd});
  sdk->SetHandlers(AdForm::Banner,
                   {.Loaded = OnAdLoaded,
                    .LoadFailed = OnAdLoadFailed,
                    .Impression = OnAdImpression,
                    .Closed = OnAdClosed,
                    .Clicked = OnAdClicked,
                    .ShowFailed = OnAdShowFailed,
                    .AllLayersLoaded = OnAdAllLoaded,
                    .OneLayerLoadFailed = OneLayerLoadFailed,
                    .OneLayerLoaded = OneLayerLoaded,
                    .LoadStart = OnLoadAdStart,
                    .BiddingStart = OnBiddingStart,
                    .BiddingEnd = OnBiddingEnd});

  // Has to come before GetOAID, which gives no value until the OAID wrapper was initialised.
  AndroidOAIDWrapper::Init();
  std::optional<std::string> oaid = AndroidOAIDWrapper::GetOAID();

  // Installed before the SDK's Init so that the answer finds a handler. A failure leaves inited
  // false, so a later Init can try again.
  sdk->SetInitFinishedHandler([onInitSuccess = std::move(onInitSuccess)](bool success) {
    Platform::Log::Info("TradPlus Init Finish");
    if (!success) return;
    // Set before the callback, so that whatever it runs, such as the agent's first loads, already
    // sees Inited() as true.
    Wrapper().inited = true;
    if (onInitSuccess) onInitSuccess();
  });

  // The OAID is optional: without one, or without a current activity, the step is skipped
  // silently, and an error is only logged, so the start goes on.
  if (oaid && !oaid->empty()) {
    try {
      if (auto activity = Platform::Android::JavaBridge::CurrentActivity())
        Platform::Android::JavaClass("com.tradplus.ads.open.TradPlusSdk").CallStatic("setDevOAID", activity, *oaid);
    } catch (...) {
      Platform::Log::Error("Tradplus setDevOAID fail");
    }
  }

  try {
    Platform::Log::Info("HandleChinaMainLandPrivacyBeforeInitlize Start");
    Platform::Android::JavaClass("com.korvane.sdk.wrapper.TradplusAndroidWrapper")
        .CallStatic("HandleChinaMainLandPrivacyBeforeInitlize");
    Platform::Log::Info("HandleChinaMainLandPrivacyBeforeInitlize End");
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "HandleChinaMainLandPrivacyBeforeInitlize");
  }

  sdk->SetAuthUID(true);
  Platform::Log::Info("TradPlus Init start");
  // Comes last, because the handlers and settings above have to be in the SDK when it starts.
  sdk->Init(appId);
}

// Not behind Ready, unlike the load and show calls, so the choice is passed on whatever the state
// of the start.
void TradPlusWrapper::SetOpenPersonalizedAd(bool isOpen) { Sdk()->SetOpenPersonalizedAd(isOpen); }

void TradPlusWrapper::LoadRewardedVideoPluginsForAdUnits(const std::string& unitId) {
  if (!Ready()) return;
  Sdk()->Load(AdForm::RewardedVideo, unitId, "", RewardExtra());
}

void TradPlusWrapper::RequestRewardedVideo(const std::string& unitId, bool autoReload) {
  if (!Ready()) return;
  auto sdk = Sdk();
  if (!autoReload) {
    // Has to precede the Load below, so that the unit is in the setting when it is loaded. The
    // list holds this unit alone; with autoReload true the setting is not touched.
    sdk->SetGlobalSetting("autoload_close", {unitId});
    Platform::Log::Info("adUnitId:" + unitId + " autoload_close");
  }
  sdk->Load(AdForm::RewardedVideo, unitId, "", RewardExtra());
}

bool TradPlusWrapper::HasRewardedVideo(const std::string& unitId) {
  return Ready() && Sdk()->IsReady(AdForm::RewardedVideo, unitId);
}

void TradPlusWrapper::ShowRewardedVideo(const std::string& unitId, const std::string& sceneId) {
  if (Ready()) Sdk()->Show(AdForm::RewardedVideo, unitId, sceneId);
}

void TradPlusWrapper::RewardedVideoEntryAdScenario(const std::string& unitId, const std::string& sceneId) {
  if (Ready()) Sdk()->EntryAdScenario(AdForm::RewardedVideo, unitId, sceneId);
}

void TradPlusWrapper::LoadInterstitialPluginsForAdUnits(const std::string& unitId) {
  if (Ready()) Sdk()->Load(AdForm::Interstitial, unitId, "", {});
}

void TradPlusWrapper::RequestInterstitialAd(const std::string& unitId) {
  // The same request as LoadInterstitialPluginsForAdUnits. The agent's start makes both, so a
  // single interstitial slot is loaded twice.
  if (Ready()) Sdk()->Load(AdForm::Interstitial, unitId, "", {});
}

bool TradPlusWrapper::IsInterstialReady(const std::string& unitId) {
  return Ready() && Sdk()->IsReady(AdForm::Interstitial, unitId);
}

void TradPlusWrapper::ShowInterstitialAd(const std::string& unitId, const std::string& sceneId) {
  if (Ready()) Sdk()->Show(AdForm::Interstitial, unitId, sceneId);
}

void TradPlusWrapper::InterstitialEntryAdScenario(const std::string& unitId) {
  if (Ready()) Sdk()->EntryAdScenario(AdForm::Interstitial, unitId, "");
}

void TradPlusWrapper::LoadBannerPluginsForAdUnits(const std::string& unitId) {
  if (Ready()) Sdk()->Load(AdForm::Banner, unitId, "", {});
}

void TradPlusWrapper::BannerEntryAdScenario(const std::string& unitId, const std::string& sceneId) {
  if (Ready()) Sdk()->EntryAdScenario(AdForm::Banner, unitId, sceneId);
}

void TradPlusWrapper::ShowBanner(const std::string& unitId) {
  if (Ready()) Sdk()->Show(AdForm::Banner, unitId, "");
}

void TradPlusWrapper::Reset() {
  auto& state = Wrapper();
  {
    std::lock_guard lock(state.mu);
    state.enable.reset();
  }
  state.inited = false;
  // Clear empties the lists but keeps the token counter, so a Subscription from before the reset
  // cannot remove a handler added later: after token 1 is cleared, the next handler gets 2.
  // Snapshots already given to the SDK keep their handlers.
  for (auto* event : {&state.failed, &state.impression, &state.closed, &state.clicked, &state.reward})
    event->Clear();
  state.video_error.Clear();
  // A chain joins handlers of one type, because the right-hand one is assigned on to the left. A
  // new handler has to be added under its own type, or it survives the reset.
  OnRewardedVideoAdLoaded = OnAdPlayAgainReward = nullptr;
  OnRewardedVideoAdAllLoaded = nullptr;
  OneRewardedVideoLayerLoadFailed = OnRewardedVideoBiddingEnd = nullptr;
  OneRewardedVideoLayerLoaded = OnRewardedVideoLoadAdStart = OnRewardedVideoBiddingStart = nullptr;
  OnInterstitialAdLoaded = OnInterstitialAdFailed = OnInterstitialAdImpression = OnInterstitialAdClosed =
      OnInterstitialAdClicked = OneInterstitialLayerLoaded = OnInterstitialLoadAdStart =
          OnInterstitialBiddingStart = nullptr;
  OnInterstitialAdVideoError = OneInterstitialLayerLoadFailed = OnInterstitialBiddingEnd = nullptr;
  OnInterstitialAdAllLoaded = nullptr;
  OnAdLoaded = OnAdLoadFailed = OnAdClicked = OnAdImpression = OnAdClosed = OneLayerLoaded = OnLoadAdStart =
      OnBiddingStart = nullptr;
  OnAdShowFailed = OneLayerLoadFailed = OnBiddingEnd = nullptr;
  OnAdAllLoaded = nullptr;
}

}  // namespace Halvern
