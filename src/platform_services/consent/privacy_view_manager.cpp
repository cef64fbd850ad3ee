/*
 * Runs the consent step and answers for its outcome. Each start sets the file paths, makes a new
 * result task and checks the distro's privacy switch; when it is on, TryFetchData reads the
 * document from the Android side, and every completed path ends in CompleteGrantTask. The
 * has_ready_ flag is the gate that the document readers and the window openers check first. The
 * agree and refuse handlers write the grant file and then go through the same completion. Paths
 * and retry settings are process-wide, while the document, the result and the gate belong to the
 * manager.
 */
#include "platform_services/consent/privacy_view_manager.h"

#include <mutex>

#include "accounts/sdk/one_key/one_key_auth.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "agent_hub/ui/common_ui_utils.h"
#include "agent_hub/ui/loading_manager.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/json/json.h"
#include "service_core/clients/agreement_client.h"
#include "platform_services/consent/localize_manager.h"
#include "platform_services/consent/privacy_json.h"
#include "platform_services/consent/privacy_pop_window.h"
#include "platform_services/consent/privacy_sum_window.h"

namespace Korvane::Privacy {
namespace {

using Platform::Log;
using Utils = Common::Utils::LocalizeManager;

// Kept outside the component, so the paths, the retry count and the callbacks survive the
// manager's destruction and serve the next one. The weak pointers own neither component.
struct Shared {
  std::weak_ptr<PrivacyViewManager> manager;
  std::weak_ptr<PrivacyNativeBridge> bridge;
  std::string directory, cache_path, grant_path;
  int retry_times = 2;
  std::vector<std::function<void()>> on_retry_finish;
};

Shared& State() {
  static Shared* shared = new Shared;
  return *shared;
}

const bool registered = Platform::ProcessState::Register("privacy.manager", [] { State() = Shared{}; },
                                                         Platform::ProcessState::kFeatures);

void RequireMainThread(const char* what) {
  if (!Platform::MainThread::IsCurrent())
    throw Platform::InvalidOperationException(std::string(what) + " belongs to the main thread.");
}

}  // namespace

std::shared_ptr<PrivacyViewManager> PrivacyViewManager::Instance() {
  (void)registered;
  RequireMainThread("PrivacyViewManager::Instance");
  // The pointer is set in OnCreate, not here. A destroyed manager that is still referenced fails
  // IsAlive and is replaced, with the gate closed again.
  if (auto existing = State().manager.lock(); existing && existing->IsAlive()) return existing;
  auto object = Platform::SceneObject::Create(kObjectName);
  auto manager = object->AddComponent<PrivacyViewManager>();
  object->AddComponent<PrivacyNativeBridge>();
  return manager;
}

void PrivacyViewManager::OnCreate() {
  State().manager = std::static_pointer_cast<PrivacyViewManager>(shared_from_this());
  Platform::Engine::MarkPersistent(Object());
  // The one-key login hands the carrier the agreements the player accepted.
  Services::Features::Accounts::OneKeyAuth::AuthorizedPrivacyJson = [] {
    // Looks the manager up at call time instead of capturing this, so the hook never holds a
    // destroyed one. If there is none, the call makes one, whose closed gate gives the empty text.
    return PrivacyViewManager::Instance()->GetAuthorizedPrivacyJson();
  };
}

void PrivacyViewManager::OnDestroy() {
  if (cancellationTokenSource) {
    cancellationTokenSource->Cancel();
    cancellationTokenSource.reset();
  }
}

std::string PrivacyViewManager::PrivacyDirectory() { return State().directory; }
std::string PrivacyViewManager::PrivacyCachePath() { return State().cache_path; }
std::string PrivacyViewManager::GrantStatePath() { return State().grant_path; }
int PrivacyViewManager::RetryTimes() { return State().retry_times; }

// Must run before the path getters mean anything, as they return empty text until then. The starts
// call it first, and the file operations call it themselves when their path is still empty.
void PrivacyViewManager::SetPaths() {
  std::string root = Platform::Application::PersistentDataPath();
  State().directory = root + "/Privacy";
  State().cache_path = root + "/Privacy/cache.txt";
  State().grant_path = root + "/Privacy/grant_state.txt";
}

// A completion source takes one result, so each start needs its own; otherwise a second start
// would hand out a task that already ended.
void PrivacyViewManager::NewResultTask() {
  m_task = std::make_shared<Platform::TaskCompletionSource<PrivacyResult>>();
}

void PrivacyViewManager::ShowSpinner() {
  if (need_loading_) Halvern::LoadingManager::Instance()->Show();
}
void PrivacyViewManager::HideSpinner() {
  if (need_loading_) Halvern::LoadingManager::Instance()->Hide();
}

// The buttons of the consent window also come through here, possibly before any start, when m_task
// is still null; then only the stored result changes.
void PrivacyViewManager::CompleteGrantTask(bool isagree, std::string extra) {
  HideSpinner();
  m_privacyResult = {isagree, std::move(extra)};
  // The first completion after a start delivers; later ones only change the stored result.
  if (m_task) m_task->TrySetResult(m_privacyResult);
}

// Takes the task before any branch can complete it, then returns that same task, already ended.
Platform::Task<PrivacyResult> PrivacyViewManager::InitWithCommonHttpClient() {
  SetPaths();
  NewResultTask();
  auto task = m_task->GetTask();
  // Declared outside the try so that both outlast it. Inside, the missing-rules exception is
  // thrown only to reach the same handler as any other failure to read the configuration.
  bool on = false, pdns = false;
  try {
    auto config = Halvern::SdkConfigManager::gameConfig();
    if (!config || !config->Distro.AdditionalRules)
      throw Platform::NullReferenceException("The distro configuration has no additional rules.");
    on = config->Distro.AdditionalRules->ShowPrivacyPolicy;
    pdns = config->Distro.BuildConfig.usePDns;
  } catch (...) {
    Log::Info("隐私V2 游戏配置解析错误");
    const auto& texts = Utils::Instance();
    Korvane::Common::UI::CommonUIUtils::ShowWindowOneButton(texts.GetLocalTextById(5), texts.GetLocalTextById(8),
                                                             texts.GetLocalTextById(4),
                                                             [] { Platform::Application::Quit(); });
    CompleteGrantTask(false, "游戏配置解析错误");
    // Closes the gate even if an earlier start on this manager had opened it.
    has_ready_ = false;
    return task;
  }
  if (on) {
    // The lookup is stored but not awaited, so the consent result does not wait for it.
    if (pdns) pdnsIP = GetIpByPdns();
    Log::Info(kSwitchOnLog);
    TryFetchData();
  } else {
    Log::Info(kSwitchOffLog);
    // The gate opens here too, although this branch reads no document: readers get past it and
    // return whatever m_privacyJObject already holds. It opens before the completion, so code
    // resumed by the result sees HasReady as true.
    has_ready_ = true;
    CompleteGrantTask(true, "隐私V2 无法在Eidtor下的Android 平台测试，请知悉！默认通过！");
  }
  return task;
}

// This is not a coroutine, so the exception leaves the call itself rather than arriving through
// the returned task.
Platform::Task<PrivacyResult> PrivacyViewManager::Init() {
  SetPaths();
  NewResultTask();
  auto task = m_task->GetTask();
  auto config = Halvern::SdkConfigManager::gameConfig();
  if (!config || !config->Distro.AdditionalRules)
    throw Platform::NullReferenceException("The distro configuration has no additional rules.");
  if (config->Distro.AdditionalRules->ShowPrivacyPolicy) {
    Log::Info(kSwitchOnLog);
    TryFetchData();
  } else {
    Log::Info(kSwitchOffLog);
    has_ready_ = true;
    CompleteGrantTask(true, kSwitchOffLog);
  }
  return task;
}

// Runs from start to end within the call. The codes are reset first so that nothing from an
// earlier attempt remains, and the gate opens before the result is delivered. The result is true
// whatever the read gave, so it does not show that a document exists.
void PrivacyViewManager::TryFetchData() {
  ShowSpinner();
  error_Code = 7;
  apiErrorCode.clear();
  FetchDataSyncAndroid();
  has_ready_ = true;
  CompleteGrantTask(true, "安卓原生");
}

// True means refused: the caller must then return its own empty value. The operation name only
// serves the log.
bool PrivacyViewManager::ReadGateClosed(const char* operation) const {
  if (has_ready_) return false;
  Log::Error(std::string("中台 隐私模块 行为：") + operation + " Reason:还未获取到隐私数据!");
  return true;
}

// Returns a copy, so changes made by the caller do not reach the manager's document.
std::optional<Platform::Json::Document> PrivacyViewManager::GetAssetJObject() {
  if (ReadGateClosed("GetAssetJObject")) return std::nullopt;
  return m_privacyJObject;
}

// Accepted entries are copied whole, with all their fields. With A accepted, B not and C accepted,
// the text is an array of A and C; with none accepted it is "", not "[]", so callers can test for
// emptiness.
std::string PrivacyViewManager::GetAuthorizedPrivacyJson() {
  if (ReadGateClosed("GetAuthorizedPrivacyJson")) return "";
  auto authorized = Platform::Json::Document::array();
  if (m_privacyJObject && m_privacyJObject->is_object()) {
    auto it = m_privacyJObject->find("agreements");
    if (it != m_privacyJObject->end() && it->is_array())
      for (const auto& entry : *it)
        if (entry.is_object() && ReadsTrue(entry, "isAuthorized")) authorized.push_back(entry);
  }
  return authorized.empty() ? "" : Platform::Json::Dump(authorized);
}

void PrivacyViewManager::ShowPopWindow(int, std::function<void()>) {
  if (ReadGateClosed("ShowPopWindow")) return;
  PrivacyNativeBridge::Instance()->ShowAndroidPrivacyWindow();
}

// The page hangs under the manager's persistent object. When the window cannot be made, nothing
// shows and cb is dropped without being run.
void PrivacyViewManager::ShowPrivacyPage(int sortingOrder, std::function<void()> cb) {
  if (ReadGateClosed("ShowPrivacyPage")) return;
  if (auto window = PrivacySumWindow::Instance()) window->Show(Object(), sortingOrder, std::move(cb));
}

// Has no gate check, so the colour can be set before any start.
void PrivacyViewManager::SetHyperLinkColor(const Platform::UI::Color& color) {
  if (auto window = PrivacyPopWindow::Instance()) window->SetHyperLinkColor(color);
}

// The count replaces the earlier one, while callbacks add up across calls; an empty cb leaves the
// list as it was.
void PrivacyViewManager::SetRetryTimes(int times, std::function<void()> cb) {
  State().retry_times = times;
  if (cb) State().on_retry_finish.push_back(std::move(cb));
}

void PrivacyViewManager::SetCommonHttpClient(std::shared_ptr<Agreement::V1::AgreementClient> agreementClient) {
  agreement_client_ = std::move(agreementClient);
}

void PrivacyViewManager::SetWebClient(std::shared_ptr<Platform::WebView::WebViewClient> webViewClient) {
  web_view_ = std::move(webViewClient);
}

// A missing file and a failed read both give nullopt; only the log tells them apart.
std::optional<std::string> PrivacyViewManager::GetCachePrivacy() {
  if (State().cache_path.empty()) SetPaths();
  const std::string& path = State().cache_path;
  if (!Platform::Files::Exists(path)) {
    Log::Info("缓存路径" + path + "未获取到隐私的缓存，可能是第一次安装");
    return std::nullopt;
  }
  try {
    return Platform::Files::ReadAll(path);
  } catch (...) {
    Log::Exception(std::current_exception());
    return std::nullopt;
  }
}

// Mode 0600 lets only the app's own user read and write the file. Nothing is caught here, so a
// failed write that raises reaches the caller.
void PrivacyViewManager::SetCachePrivacy(const std::string& document) {
  if (State().cache_path.empty()) SetPaths();
  Platform::Files::WriteAtomic(State().cache_path, document, 0600);
}

void PrivacyViewManager::WriteGrantState(bool granted) {
  if (State().grant_path.empty()) SetPaths();
  Platform::Files::WriteAtomic(State().grant_path, granted ? "True" : "False", 0600);
}

// False covers a recorded refusal, a missing file, a failed read and text that is not a boolean,
// so it does not prove that the player refused.
bool PrivacyViewManager::GetLocalGrantState() {
  if (State().grant_path.empty()) SetPaths();
  const std::string& path = State().grant_path;
  if (!Platform::Files::Exists(path)) {
    Log::Info("缓存路径" + path + "未获取到隐私的缓存，可能是第一次安装或者清除了数据！");
    return false;
  }
  try {
    return ParseBooleanText(Platform::Files::ReadAll(path)).value_or(false);
  } catch (...) {
    return false;
  }
}

void PrivacyViewManager::OnAgreeBtnClick() {
  WriteGrantState(true);
  CompleteGrantTask(true, "");
}

// The order matters: the refusal is written and the result delivered before the application is
// told to quit.
void PrivacyViewManager::OnRefuseBtnClick() {
  WriteGrantState(false);
  CompleteGrantTask(false, "");
  Platform::Application::Quit();
}

std::string PrivacyViewManager::GetLocalArea() const { return Platform::Application::RegionName(); }

}  // namespace Korvane::Privacy
