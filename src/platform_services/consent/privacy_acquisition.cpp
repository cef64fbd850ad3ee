// The consent flow's reads of the agreements document: the Android read, the retrying
// acquisition with its fall-backs, the public-DNS lookup and the connectivity wait.
#include <cctype>

#include "agent_hub/ui/common_ui_utils.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/settings.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/engine/frame_waits.h"
#include "platform/http/plain_http_client.h"
#include "platform/http/uri.h"
#include "platform/json/json.h"
#include "service_core/clients/agreement_client.h"
#include "platform_services/consent/localize_manager.h"
#include "platform_services/consent/privacy_json.h"
#include "platform_services/consent/privacy_view_manager.h"
#include "transport/dns/safe_dns_resolver.h"

namespace Korvane::Privacy {
namespace {

using Platform::Log;
using Common::UI::CommonUIUtils;
using Texts = Common::Utils::LocalizeManager;

// The result of the last Android read, as the retrying acquisition awaits it.
struct FetchState {
  // isOK is true only when the text parsed as a JSON object; the text itself is kept in either
  // case.
  CommonDataResult fetchData;
  // Null until FetchData first runs, and replaced by a new source on each attempt.
  std::shared_ptr<Platform::TaskCompletionSource<CommonDataResult>> fetchTask;
};

FetchState& Fetch() {
  static FetchState* state = new FetchState;
  return *state;
}

// Drops the last result and the pending source together, so neither outlives a reset.
const bool registered = Platform::ProcessState::Register("privacy.fetch", [] { Fetch() = FetchState{}; },
                                                         Platform::ProcessState::kFeatures);

std::string Text(int id) { return Texts::Instance().GetLocalTextById(id); }

void Quit() { Platform::Application::Quit(); }

// The last dot-separated part of an address ("10.0.0.7" gives "7").
std::string LastPart(const std::string& address) {
  // An address without a dot, such as "::1", gives the empty text.
  auto dot = address.rfind('.');
  return dot == std::string::npos ? std::string() : address.substr(dot + 1);
}

}  // namespace

// Reads the document from the Android side, sorts it into empty, valid or malformed, and publishes
// the result. m_privacyJson takes whatever text came back, while m_privacyJObject changes only for
// a valid object, so a failed read leaves the earlier document in place.
void PrivacyViewManager::FetchDataSyncAndroid() {
  (void)registered;
  std::string text = PrivacyNativeBridge::Instance()->GetPrivacyJson();
  m_privacyJson = text;
  Log::Info("获取到安卓的隐私配置:\n" + text);
  if (text.empty()) {
    Log::Info("[中台] 获取到安卓的隐私配置为空,请检查是否没有设置安卓的隐私启动Activity");
    Fetch().fetchData = {false, text};
  } else if (auto document = ParseObject(text)) {
    m_privacyJObject = std::move(document);
    Fetch().fetchData = {true, text};
  } else {
    Log::Info("[中台] 从安卓原生解析隐私数据错误！");
    Fetch().fetchData = {false, text};
  }
  // Without a source nobody is awaiting, and a direct call just updates the stored state.
  if (Fetch().fetchTask) Fetch().fetchTask->TrySetResult(Fetch().fetchData);
}

// The source and its task must exist before the read starts, because the read completes the source
// before it returns. Created afterwards, the new source would never get a result and the await
// would not end.
Platform::Task<CommonDataResult> PrivacyViewManager::FetchData() {
  Fetch().fetchTask = std::make_shared<Platform::TaskCompletionSource<CommonDataResult>>();
  auto task = Fetch().fetchTask->GetTask();
  FetchDataSyncAndroid();
  co_return co_await task;
}

// Repeats the Android read until it succeeds or RetryTimes() attempts are used up, then passes the
// text to the success or the failure path. Cancelling during a wait ends the whole acquisition,
// with neither path taken.
Platform::Task<void> PrivacyViewManager::HandleHasNetWork() {
  // This shared pointer keeps the manager alive while the coroutine is suspended.
  auto self = std::static_pointer_cast<PrivacyViewManager>(shared_from_this());
  self->cancellationTokenSource = std::make_shared<Platform::CancellationTokenSource>();
  auto token = self->cancellationTokenSource->Token();
  CommonDataResult result;
  for (int i = 0; i < RetryTimes(); ++i) {
    result = co_await self->FetchData();
    Log::Info("当前第" + std::to_string(i) + "次尝试拉取数据,结果" + (result.isOK ? "True" : "False"));
    if (result.isOK) break;
    Log::Error("失败,等待3S后重试");
    // Carries the cancellation out of the handler, so the coroutine is left after the try block.
    bool cancelled = false;
    try {
      co_await Platform::WaitUnscaledSecondsAsync(3, token);
    } catch (const Platform::OperationCanceledException&) {
      cancelled = true;
    }
    if (cancelled) {
      Log::Info("FetchPrivacyTask cancelled");
      co_return;
    }
  }
  // Play may have ended during the waits; no spinner, window or dialog is touched then.
  if (!Platform::Application::IsPlaying()) {
    Log::Info("Privacy Application is not playing, return");
    co_return;
  }
  self->HideSpinner();
  // isOK only says that the text is a JSON object; ValidityCheck also asks for a modalConfig.
  if (!result.isOK || !self->ValidityCheck(result.extra)) {
    co_await self->HandleFetchFail();
    co_return;
  }
  self->HandleFetchSuccess(result.extra);
}

// Since ValueText gives "" for null and for an empty string, a modalConfig of either kind counts
// as missing. An empty object is dumped as JSON text and passes.
bool PrivacyViewManager::ValidityCheck(const std::string& document) {
  auto parsed = ParseObject(document);
  if (!parsed) {
    Log::Error("解析隐私数据异常" + document);
    // The failure dialog uses this number twice: as the id of its message text and, when
    // apiErrorCode is empty, as the code printed after it.
    error_Code = 7;
    return false;
  }
  auto it = parsed->find("modalConfig");
  if (it == parsed->end() || ValueText(*it).empty()) {
    Log::Error("拉取到的隐私数据json中，不含有modalConfig字段的数据" + document);
    return false;
  }
  return true;
}

// A new document that asks to be shown overrides an earlier consent; otherwise a stored consent
// completes the flow without a window, and without one the window opens.
void PrivacyViewManager::HandleFetchSuccess(const std::string& document) {
  has_ready_ = true;
  // This test also stores the document in the cache, so it has to run once for each fetched
  // document.
  if (CheckIfPopWindowNet(document)) {
    // Written before the window opens, because its Fill chooses the buttons by GetLocalGrantState:
    // withdrawn consent brings back agree and refuse.
    WriteGrantState(false);
    ShowPopWindow(0, nullptr);
  } else if (GetLocalGrantState()) {
    CompleteGrantTask(true, "");
  } else {
    ShowPopWindow(0, nullptr);
  }
}

// Compares the fetched document with the cached one by id, then replaces the cache. With cached id
// 3, a fetched id 4 and modalVisible "true" the result is true; with id 3 on both sides it is
// false, whatever modalVisible says.
bool PrivacyViewManager::CheckIfPopWindowNet(const std::string& document) {
  auto parsed = ParseObject(document);
  if (parsed) m_privacyJObject = parsed;
  std::optional<Platform::Json::Document> modal;
  // modalConfig may be an object or a string holding JSON; ValueText gives parseable text for
  // both.
  if (parsed && parsed->contains("modalConfig")) modal = ParseObject(ValueText((*parsed)["modalConfig"]));
  // A missing id and a null id both give nullopt, so two documents without an id count as the
  // same. Through ValueText, 12 and "12" are equal too.
  auto id_of = [](const Platform::Json::Document& d) -> std::optional<std::string> {
    auto it = d.find("id");
    if (it == d.end() || it->is_null()) return std::nullopt;
    return ValueText(*it);
  };
  // Stays true when there is no cached document or it cannot be parsed, so the fetched one then
  // counts as new.
  bool shown_again = true;
  if (auto cached = GetCachePrivacy()) {
    if (auto cached_document = ParseObject(*cached)) {
      shown_again = !parsed || id_of(*cached_document) != id_of(*parsed);
    } else {
      Log::Info("隐私 缓存的隐私配置可能出现了问题。进行覆盖");
    }
  }
  // Stored only after the comparison; earlier, the document would be compared with itself.
  SetCachePrivacy(document);
  return shown_again && modal && ReadsTrue(*modal, "modalVisible");
}

// A stored consent is enough to go on without a fresh document; only a user without one sees the
// error dialog.
Platform::Task<void> PrivacyViewManager::HandleFetchFail() {
  if (GetLocalGrantState()) {
    Log::Info("本地存在隐私授权缓存，允许进入游戏");
    CheckClientSwitch();
    co_return;
  }
  co_await FetchFailNoUseCache();
}

// Completes the grant as given whether or not a cached document is found; the cache only supplies
// the document to show later.
void PrivacyViewManager::CheckClientSwitch() {
  if (auto cached = GetCachePrivacy())
    if (auto document = ParseObject(*cached)) m_privacyJObject = std::move(document);
  has_ready_ = true;
  CompleteGrantTask(true, "no fetch data but has agree privacy and client do not need pop state:False");
}

Platform::Task<void> PrivacyViewManager::FetchFailNoUseCache() {
  auto self = std::static_pointer_cast<PrivacyViewManager>(shared_from_this());
  // A code from the API takes precedence over the module's own number.
  std::string code = self->apiErrorCode.empty() ? std::to_string(self->error_Code) : self->apiErrorCode;
  if (self->pdnsIP) {
    // The lookup runs on its own thread; the dialog waits for it here, off the frame loop.
    auto addresses = co_await *self->pdnsIP;
    if (addresses && !addresses->empty()) code += " " + LastPart(addresses->front());
  }
  // The manager may have been destroyed while the lookup was awaited.
  if (!self->IsAlive()) co_return;
  // The dialog can outlast this coroutine; a weak pointer lets the manager go, and the retry
  // button then does nothing.
  std::weak_ptr<PrivacyViewManager> weak = self;
  CommonUIUtils::ShowWindowTwoButton(
      Text(5), Text(self->error_Code) + code, Text(6), Text(4),
      [weak] {
        if (auto manager = weak.lock()) manager->TryFetchData();
      },
      Quit);
}

// Any cached text opens the window, even one that does not parse, in which case the document
// already held is shown. With no cache the grant completes as refused, beside a dialog that can
// only quit.
void PrivacyViewManager::FetchFailUseCache() {
  if (auto cached = GetCachePrivacy()) {
    if (auto document = ParseObject(*cached)) m_privacyJObject = std::move(document);
    ShowPopWindow(0, nullptr);
    return;
  }
  CommonUIUtils::ShowWindowOneButton(Text(3), Text(1), Text(4), Quit);
  CompleteGrantTask(false, "network error");
}

// Without a stored consent the grant is not completed here: retry starts the fetch over and the
// other button quits.
Platform::Task<void> PrivacyViewManager::HandleNoNetWork() {
  if (GetLocalGrantState()) {
    CheckClientSwitch();
    co_return;
  }
  std::weak_ptr<PrivacyViewManager> weak = std::static_pointer_cast<PrivacyViewManager>(shared_from_this());
  CommonUIUtils::ShowWindowTwoButton(
      Text(5), Text(1), Text(6), Text(4),
      [weak] {
        if (auto manager = weak.lock()) manager->TryFetchData();
      },
      Quit);
}

// The checks throw inside the try, so a missing client, a bad address and a failed lookup are all
// logged and end as nullopt. The error dialog then simply appears without the address part.
Platform::Task<std::optional<std::vector<std::string>>> PrivacyViewManager::GetIpByPdns() {
  try {
    if (!agreement_client_) throw Platform::NullReferenceException("There is no agreement client.");
    auto uri = Platform::Http::ParseAbsoluteUri(agreement_client_->HttpClient()->BaseAddress());
    if (!uri) throw Platform::FormatException("The agreement client has no base address.");
    auto addresses = co_await RPC::SafeDNSResolver::Resolve(uri->host);
    if (!addresses || addresses->empty()) co_return std::nullopt;
    co_return addresses;
  } catch (...) {
    Log::Exception(std::current_exception());
  }
  co_return std::nullopt;
}

namespace {

// One probe of the connectivity-check address (10 s), yielding frames while it runs.
Platform::Task<bool> CheckInternetConnection() {
  Platform::Settings::Define(PrivacyViewManager::kProbeUrlSetting, "https://connectivity.korvane.invalid/generate_204");
  try {
    auto request = Platform::Http::PlainHttpClient::Send(
        {.method = "GET", .url = Platform::Settings::Get(PrivacyViewManager::kProbeUrlSetting),
         .timeout = std::chrono::seconds(10)});
    // Polls once a frame rather than awaiting the request, so a failure can be read from its state
    // below.
    while (!request.IsCompleted()) {
      Log::Info("Task Yield");
      co_await Platform::NextFrameAsync();
      Log::Info("Task Yield2");
    }
    // Has to come before Result() is used, as a completed request may also have failed or been
    // cancelled.
    if (request.IsFaulted() || request.IsCanceled()) {
      Log::Error("Network error: " + Platform::DescribeException(request.Exception()));
      co_return false;
    }
    if (!request.Result().IsSuccessStatusCode()) {
      Log::Error("Network error: HTTP " + std::to_string(request.Result().status));
      co_return false;
    }
    co_return true;
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception while checking internet connection: ") + e.what());
  }
  co_return false;
}

bool AnyReachability() {
  return Platform::Application::InternetReachability() != Platform::NetworkReachability::NotReachable;
}

}  // namespace

// Waits for a connection in half-second steps, up to 10 s with focus or 30 s in total: 20 rounds
// if focused throughout, 60 if never. Only the pauses are counted, not the probes, so the real
// time can be longer.
Platform::Task<bool> PrivacyViewManager::NetworkCheck() {
  auto self = std::static_pointer_cast<PrivacyViewManager>(shared_from_this());
  double focused = 0, total = 0;
  while (focused < 10 && total < 30) {
    co_await Platform::WaitUnscaledSecondsAsync(0.5);
    if (self->has_focus_) focused += 0.5;
    total += 0.5;
    bool reachable = co_await CheckInternetConnection();
    Log::Info(std::string("Internet Reachable: ") + (reachable ? "True" : "False"));
    // Either sign is enough: a probe that fails while the engine reports a network still ends the
    // wait with true.
    if (reachable || AnyReachability()) co_return true;
  }
  co_return AnyReachability();
}

}  // namespace Korvane::Privacy
