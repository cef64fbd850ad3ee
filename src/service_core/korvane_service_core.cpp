/*
 * Builds the core's parts, sets up the in-app web view, chooses the certificate policy and runs
 * the network start-up. The constructor stores the shared configuration, and the cache, the web
 * view and the SDK client are then made from it; the platform clients in turn are made from the
 * SDK client. Start-up fetches the distro settings, comes back to the main thread to edit that
 * same configuration, waits for the agent adaptor and may then replace the distro id. Construction
 * must be complete before start-up, which uses those members without null checks.
 */
#include "service_core/korvane_service_core.h"

#include <algorithm>

#include "agent_hub/agent_hub.h"
#include "agent_hub/config/grant_types.h"
#include "agent_hub/log/log_utils.h"
#include "platform/async/resume_inline.h"
#include "platform/async/thread_pool.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/http/http_status.h"
#include "platform/json/json.h"
#include "platform/json/number_text.h"
#include "service_core/concrete_data_file_agent.h"
#include "service_core/concrete_log.h"
#include "service_core/data_helper.h"
#include "service_core/json_helper.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Core {

using Platform::WebView::GameOrientation;
using Platform::WebView::WebviewSetting;
using WebView = Platform::WebView::WebViewClient;

namespace {

// Stops a null configuration before the constructor reads from it. The reference borrows from the
// caller's pointer, so that pointer, or a copy of it, must outlive its use.
const Halvern::Config::GameConfig& Required(const std::shared_ptr<Halvern::Config::GameConfig>& config) {
  if (!config) throw Platform::ArgumentNullException("A distro build configuration is needed.", "config");
  return *config;
}

// An empty version in the configuration means the application's own: "" with application version
// "1.4" gives "1.4", while "2.0" stays "2.0".
std::string GameVersionOf(const Halvern::Config::GameConfig& config) {
  return config.Version.empty() ? Platform::Application::Version() : config.Version;
}

}  // namespace

KorvaneServiceCore::KorvaneServiceCore(std::string endpoint, std::string language,
                                       std::shared_ptr<Halvern::Config::GameConfig> config)
    : endpoint_(std::move(endpoint)) {
  // The reference is to the configuration object, not to the parameter, so it survives the later
  // move of config into config_.
  const Halvern::Config::GameConfig& game = Required(config);
  // Absent ids go in as empty strings. The distro id given here is the build's own;
  // EnsureInitialized may replace it later.
  context_ = SdkContext::From(game.Distro.Id.value_or(""), language, GameVersionOf(game), game.Id.value_or(""),
                              game.Distro.DeliveryPlatform);
  agent_adaptor_ = std::make_unique<Core::AgentAdaptor>();
  // After this move config is null. The lines below, InitWebView and CertificatePolicy read
  // config_, so none of them may come earlier.
  config_ = std::move(config);
  cache_ = std::make_shared<Libs::SdkCache>(config_->Id.value_or(""));

  // A second core keeps the first core's log agent; the helper logs the refusal.
  Libs::LogHelper::Instance().Init(std::make_shared<Libs::ConcreteLog>(), false);
  Libs::LogHelper::IsShowLog = true;
  Libs::JsonHelper::Instance().Inject(std::make_shared<Libs::ConcreteJson>());
  auto data = std::make_shared<Libs::ConcreteDataFileAgent>();
  // One object fills both of the first two roles.
  Libs::DataHelper::Instance().Init(data, data, false);

  InitWebView();

  client_ = std::make_unique<KorvaneSdkHttpClient>(endpoint_, config_->Distro.BuildConfig.usePDns, CertificatePolicy());
  clients_ = std::make_shared<PlatformClients>(client_->Client());
}

