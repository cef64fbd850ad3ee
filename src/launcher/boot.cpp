// The boot routine, the services' start, the privacy gate and the version check.
#include "agent_hub/config/sdk_config_manager.h"
#include "launcher/get_asset_bundle_new.h"
#include "platform/assets/asset_system.h"
#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/ui/tween.h"
#include "platform_services/consent/privacy_view_manager.h"
#include "service_core/errors/api_exception.h"

namespace Korvane::Launcher {
namespace {

using Platform::Log;
using Services::Core::Errors::ApiException;
using Services::Core::Errors::ErrorResponse;

// Allocated once and never destroyed, so it stays usable during static destruction. An empty
// function is a valid value and makes OnCreate fall back to MakeFacadeServices.
LauncherServicesFactory& Factory() {
  static auto* factory = new LauncherServicesFactory();
  return *factory;
}

// The reset hook empties the factory, so one set earlier does not carry over into the next run in
// the same process.
const bool registered = Platform::ProcessState::Register("launcher.services_factory", [] { Factory() = nullptr; },
                                                         Platform::ProcessState::kFeatures);

Platform::Task<void> Pause(double seconds) { return Platform::WaitUnscaledSecondsAsync(seconds); }

// Parser texts go into the end line only up to a line's length; the offset a JSON error ends
// with stays.
std::string Short(std::string_view text) {
  // The tail is kept apart only when it is at most 32 bytes long, so an " at byte " in the middle
  // of a long text is treated as ordinary text. A 5000-letter message ending in " at byte 32"
  // becomes its first 160 letters, "..." and " at byte 32".
  constexpr size_t kLongest = 160;
  const size_t at = text.rfind(" at byte ");
  const std::string_view tail = at != std::string_view::npos && text.size() - at <= 32 ? text.substr(at) : "";
  const std::string_view head = text.substr(0, text.size() - tail.size());
  const std::string_view kept = Platform::Text::Utf16Prefix(head, kLongest);
  return std::string(kept) + (kept.size() < head.size() ? "..." : "") + std::string(tail);
}

// Without a line break find gives npos, and substr then takes the whole text.
std::string FirstLine(std::string_view text) { return std::string(text.substr(0, text.find('\n'))); }

// The version request's own failure, for the boot's end line: the status, the time limit or
// the JSON error (kind and offset), never the reply's body.
std::string VersionFailure(const ApiException<ErrorResponse>& e) {
  // The JSON cause is tested first because it comes with a good status such as 200, which would
  // otherwise read as an ordinary HTTP answer. A negative status means that no usable reply
  // arrived, so the inner exception is described instead.
  const std::string status = std::to_string(e.StatusCode());
  const std::exception* inner = Platform::UnwrapException(e.InnerException());
  if (auto* json = dynamic_cast<const Platform::JsonException*>(inner))
    return "the version reply (HTTP " + status + ") does not read: " +
           Short(std::string(json->TypeName()) + ": " + json->what());
  if (e.StatusCode() < 0) {
    auto* ours = dynamic_cast<const Platform::Exception*>(inner);
    // An inner exception from outside the platform has no TypeName, so its own text has to do;
    // with no inner exception, the first line of the outer one is used.
    if (!ours) return "the version request failed: " + Short(inner ? inner->what() : FirstLine(e.what()));
    // The client's own time limit cancels with a time-out inside; a call's limit is the time-out.
    const auto* cause = Platform::UnwrapException(ours->InnerException());
    // Either shape counts as late: a time-out itself, or a cancellation with a time-out inside. A
    // cancellation without one is reported as a plain failure.
    const bool late = dynamic_cast<const Platform::TimeoutException*>(ours) ||
                      (dynamic_cast<const Platform::TaskCanceledException*>(ours) &&
                       dynamic_cast<const Platform::TimeoutException*>(cause));
    return std::string(late ? "the version request ran out of time: " : "the version request failed: ") +
           Short(std::string(ours->TypeName()) + ": " + ours->what());
  }
  std::string text = "the version check answered HTTP " + status + " (" + Short(FirstLine(e.what())) + ")";
  // The backend's own error number is added for these two statuses; a 500 ends after its bracketed
  // text.
  if (e.StatusCode() == 400 || e.StatusCode() == 401) text += ", error " + std::to_string(e.Result().Error);
  return text;
}

}  // namespace

// Call this before the launcher is created, since OnCreate reads the factory once. An empty
// factory selects the facade services.
void GetAssetBundleNew::SetServicesFactory(LauncherServicesFactory factory) {
  (void)registered;
  Factory() = std::move(factory);
}

// The coroutines below hold this pointer so that the launcher outlives their suspensions. It needs
// an object already owned by a shared_ptr, so it cannot be used in the constructor.
std::shared_ptr<GetAssetBundleNew> GetAssetBundleNew::Self() {
  return std::static_pointer_cast<GetAssetBundleNew>(shared_from_this());
}

void GetAssetBundleNew::OnCreate() {
  try {
    // If this throws, _sdk is not assigned and the error is only logged here; InitSDK later finds
    // it null and throws, which is how the boot status learns of it.
    _sdk = Factory() ? Factory()() : MakeFacadeServices();
  } catch (...) {
    Log::Exception(std::current_exception(), "The launcher has no services");
  }
}

void GetAssetBundleNew::OnStart() {
  // Replaces the whole status, not just the step: a prompt left from an earlier launch would make
  // a failure here look as if the player had been told.
  BootStatus::Update([](BootStatus& s) { s = BootStatus{.step = "starting"}; });
  Platform::Forget(Boot(), "launcher boot");
}

void GetAssetBundleNew::Step(std::string step) {
  BootStatus::Update([&](BootStatus& s) { s.step = std::move(step); });
}

// Leaves step and prompt as they are, so a stall may still have a prompt on screen.
void GetAssetBundleNew::Stall(std::string reason) {
  BootStatus::Update([&](BootStatus& s) {
    s.state = BootState::Stalled;
    s.reason = std::move(reason);
  });
}

// Rethrows to sort the error by type, so derived types match too. An ApiException counts whatever
// its status, which takes in an HTTP 500 or a maintenance refusal as well as a lost connection.
// The pointer must hold an exception, as rethrowing a null one is undefined.
bool GetAssetBundleNew::IsNetworkFailure(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const ApiException<ErrorResponse>&) {
    return true;
  } catch (const Platform::HttpRequestException&) {
    return true;
  } catch (const Platform::TaskCanceledException&) {
    return true;
  } catch (const Platform::WebException&) {
    return true;
  } catch (const Platform::TimeoutException&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::string GetAssetBundleNew::MessageOf(const std::exception_ptr& error) { return Platform::ExceptionMessage(error); }

Platform::Task<void> GetAssetBundleNew::Boot() {
  // Also keeps the object alive for the calls made through this after a co_await.
  auto self = Self();
  try {
    co_await self->ShowLogoAndReset();

    Step("services");
    co_await self->InitSDK();

    // InitSDK has stored the agreement's result by now. Either that result or the ready flag opens
    // the gate; it is polled every 0.2 s without a time limit, so a refusal holds the boot here in
    // state Running.
    Step("privacy gate");
    while (!Privacy::PrivacyViewManager::Instance()->HasReady() && !self->privacy_result_.isOK) co_await Pause(0.2);

    Step("version check");
    self->RestartTip("检查游戏版本");
    bool stop = co_await self->CheckGameVersion();
    // NeedReDownloadAPK has already shown its prompt, so ending here is a normal return and not an
    // error.
    if (stop) {
      BootStatus::Update([](BootStatus& s) {
        s.state = BootState::StoppedAtPrompt;
        s.reason = "the app needs an update from the store";
      });
      co_return;
    }

    Step("resource system");
    self->RestartTip("加载资源系统");
    self->SetProgressText(false);
    if (!Platform::Assets::AssetSystem::Initialized()) Platform::Assets::AssetSystem::Initialize();
    // finishedPackageNums was set to 0 by ShowLogoAndReset, so this starts the first package; with
    // no package names, at throws and the handler below reports it.
    self->UpdatePackage(self->packageNames.at(static_cast<size_t>(self->finishedPackageNums)));
  } catch (...) {
    // The boot adds no prompt of its own; one shown on the way (TimeOut) says what happened.
    auto error = std::current_exception();
    bool prompted = BootStatus::Current().prompt.has_value();
    // A failed version request leaves an empty map, whose missing keys are only its echo.
    std::string why = self->version_failure_.empty() ? Platform::DescribeException(error) : self->version_failure_;
    // The step still names the place of the failure, which gives lines such as "version check
    // failed: FormatException: odd".
    BootStatus::Update([&](BootStatus& s) {
      s.state = prompted ? BootState::StoppedAtPrompt : BootState::Stalled;
      s.reason = s.step + " failed: " + why;
    });
    throw;
  }
}

// For the distro with a partner logo this takes 0.1 + 0.3 + 1.0 + 0.3 + 0.1 = 1.8 s, for others
// 0.1 s. The fades are awaited, so the services do not start until the logo is gone.
Platform::Task<void> GetAssetBundleNew::ShowLogoAndReset() {
  auto self = Self();
  co_await Pause(0.1);
  auto config = Halvern::SdkConfigManager::gameConfig();
  if (config && config->Distro.Name && *config->Distro.Name == "M4399" && self->_4399Logo) {
    Step("partner logo");
    auto shown = Platform::UI::Tweens::Fade(*self->_4399Logo, 1, 0.3).AsTask();
    co_await shown;
    co_await Pause(1.0);
    auto hidden = Platform::UI::Tweens::Fade(*self->_4399Logo, 0, 0.3).AsTask();
    co_await hidden;
    co_await Pause(0.1);
  }
  if (self->mask) {
    self->mask->SetColor({0, 0, 0, 0});
    self->mask->Object()->SetActive(false);
  }
  self->finishedPackageNums = 0;
  // The panel is held weakly and may be gone; then there is nothing to hide.
  if (auto panel = self->prompt.lock()) panel->SetActive(false);
  self->SetUpdateTipText(true);
  self->SetProgressText(false);
  self->RestartTip("初始化中");
}

// Bootstrap comes before the integrations, and the account, agreement and real-name ones before
// AgreementSetup, whose result the privacy gate reads. The Has checks keep an integration the
// facade already holds from being added twice.
Platform::Task<void> GetAssetBundleNew::InitSDK() {
  auto self = Self();
  auto sdk = self->_sdk;
  if (!sdk) throw Platform::InvalidOperationException("The launcher has no services to start.");
  co_await sdk->Bootstrap();
  sdk->EmberwakeIntegration();
  // HasAccounts answers for all three additions, so a facade with accounts gets neither of the
  // other two here.
  if (!sdk->HasAccounts()) {
    sdk->AddAccountsIntegration();
    sdk->AddAgreementIntegration();
    sdk->AddRealNameIntegration();
  }
  self->privacy_result_ = co_await sdk->AgreementSetup();
  if (!sdk->HasMail()) sdk->AddMailIntegration();
  if (!sdk->HasPayment()) sdk->AddPaymentIntegration(false);
  sdk->AddMessagingIntegration();
}

Platform::Task<std::optional<std::map<std::string, std::string>>> GetAssetBundleNew::GetNetPathFromServer() {
  auto self = Self();
  std::optional<ErrorResponse> refused;
  std::string failure;
  try {
    auto sdk = self->_sdk;
    // Made outside the co_await: this compiler destroys a lambda converted to a parameter inside
    // a co_await expression twice.
    auto request = self->ExecuteWithRetryAsync<AppVersionReply>([sdk] { return sdk->CheckAppVersionAsync(); }, 3, 200);
    // The arguments 3 and 200 mean three retries after the first call, with pauses of 400, 800 and
    // 1600 ms.
    AppVersionReply reply = co_await request;
    Log::Info("configs: " + reply.Json);
    co_return reply.NetPath;
  } catch (const ApiException<ErrorResponse>& e) {
    refused = e.Result();
    failure = VersionFailure(e);
  } catch (const std::exception& e) {
    Log::Error(std::string("GetNetPathFromServer Failed: ") + e.what());
    throw;
  }
  // Reached only after an ApiException: success has returned and other errors have been rethrown,
  // so refused holds a value.
  Log::Info("ServerDown: " + refused->Msg.value_or(""));
  std::optional<std::map<std::string, std::string>> map;
  if (refused->Error == 101006 || refused->Error == 10016) {
    self->ShowPrompt(PromptType::ServerDown);
    if (refused->Errordetails) {
      map.emplace();
      for (const auto& [key, value] : *refused->Errordetails) map->emplace(key, value.value_or(""));
    }
  } else {
    // Boot prefers this text to the exception it catches, which for an HTTP 500 would only speak
    // of a missing key.
    self->version_failure_ = std::move(failure);
    map.emplace();
  }
  co_return map;
}

// Never returns. Callers rely on that, as they use the map or iterator right after the check that
// leads here.
void GetAssetBundleNew::RefuseVersionReply(std::string what) {
  // A prompt on screen (maintenance, time-out) tells the player more than this one would.
  if (!BootStatus::Current().prompt) ShowPrompt(PromptType::UpdatePackageError);
  throw Platform::FormatException(std::move(what));
}

Platform::Task<bool> GetAssetBundleNew::CheckGameVersion() {
  auto self = Self();
  // A failure kept from an earlier check would otherwise be named as the cause of this one.
  self->version_failure_.clear();
  try {
    auto map = co_await self->GetNetPathFromServer();
    if (!map) self->RefuseVersionReply("The version reply has no version map.");
    self->InfoFromServer = std::move(*map);
    auto path = self->InfoFromServer.find("AndroidBundlePath");
    if (path == self->InfoFromServer.end()) self->RefuseVersionReply("The version map has no \"AndroidBundlePath\".");
    self->netPath = path->second;
    Log::Info("netPath: " + self->netPath);
    auto version = self->InfoFromServer.find("appVersion");
    if (version == self->InfoFromServer.end()) self->RefuseVersionReply("The version map has no \"appVersion\".");
    co_return self->NeedReDownloadAPK(version->second);
  } catch (...) {
    Log::Error("CheckGameVersion Failed");
    // A failure no prompt answered (a reply that does not decode, anything not the network's)
    // still leaves the player a button: the version information could not be had.
    if (!BootStatus::Current().prompt) self->ShowPrompt(PromptType::UpdatePackageError);
    throw;
  }
}

// Compares text, not order: a server version lower than the app's also asks for an update. With
// apkVersion "0.5.0", "0.5.12" gives the prefix "0.5" and passes, while "0.6.0" gives "0.6" and
// shows the prompt.
bool GetAssetBundleNew::NeedReDownloadAPK(const std::string& serverVersion) {
  auto parts = Platform::Text::Split(serverVersion, ".");
  if (parts.size() < 2 || parts[0].empty() || parts[1].empty())
    RefuseVersionReply("The server's app version \"" + serverVersion + "\" has no first and second part.");
  std::string prefix = parts[0] + "." + parts[1];
  if (apkVersion.starts_with(prefix)) return false;
  ShowPrompt(PromptType::NeedUpdateAPK);
  return true;
}

}  // namespace Korvane::Launcher
