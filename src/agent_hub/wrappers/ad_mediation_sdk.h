// The engine-side interface of an ad-mediation SDK, as TradPlusWrapper drives it. An app plugs
// its SDK in with AdMediationSdk::Install; until then the wrapper drives the programmable fake
// (fake_ad_mediation_sdk.h), which is what runs here.
//
// The SDK serves three ad forms. For each it takes one set of event handlers, loads units (with
// extra local parameters), answers whether a unit is ready, shows it and enters its scenario.
// It reports its initialisation once per Init through the init-finished handler, and reports
// every ad event on the main thread.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/json/rules.h"

namespace Halvern {

enum class AdForm { RewardedVideo, Interstitial, Banner };
const char* ToString(AdForm form) noexcept;

// What the SDK tells about an ad (an object of text keys), and about an error.
using AdInfo = Platform::Json::Document;

// One form's event handlers; empty ones are not called. Reward and PlayAgainReward exist for
// the rewarded video only.
struct AdFormHandlers {
  using Info = std::function<void(const std::string& unitId, const AdInfo& info)>;
  using Error = std::function<void(const std::string& unitId, const AdInfo& info, const AdInfo& error)>;
  using AllLoaded = std::function<void(const std::string& unitId, bool loaded)>;

  Info Loaded{};
  Info LoadFailed{};
  Info Impression{};
  Info Closed{};
  Info Clicked{};
  Info Reward{};
  Info PlayAgainReward{};
  Error ShowFailed{};
  AllLoaded AllLayersLoaded{};
  Error OneLayerLoadFailed{};
  Info OneLayerLoaded{};
  Info LoadStart{};
  Info BiddingStart{};
  Error BiddingEnd{};
};

using AdLoadExtra = std::map<std::string, std::string>;

class AdMediationSdk {
 public:
  virtual ~AdMediationSdk() = default;

  // Replaces the form's handlers.
  virtual void SetHandlers(AdForm form, AdFormHandlers handlers) = 0;
  // Replaces the handler of the init-finished report (success flag).
  virtual void SetInitFinishedHandler(std::function<void(bool success)> handler) = 0;
  virtual void SetAuthUID(bool on) = 0;
  virtual void SetGlobalSetting(const std::string& key, std::vector<std::string> value) = 0;
  virtual void SetOpenPersonalizedAd(bool open) = 0;
  virtual void Init(const std::string& appId) = 0;

  virtual void Load(AdForm form, const std::string& unitId, const std::string& sceneId,
                    const AdLoadExtra& extra) = 0;
  virtual bool IsReady(AdForm form, const std::string& unitId) = 0;
  virtual void Show(AdForm form, const std::string& unitId, const std::string& sceneId) = 0;
  virtual void EntryAdScenario(AdForm form, const std::string& unitId, const std::string& sceneId) = 0;

  // The SDK the wrapper drives: a FakeAdMediationSdk unless one was installed.
  static std::shared_ptr<AdMediationSdk> Installed();
  // Null puts a fresh fake back.
  static void Install(std::shared_ptr<AdMediationSdk> sdk);
};

}  // namespace Halvern