void KorvaneServiceCore::InitWebView() {
  const int width = Platform::Screen::Width();
  const int height = Platform::Screen::Height();
  // The longer side goes first whatever the orientation: a 1080 by 1920 portrait screen is passed
  // as 1920, 1080.
  WebView::SetGameOrientationAndSize(WebView::IsLandscape(Platform::Screen::Orientation())
                                         ? GameOrientation::LandscapeAuto
                                         : GameOrientation::PortraitAuto,
                                     std::max(width, height), std::min(width, height));

  const auto& distro = config_->Distro;
  // Each part brings its own leading space, so a skipped part leaves no gap. With distro "12", no
  // game id and application version "1.4", the text ends in " VexDistroId/12 VexAppVersion/1.4".
  std::string user_agent = " Vexwv/" + std::string(WebView::Version);
  if (distro.AdditionalRules && distro.AdditionalRules->UseComplexPasswordCheck) user_agent += " ComplexPassword";
  // value_or covers both an absent and an empty id, so the dereference is reached only when there
  // is a value.
  if (!distro.Id.value_or("").empty()) user_agent += " VexDistroId/" + *distro.Id;
  if (!config_->Id.value_or("").empty()) user_agent += " VexGameId/" + *config_->Id;
  user_agent += " VexAppVersion/" + Platform::Application::Version();

  // The proxy object lives under the agent hub's object and logs through the kit's switches.
  WebView::SetKit({.proxy_parent = []() -> Platform::SceneObject* { return Halvern::AgentHub::Instance()->Object(); },
                   .module_log = [](const std::string& module,
                                    std::string_view text) { Halvern::LogUtils::ShowLog(module, text); },
                   .set_module_log = [](const std::string& module,
                                        bool on) { Halvern::LogUtils::SetLogEnbale(module, on); }});
  WebviewSetting setting;
  setting.UserAgent = user_agent;
  setting.IsFullScreen = true;
  setting.IsShowToolBar = true;
  setting.OpenPdns = distro.BuildConfig.usePDns;
  setting.IsShowSpinnerWhileLoading = true;
  web_view_ = std::make_shared<WebView>(setting);
  // The handler is a static function and gets the client as an argument, so the subscription holds
  // no pointer to the core.
  web_view_messages_ = web_view_->OnJSMessageReceived.Subscribe(&KorvaneServiceCore::OnJsMessageReceived);
}

// Pages can ask for one thing here. The path must match "close" exactly; other messages are
// dropped without a log line.
void KorvaneServiceCore::OnJsMessageReceived(WebView& client, const WebView::JSMessage& message) {
  if (message.Path != "close") return;
  Platform::Log::Info("received close webview message");
  client.Close();
}

// Tries the member names first, by exact match, then a number from TrustAll to
// ValidateKorvaneHosts, both included. Text that is neither gives nullopt, and the caller picks
// the default.
std::optional<RPC::CertificateValidationPolicy> KorvaneServiceCore::ParseCertificatePolicy(const std::string& text) {
  using Policy = RPC::CertificateValidationPolicy;
  for (Policy policy : {Policy::TrustAll, Policy::Loose, Policy::ValidateKorvaneHosts})
    if (text == RPC::ToString(policy)) return policy;
  auto number = Platform::Json::ParseInteger<int32_t>(text);
  // The bounds are tested before the cast, so a number outside the span never becomes a policy
  // value.
  if (number && *number >= static_cast<int32_t>(Policy::TrustAll) &&
      *number <= static_cast<int32_t>(Policy::ValidateKorvaneHosts))
    return static_cast<Policy>(*number);
  return std::nullopt;
}

// An absent key and a text that names no policy both end at the default, the second without a log
// line.
RPC::CertificateValidationPolicy KorvaneServiceCore::CertificatePolicy() const {
  const auto& params = config_->Distro.BuildConfig.appParams;
  if (auto it = params.find("CAPolicy"); it != params.end()) {
    if (auto policy = ParseCertificatePolicy(it->second)) {
      Platform::Log::Info(std::string("caPolicy:") + RPC::ToString(*policy));
      return *policy;
    }
  }
  return RPC::CertificateValidationPolicy::ValidateKorvaneHosts;
}

