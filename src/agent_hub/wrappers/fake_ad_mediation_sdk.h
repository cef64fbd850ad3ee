// The ad-mediation SDK of this build: it loads nothing and shows nothing, but records every call,
// answers readiness as told, reports its initialisation (by default with success, in a later
// frame) and fires any ad event on demand.
//
//   auto sdk = std::make_shared<FakeAdMediationSdk>();
//   AdMediationSdk::Install(sdk);
//   sdk->SetInitResult(std::nullopt);                  // report only when told
//   ... TradPlusWrapper::Init(appId, onReady) ...
//   sdk->FinishInit(true);
//   sdk->Fire(AdForm::RewardedVideo, &AdFormHandlers::Reward, "unit-1");
//   EXPECT_EQ(sdk->Calls("Load").size(), 2u);
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "agent_hub/wrappers/ad_mediation_sdk.h"

namespace Halvern {

struct FakeAdSdkCall {
  std::string method{};  // the AdMediationSdk operation's name
  std::optional<AdForm> form{};
  std::vector<std::string> args{};  // unit id and scene id, the app id, a setting's key and values
  AdLoadExtra extra{};
  std::optional<bool> flag{};
};

// Made with std::make_shared (its automatic init report holds it weakly).
class FakeAdMediationSdk : public AdMediationSdk,
                           public std::enable_shared_from_this<FakeAdMediationSdk> {
 public:
  void SetHandlers(AdForm form, AdFormHandlers handlers) override;
  void SetInitFinishedHandler(std::function<void(bool success)> handler) override;
  void SetAuthUID(bool on) override;
  void SetGlobalSetting(const std::string& key, std::vector<std::string> value) override;
  void SetOpenPersonalizedAd(bool open) override;
  void Init(const std::string& appId) override;
  void Load(AdForm form, const std::string& unitId, const std::string& sceneId,
            const AdLoadExtra& extra) override;
  bool IsReady(AdForm form, const std::string& unitId) override;
  void Show(AdForm form, const std::string& unitId, const std::string& sceneId) override;
  void EntryAdScenario(AdForm form, const std::string& unitId, const std::string& sceneId) override;

  // ---- programming ----
  // What Init reports, posted to the main thread; nullopt: nothing until FinishInit.
  void SetInitResult(std::optional<bool> result);
  // Reports the end of initialisation now, on this thread.
  void FinishInit(bool success);
  void SetReady(AdForm form, const std::string& unitId, bool ready);
  // Calls the form's handler (when set) on this thread; false when it is not set.
  bool Fire(AdForm form, AdFormHandlers::Info AdFormHandlers::*event, const std::string& unitId,
            const AdInfo& info = AdInfo::object());
  bool FireError(AdForm form, AdFormHandlers::Error AdFormHandlers::*event, const std::string& unitId,
                 const AdInfo& info = AdInfo::object(), const AdInfo& error = AdInfo::object());

  // ---- records ----
  std::vector<FakeAdSdkCall> Calls() const;
  std::vector<FakeAdSdkCall> Calls(const std::string& method) const;
  void ClearCalls();
  // The handlers last set for the form.
  AdFormHandlers Handlers(AdForm form) const;
  bool HasInitFinishedHandler() const;
  std::optional<std::vector<std::string>> GlobalSetting(const std::string& key) const;
  std::optional<bool> PersonalizedAd() const;
  bool AuthUID() const;

 private:
  void Record(FakeAdSdkCall call);

  mutable std::mutex mu_;
  std::vector<FakeAdSdkCall> calls_;
  std::map<AdForm, AdFormHandlers> handlers_;
  std::function<void(bool)> init_finished_;
  std::optional<bool> init_result_ = true;
  std::set<std::pair<AdForm, std::string>> ready_;
  std::map<std::string, std::vector<std::string>> globals_;
  std::optional<bool> personalized_;
  bool auth_uid_ = false;
};

}  // namespace Halvern
