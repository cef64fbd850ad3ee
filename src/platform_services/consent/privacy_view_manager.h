// The privacy consent step that the boot waits on, and the keeper of the agreements document.
//
//   auto manager = PrivacyViewManager::Instance();          // "PrivacyComponent", kept across scenes
//   manager->SetCommonHttpClient(agreement_client);
//   PrivacyResult result = co_await manager->InitWithCommonHttpClient();
//   if (result.isOK || manager->HasReady()) ... go on ...
//
// The consent dialogue belongs to the Android side: the start-up flow reads the agreements
// document from the activity ("callGetProtocolsJson") once, opens the gate (HasReady) whatever
// the read gave, and keeps the document for its readers (GetAuthorizedPrivacyJson, the windows);
// ShowPopWindow asks the activity to show its consent window ("callShowPrivacy"). With the
// distro's privacy switch off the step passes at once and the gate stays closed. A distro
// configuration that cannot be read shows a one-button dialog that quits the app.
//
// Files under the persistent data folder: "Privacy/cache.txt" (the last document the retrying
// acquisition accepted) and "Privacy/grant_state.txt" ("True" or "False": the decision taken in
// the in-engine window). The start-up flow reads and writes neither.
//
// The in-engine consent window and the summary page (privacy_pop_window.h,
// privacy_sum_window.h) reach the manager through the internal operations below.
//
// Main thread only, like every engine component.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/engine/scene_object.h"
#include "platform/json/rules.h"
#include "platform/ui/geometry.h"
#include "platform/webview/web_view_client.h"
#include "service_core/clients/privacy_result.h"

namespace Korvane::Agreement::V1 {
class AgreementClient;
}
namespace Platform::Android {
class JavaObject;
}

namespace Korvane::Privacy {

class PrivacyViewManager : public Platform::Component {
 public:
  static constexpr const char* kObjectName = "PrivacyComponent";

  // The manager; made with its bridge on a new persistent "PrivacyComponent" when there is none
  // (or it was destroyed, with fresh state then).
  static std::shared_ptr<PrivacyViewManager> Instance();

  // ---- the consent flow ----
  // The start-up flow; the result task has ended before the call returns, in every branch.
  Platform::Task<PrivacyResult> InitWithCommonHttpClient();
  // The older start: no public-DNS lookup, and a configuration failure raises to the caller.
  Platform::Task<PrivacyResult> Init();
  // The consent gate.
  bool HasReady() const { return has_ready_; }
  // Nothing sets it.
  bool Inited() const { return false; }

  // ---- readers (each refuses with an error log while the gate is closed) ----
  // The parsed document; nullopt when none could be parsed.
  std::optional<Platform::Json::Document> GetAssetJObject();
  // The accepted agreements ("isAuthorized" true) as one compact JSON array in document order;
  // the empty text when none is accepted.
  std::string GetAuthorizedPrivacyJson();
  // Asks the Android side for its consent window; both arguments are ignored. A failed Android
  // call reaches the caller.
  void ShowPopWindow(int sortingOrder, std::function<void()> cb);
  // The summary page under the manager's object.
  void ShowPrivacyPage(int sortingOrder, std::function<void()> cb);

  // ---- settings ----
  // The link colour of the in-engine consent window's text; makes the window, inactive, when
  // there is none (nothing without its template).
  void SetHyperLinkColor(const Platform::UI::Color& color);
  void SetRetryTimes(int times, std::function<void()> cb);
  void IsNeedLoading(bool isNeedLoading) { need_loading_ = isNeedLoading; }
  void SetCommonHttpClient(std::shared_ptr<Agreement::V1::AgreementClient> agreementClient);
  void SetWebClient(std::shared_ptr<Platform::WebView::WebViewClient> webViewClient);
  std::shared_ptr<Platform::WebView::WebViewClient> GetWebviewClient() const { return web_view_; }
  std::shared_ptr<Agreement::V1::AgreementClient> GetCommonHttpClient() const { return agreement_client_; }