// One try surrounds the whole exchange, so a throw from taking the client, sending, parsing or
// decoding is logged and ends in default settings.
Platform::Task<DistroSetting> KorvaneServiceCore::SyncDistroSetting() {
  try {
    // Taking the shared client waits for the transport, which the main thread may not do.
    if (Platform::MainThread::IsCurrent()) co_await Platform::SwitchToThreadPool{};
    // This local lives in the coroutine frame and keeps the HTTP client alive while the request is
    // awaited.
    std::shared_ptr<Platform::Http::HttpClient> http = client_->Client().AsHttpClient();
    Platform::Http::HttpRequest request;
    request.method = "POST";
    request.url = "Distro/Setting";
    request.headers.Set("Content-Type", "text/plain; charset=utf-8");
    Platform::Http::HttpResponse response = co_await Platform::ResumeInline(http->SendAsync(std::move(request)));
    // Just 200 counts as an answer: a 204, for example, is logged as a failure and gives the
    // defaults.
    if (response.status != 200) {
      Platform::Log::Warning("SyncDistroSetting failed: " + Platform::Http::StatusNameOrNumber(response.status));
      co_return DistroSetting{};
    }
    Platform::Log::Info("SyncDistroSetting completed: " + Platform::Http::StatusNameOrNumber(response.status));
    // An empty body or null reads as the defaults.
    if (Platform::Text::Trim(response.body).empty()) co_return DistroSetting{};
    Platform::Json::Document document = Platform::Json::ParseDocument(response.body);
    if (document.is_null()) co_return DistroSetting{};
    co_return Platform::Json::FromDocument<DistroSetting>(document);
  } catch (...) {
    Platform::Log::Warning(Platform::DescribeException(std::current_exception()));
  }
  // Reached only after the catch, since each path through the try returns.
  co_return DistroSetting{};
}

Platform::Task<void> KorvaneServiceCore::EnsureInitialized() {
  DistroSetting setting = co_await Platform::ResumeInline(SyncDistroSetting());
  // The hub and the Android side are the main thread's.
  co_await Platform::SwitchToMainThread{};

  Halvern::Config::DistroInfo& distro = config_->Distro;
  // When new players are allowed nothing is written, so a rule the configuration already disables
  // stays disabled. When refused with the message "Closed", the rule gets Disabled true and
  // "Closed" as its warning.
  if (!setting.AllowNewPlayer) {
    // A password sign-in without a register rule registers nobody already.
    auto password = Halvern::Config::GrantTypesExtension::GetPasswordAuth(distro.GrantTypes);
    if (password && password->AllowRegister) {
      password->AllowRegister->Disabled = true;
      password->AllowRegister->DisabledWarning = setting.NewPlayerDenyMessage;
    }
  }

  // Start-up goes on whether the hub became ready or not.
  co_await Platform::Rx::ToTask(agent_adaptor_->EnsureInitialized());

  // This must follow the wait above, which gives the hub its chance to appear. The wait doesn't
  // guarantee one, hence the null check.
  if (distro.IsBlendDistro()) {
    const auto& hub = agent_adaptor_->AgentHub();
    if (!hub) {
      Platform::Log::Warning("No agent hub: the blended distro keeps its own id.");
      co_return;
    }
    std::string channel = hub->callGetChannelId();
    auto it = distro.SubDistroInfos->find(channel);
    // A channel without an entry keeps the build's id, with no warning.
    if (it == distro.SubDistroInfos->end()) co_return;
    const auto& sub = it->second.Id;
    // An empty id would go out as an empty distro header: the build's own id is the sound one.
    if (!sub || sub->empty()) {
      Platform::Log::Warning("The sub-distro of channel " + channel + " has no id: the distro keeps its own.");
      co_return;
    }
    // The configuration and the context each hold the id, so both change together. Writing
    // distro.Id leaves the sub-distro map alone, so sub still refers to a live entry on the next
    // line.
    distro.Id = *sub;
    context_->SetDistroId(*sub);
  }
}

}  // namespace Korvane::Services::Core
