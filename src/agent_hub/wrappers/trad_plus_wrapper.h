// Drives the engine-side interface of the ad-mediation SDK (AdMediationSdk::Installed) for builds
// whose engine-side SDK list holds TradPlusAndroid. Every operation but Init and
// SetOpenPersonalizedAd does nothing (readiness checks answer false) until the SDK reported a
// successful initialisation.
//
// The wrapper's events are handed to the SDK when Init runs: handlers added later are not
// called, so subscribe before Init. Six reward-video events are handler lists safe from any
// thread; the other events are plain fields, set on the main thread.
#pragma once

#include <functional>
#include <string>

#include "agent_hub/config/config_enums.h"
#include "agent_hub/wrappers/ad_mediation_sdk.h"
#include "platform/base/event.h"

namespace Halvern {

class TradPlusWrapper {
 public:
  using Info = AdFormHandlers::Info;
  using Error = AdFormHandlers::Error;
  using AllLoaded = AdFormHandlers::AllLoaded;
  using InfoEvent = Platform::Event<const std::string&, const AdInfo&>;
  using ErrorEvent = Platform::Event<const std::string&, const AdInfo&, const AdInfo&>;

  static constexpr Config::UnitySdkType SdkType = Config::UnitySdkType::TradPlusAndroid;

  // The build lists the wrapper; read once, then kept for the process.
  static bool Enable();
  static bool Inited();
  static bool Ready() { return Enable() && Inited(); }

  // Nothing when disabled, initialised already or appId is empty. Otherwise hands the SDK the
  // events' handlers, starts the OAID wrapper, passes the OAID to the SDK's Java side, prepares
  // the mainland privacy handling and initialises the SDK with appId; onInitSuccess runs when the
  // SDK reports success (a failure leaves the wrapper not ready; a later Init tries again).
  // Java failures on the way are logged, never raised.
  static void Init(const std::string& appId, std::function<void()> onInitSuccess = nullptr);
  static void SetOpenPersonalizedAd(bool isOpen);

  // Reward video; loads carry the local parameters "baidu_pk_change_rc" and
  // "baidu_mi_market_rc" = "false".
  static void LoadRewardedVideoPluginsForAdUnits(const std::string& unitId);
  // Without autoReload the unit goes into the SDK's "autoload_close" setting first.
  static void RequestRewardedVideo(const std::string& unitId, bool autoReload);
  static bool HasRewardedVideo(const std::string& unitId);
  static void ShowRewardedVideo(const std::string& unitId, const std::string& sceneId);
  static void RewardedVideoEntryAdScenario(const std::string& unitId, const std::string& sceneId);
  // Interstitial.
  static void LoadInterstitialPluginsForAdUnits(const std::string& unitId);
  static void RequestInterstitialAd(const std::string& unitId);
  static bool IsInterstialReady(const std::string& unitId);
  static void ShowInterstitialAd(const std::string& unitId, const std::string& sceneId);
  static void InterstitialEntryAdScenario(const std::string& unitId);
  // Banner.
  static void LoadBannerPluginsForAdUnits(const std::string& unitId);
  static void BannerEntryAdScenario(const std::string& unitId, const std::string& sceneId);
  static void ShowBanner(const std::string& unitId);

  // ---- reward video events ----
  static inline Info OnRewardedVideoAdLoaded;
  static InfoEvent& OnRewardedVideoAdFailed();
  static InfoEvent& OnRewardedVideoAdImpression();
  static InfoEvent& OnRewardedVideoAdClosed();
  static InfoEvent& OnRewardedVideoAdClicked();
  static InfoEvent& OnRewardedVideoAdReward();
  static inline Info OnAdPlayAgainReward;
  static ErrorEvent& OnRewardedVideoAdVideoError();
  static inline AllLoaded OnRewardedVideoAdAllLoaded;
  static inline Error OneRewardedVideoLayerLoadFailed;
  static inline Info OneRewardedVideoLayerLoaded;
  static inline Info OnRewardedVideoLoadAdStart;
  static inline Info OnRewardedVideoBiddingStart;
  static inline Error OnRewardedVideoBiddingEnd;
  // ---- interstitial events ----
  static inline Info OnInterstitialAdLoaded;
  static inline Info OnInterstitialAdFailed;
  static inline Info OnInterstitialAdImpression;
  static inline Info OnInterstitialAdClosed;
  static inline Info OnInterstitialAdClicked;
  static inline Error OnInterstitialAdVideoError;
  static inline AllLoaded OnInterstitialAdAllLoaded;
  static inline Error OneInterstitialLayerLoadFailed;
  static inline Info OneInterstitialLayerLoaded;
  static inline Info OnInterstitialLoadAdStart;
  static inline Info OnInterstitialBiddingStart;
  static inline Error OnInterstitialBiddingEnd;
  // ---- banner events ----
  static inline Info OnAdLoaded;
  static inline Info OnAdLoadFailed;
  static inline Info OnAdClicked;
  static inline Info OnAdImpression;
  static inline Info OnAdClosed;
  static inline Error OnAdShowFailed;
  static inline AllLoaded OnAdAllLoaded;
  static inline Error OneLayerLoadFailed;
  static inline Info OneLayerLoaded;
  static inline Info OnLoadAdStart;
  static inline Info OnBiddingStart;
  static inline Error OnBiddingEnd;

  // Back to the start state: Enable read again, not initialised, events emptied. The
  // process-state reset runs it.
  static void Reset();
};

}  // namespace Halvern