  // ---- files and device ----
  // The text of "Privacy/cache.txt"; nullopt (with an info log) when there is none.
  std::optional<std::string> GetCachePrivacy();
  // Waits up to 10 s of focused time and 30 s in all for the internet to answer a probe (the
  // setting kProbeUrlSetting); true as soon as it does or the device reports a network.
  Platform::Task<bool> NetworkCheck();
  std::string GetLocalArea() const;
  void Close() {}

  // ---- used by the consent windows ----
  // Grant state "True", flow result (true, "").
  void OnAgreeBtnClick();
  // Grant state "False", flow result (false, ""), the application quits.
  void OnRefuseBtnClick();
  // The grant state file read as a boolean; false when it is missing (with an info log) or does
  // not read.
  bool GetLocalGrantState();
  void SetCachePrivacy(const std::string& document);

  // ---- the retrying acquisition ----
  // Not started by the system: reads the document with retryTimes attempts 3 s apart, checks it
  // and decides from the consent files whether the consent window must be shown again; when
  // every read fails it falls back to a recorded consent or offers retry-or-quit. Ends early
  // (logging "FetchPrivacyTask cancelled") when the manager is destroyed during a wait.
  Platform::Task<void> HandleHasNetWork();

  static constexpr const char* kProbeUrlSetting = "privacy.connectivity_probe_url";
  static std::string PrivacyDirectory();
  static std::string PrivacyCachePath();
  static std::string GrantStatePath();
  static int RetryTimes();

 protected:
  void OnCreate() override;
  void OnDestroy() override;
  void OnFocus(bool has_focus) override { has_focus_ = has_focus; }

 private:
  void SetPaths();
  void NewResultTask();
  void CompleteGrantTask(bool isagree, std::string extra);
  // The Android read, whole (spinner, codes, read, gate, completion) or its read part only.
  void TryFetchData();
  void FetchDataSyncAndroid();
  Platform::Task<CommonDataResult> FetchData();
  bool ValidityCheck(const std::string& document);
  void HandleFetchSuccess(const std::string& document);
  bool CheckIfPopWindowNet(const std::string& document);
  Platform::Task<void> HandleFetchFail();
  void CheckClientSwitch();
  Platform::Task<void> FetchFailNoUseCache();
  void FetchFailUseCache();
  Platform::Task<void> HandleNoNetWork();
  Platform::Task<std::optional<std::vector<std::string>>> GetIpByPdns();
  void WriteGrantState(bool granted);
  bool ReadGateClosed(const char* operation) const;
  void ShowSpinner();
  void HideSpinner();

  bool has_ready_ = false;
  std::string m_privacyJson;
  std::optional<Platform::Json::Document> m_privacyJObject;
  PrivacyResult m_privacyResult;
  std::shared_ptr<Platform::TaskCompletionSource<PrivacyResult>> m_task;
  int error_Code = 7;
  std::string apiErrorCode;
  std::optional<Platform::Task<std::optional<std::vector<std::string>>>> pdnsIP;
  std::shared_ptr<Agreement::V1::AgreementClient> agreement_client_;
  std::shared_ptr<Platform::WebView::WebViewClient> web_view_;
  bool need_loading_ = true;
  bool has_focus_ = false;
  std::shared_ptr<Platform::CancellationTokenSource> cancellationTokenSource;
};

// The Android side of the consent step: the current activity, taken once and kept.
class PrivacyNativeBridge : public Platform::Component {
 public:
  static std::shared_ptr<PrivacyNativeBridge> Instance();

  // "callGetProtocolsJson" of the activity; the empty text (with an exception log) when the call
  // fails.
  std::string GetPrivacyJson();
  // "callShowPrivacy" of the activity; a failure reaches the caller (the window did not show).
  void ShowAndroidPrivacyWindow();

 protected:
  void OnCreate() override;
  void OnDestroy() override;

 private:
  std::shared_ptr<Platform::Android::JavaObject> Activity();
  std::shared_ptr<Platform::Android::JavaObject> activity_;
};

}  // namespace Korvane::Privacy
