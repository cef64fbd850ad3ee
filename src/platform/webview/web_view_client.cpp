#include "platform/webview/web_view_client.h"

#include <mutex>

#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/settings.h"
#include "platform/base/text.h"
#include "platform/crypto/base64.h"
#include "platform/crypto/cipher.h"
#include "platform/engine/engine.h"
#include "platform/http/uri.h"
#include "platform/webview/devtools_browser.h"
#include "platform/webview/web_view_client_proxy.h"

namespace Platform::WebView {
namespace {

struct GameScreen {
  std::mutex mu;
  GameOrientation orientation = GameOrientation::Portrait;
  int width = 0;
  int height = 0;
};

GameScreen& Recorded() {
  static GameScreen* screen = new GameScreen();
  return *screen;
}

WebViewKit& Kit() {
  static WebViewKit* kit = new WebViewKit();
  return *kit;
}

const bool registered = [] {
  // The pages' server encrypts with the same key.
  Settings::Define(WebViewClient::kPromoteDataKeySetting, "Qm7tRaXe2pKw9sBd");
  ProcessState::Register(
      "webview.client",
      [] {
        auto& screen = Recorded();
        {
          std::lock_guard lock(screen.mu);
          screen.orientation = GameOrientation::Portrait;
          screen.width = 0;
          screen.height = 0;
        }
        Kit() = WebViewKit{};
      },
      ProcessState::kPlatform);
  return true;
}();

void LogSubscriberError(const std::exception_ptr& error) {
  Log::Exception(error, std::string(WebViewClient::TAG) + " subscriber failed");
}

std::string Decimal(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

std::string RectText(const Rect& r) {
  return "(x:" + Decimal(r.x) + ", y:" + Decimal(r.y) + ", width:" + Decimal(r.width) + ", height:" +
         Decimal(r.height) + ")";
}

// A token inside a single-quoted script string: every character a session token is not made
// of becomes an escape, so the text cannot end the string or the statement.
std::string EscapeForScript(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '.' || c == '_' || c == '~' || c == '+' || c == '/' || c == '=' || c == ':';
    if (plain) {
      out += static_cast<char>(c);
    } else if (c >= 0x80) {
      // Line and paragraph separators end a script line.
      if (c == 0xE2 && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0x80 &&
          (static_cast<unsigned char>(text[i + 2]) == 0xA8 || static_cast<unsigned char>(text[i + 2]) == 0xA9)) {
        out += static_cast<unsigned char>(text[i + 2]) == 0xA8 ? "\\u2028" : "\\u2029";
        i += 2;
      } else {
        out += static_cast<char>(c);
      }
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    }
  }
  return out;
}

size_t DigitsAt(std::string_view text, size_t at) {
  size_t end = at;
  while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
  return end - at;
}

// The version after the first "Chrome/" that is followed by groups runs of digits joined by
// dots, as a search for the pattern finds it; empty when there is none.
std::string_view ChromeVersion(std::string_view userAgent, int groups) {
  constexpr std::string_view kToken = "Chrome/";
  for (size_t at = userAgent.find(kToken); at != std::string_view::npos; at = userAgent.find(kToken, at + 1)) {
    const size_t start = at + kToken.size();
    size_t end = start;
    int group = 0;
    for (; group < groups; ++group) {
      if (group > 0) {
        if (end >= userAgent.size() || userAgent[end] != '.') break;
        ++end;
      }
      const size_t digits = DigitsAt(userAgent, end);
      if (digits == 0) break;
      end += digits;
    }
    if (group == groups) return userAgent.substr(start, end - start);
  }
  return {};
}

}  // namespace

const char* ToString(GameOrientation orientation) noexcept {
  switch (orientation) {
    case GameOrientation::Portrait: return "Portrait";
    case GameOrientation::PortraitAuto: return "PortraitAuto";
    case GameOrientation::LandscapeLeft: return "LandscapeLeft";
    case GameOrientation::LandscapeAuto: return "LandscapeAuto";
  }
  return "";
}

const char* ToString(WebviewOrientation orientation) noexcept {
  switch (orientation) {
    case WebviewOrientation::None: return "None";
    case WebviewOrientation::Portrait: return "Portrait";
    case WebviewOrientation::LandscapeLeft: return "LandscapeLeft";
  }
  return "";
}

const char* ToString(ScreenOrientation orientation) noexcept {
  switch (orientation) {
    case ScreenOrientation::Unknown: return "Unknown";
    case ScreenOrientation::Portrait: return "Portrait";
    case ScreenOrientation::PortraitUpsideDown: return "PortraitUpsideDown";
    case ScreenOrientation::LandscapeLeft: return "LandscapeLeft";
    case ScreenOrientation::LandscapeRight: return "LandscapeRight";
    case ScreenOrientation::AutoRotation: return "AutoRotation";
  }
  return "";
}

// ---- ShouldCloseEvent ----

WebViewClient::ShouldCloseEvent::Token WebViewClient::ShouldCloseEvent::Add(ShouldCloseDelegate handler) {
  if (!handler) return 0;
  handlers_.emplace_back(++next_, std::make_shared<ShouldCloseDelegate>(std::move(handler)));
  return next_;
}

bool WebViewClient::ShouldCloseEvent::Remove(Token token) {
  return std::erase_if(handlers_, [token](const auto& entry) { return entry.first == token; }) > 0;
}

bool WebViewClient::ShouldCloseEvent::Invoke(WebViewClient& client) const {
  bool answer = true;
  const auto handlers = handlers_;
  for (const auto& [token, handler] : handlers) {
    try {
      answer = (*handler)(client);
    } catch (...) {
      LogSubscriberError(std::current_exception());
    }
  }
  return answer;
}

// ---- the wrapper ----

WebViewClient::WebViewClient(WebView::WebviewSetting setting)
    : setting_(std::move(setting)), self_(std::make_shared<WebViewClient*>(this)) {
  (void)registered;
  MainThread::Require("WebViewClient");
  SceneObject* parent = Kit().proxy_parent ? Kit().proxy_parent() : nullptr;
  go_ = SceneObject::Create(kProxyObjectName, parent);
  if (!parent) Engine::MarkPersistent(go_.get());
  go_->AddComponent<Proxy>();
  GetOrCreateWebView();
}

WebViewClient::~WebViewClient() {
  *self_ = nullptr;
  component_events_.clear();
  _screenDisposable.Reset();
  if (go_ && go_->IsAlive() && MainThread::IsCurrent()) Engine::Destroy(go_.get());
}

void WebViewClient::SetKit(WebViewKit kit) {
  MainThread::RequireUnlessUnset("WebViewClient.SetKit");
  Kit() = std::move(kit);
}

void WebViewClient::ModuleLog(std::string_view text) {
  const std::string module(TAG);
  if (Kit().module_log) return Kit().module_log(module, text);
  Log::Info(std::string(kKitLogPrefix) + module + " " + std::string(text));
}

void WebViewClient::SetGameOrientationAndSize(GameOrientation gameOrientation, int width, int height) {
  std::string name = ToString(gameOrientation);
  if (name.empty()) name = std::to_string(static_cast<int32_t>(gameOrientation));
  ModuleLog(Text::FormatIndexed("Set SetGameOrientationAndSize {0} width:{1} height:{2}",
                                {name, std::to_string(width), std::to_string(height)}));
  auto& screen = Recorded();
  std::lock_guard lock(screen.mu);
  screen.orientation = gameOrientation;
  screen.width = width;
  screen.height = height;
}

GameOrientation WebViewClient::GAME_ORIENTATION() {
  auto& screen = Recorded();
  std::lock_guard lock(screen.mu);
  return screen.orientation;
}

int WebViewClient::GAMEWIDTH() {
  auto& screen = Recorded();
  std::lock_guard lock(screen.mu);
  return screen.width;
}

int WebViewClient::GAMEHEIGHT() {
  auto& screen = Recorded();
  std::lock_guard lock(screen.mu);
  return screen.height;
}

bool WebViewClient::IsLandscape(ScreenOrientation orientation) {
  switch (orientation) {
    case ScreenOrientation::LandscapeLeft:
    case ScreenOrientation::LandscapeRight:
      return true;
    case ScreenOrientation::AutoRotation:
      return Screen::Width() > Screen::Height();
    default:
      return false;
  }
}

bool WebViewClient::IsTheSameOrientatio(ScreenOrientation orientation, GameOrientation gameOrientation) {
  const bool game_landscape =
      gameOrientation == GameOrientation::LandscapeLeft || gameOrientation == GameOrientation::LandscapeAuto;
  return IsLandscape(orientation) == game_landscape;
}

std::string WebViewClient::PromoteDataKey() { return Settings::Get(kPromoteDataKeySetting); }

std::string WebViewClient::CurrentUrl() const { return ViewComponent ? ViewComponent->CurrentUrl() : std::string(); }

std::shared_ptr<WebViewComponent> WebViewClient::GetOrCreateWebView() {
  if (ViewComponent) return ViewComponent;
  std::unique_lock lock(cacheLock);
  if (!ViewComponent) {
    ModuleLog("Webview is null, start to create Webview");
    BeforeWebviewCreateSetting();
    ViewComponent = WebViewComponent::AddTo(*go_);
    AfterWebviewCreateSetting();
  }
  return ViewComponent;
}

void WebViewClient::BeforeWebviewCreateSetting() {
  auto& switches = WebViewComponent::Switches();
  if (setting_.IsFullScreen) switches.full_screen_creation = true;
  switches.allow_inline_play = false;
  if (setting_.IsAllowInlinePlay) switches.allow_inline_play = true;
  switches.allow_auto_play = setting_.IsAutoPlay;
  ModuleLog(std::string("SetAllowAutoPlay:") + (setting_.IsAutoPlay ? "True" : "False"));
  switches.public_dns = setting_.OpenPdns;
}

void WebViewClient::AfterWebviewCreateSetting() {
  WebViewComponent::Switches().full_screen_creation = false;
  auto& view = *ViewComponent;
  view.HideEmbeddedToolbar();
  if (setting_.IsShowToolBar) {
    if (setting_.IsFullScreen) {
      view.ShowEmbeddedToolbar();
      ModuleLog("EmbeddedToolbar Show");
    } else {
      Log::Error("Error,ToolBar Only Show in FullScreen Mode");
    }
  }
  if (setting_.IsFullScreen) {
    ModuleLog("IsFullScreen true");
  } else if (!setting_.ReferenceRectTransform.expired()) {
    view.SetReferenceRectTransform(setting_.ReferenceRectTransform);
    ModuleLog("Set RectTransform To Webview");
  } else {
    const Rect& frame = setting_.Frame;
    if (frame.x == 0 && frame.y == 0 && frame.width == 0 && frame.height == 0)
      Log::Error(
          "Webview is not fullscreen mode ,but also not set ReferenceRectTransform and Frame,This will make the "
          "Webview invisible");
    view.SetFrame(frame);
    ModuleLog("Set Frame To Webview,Frame:" + RectText(frame));
  }
  view.SetUseWideViewPort(setting_.IsUseWideViewPort);
  view.SetShowSpinnerWhileLoading(setting_.IsShowSpinnerWhileLoading);
  view.SetBackgroundColor(setting_.BackGroundColor);
  view.SetUserAgent(view.GetUserAgent() + setting_.UserAgent.value_or(""));
  view.SetCalloutEnabled(setting_.IsCalloutEnabled);
}

void WebViewClient::Load(const std::string& url) {
  if (url.empty()) {
    Log::Error("The url you want open with webview IsNullOrEmpty");
    return;
  }
  GetOrCreateWebView();
  RegistEvents();
  ViewComponent->Load(url);
}

void WebViewClient::LoadHTMLString(const std::string& htmlString, const std::string& baseUrl, bool) {
  if (htmlString.empty()) {
    Log::Error("The htmlString you want open with webview IsNullOrEmpty");
    return;
  }
  GetOrCreateWebView();
  RegistEvents();
  ViewComponent->LoadHTMLString(htmlString, baseUrl);
}

bool WebViewClient::ShowOrCreateWebview(const std::string& url, std::optional<OverrideWebviewSetting> overrides) {
  MainThread::Require("WebViewClient.ShowOrCreateWebview");
  if (isShowing) {
    Log::Warning("Webview Is Already Open");
    return false;
  }
  if (url.empty()) {
    Log::Error("The url you want open with webview IsNullOrEmpty");
    return false;
  }
  isShowing = true;
  GetOrCreateWebView();
  AttachSettingOverride(overrides);
  RegistEvents();
  ViewComponent->Load(url);
  currentOrientation = Screen::Orientation();
  StartOrientationPoll();
  ViewComponent->Show(overrides ? overrides->IsFade : setting_.IsFade, TransitionEdge::None, 0.4f);
  return true;
}

void WebViewClient::Show(std::optional<OverrideWebviewSetting> overrides) {
  if (!ViewComponent) return;
  const bool fade = overrides ? overrides->IsFade : setting_.IsFade;
  if (isShowing) {
    ViewComponent->Show(fade, TransitionEdge::None, 0.4f);
    Log::Warning("Webview Is Already Open");
    return;
  }
  isShowing = true;
  AttachSettingOverride(overrides);
  currentOrientation = Screen::Orientation();
  StartOrientationPoll();
  ViewComponent->Show(fade, TransitionEdge::None, 0.4f);
}

bool WebViewClient::Hide() {
  if (!ViewComponent) return false;
  ViewComponent->HideEmbeddedToolbar();
  return ViewComponent->Hide(false, TransitionEdge::None, 0.4f);
}

void WebViewClient::Close() {
  if (!ViewComponent) {
    ModuleLog("Call Close API ,But Has Auto Release By ");
    return;
  }
  ReleaseWebview();
}

void WebViewClient::UpdateFrame() {
  if (!ViewComponent) {
    Log::Warning("Webview is null");
    return;
  }
  ViewComponent->UpdateFrame();
}

void WebViewClient::SetPauseUpdateFrame(bool isPause) {
  if (ViewComponent) ViewComponent->SetPauseUpdateFrame(isPause);
}

void WebViewClient::RegistEvents() {
  auto& view = *ViewComponent;
  std::weak_ptr<WebViewClient*> weak = self_;
  auto self = [weak]() -> WebViewClient* {
    auto held = weak.lock();
    return held ? *held : nullptr;
  };
  component_events_.clear();
  component_events_.push_back(view.OnMessageReceived.Subscribe([self](const PageMessage& message) {
    if (auto* client = self()) client->HandleMessage(message);
  }));
  component_events_.push_back(view.OnPageFinished.Subscribe([self](int status, const std::string& url) {
    if (auto* client = self()) client->OnPageLoadFinish.RaiseGuarded(LogSubscriberError, *client, status, url);
  }));
  component_events_.push_back(
      view.OnLoadingErrorReceived.Subscribe([self](int code, const std::string& text, const std::string& payload) {
        auto* client = self();
        if (!client) return;
        ModuleLog("Webview OnLoadingErrorReceived webview:" + std::string(kProxyObjectName) +
                  " errorCode:" + std::to_string(code) + " errorMessage:" + text + " payload:" + payload);
        client->OnPageLoadError.RaiseGuarded(LogSubscriberError, *client, code, text);
      }));
  view.SetShouldClose([self] {
    auto* client = self();
    return client ? client->HandleShouldClose() : true;
  });
}

void WebViewClient::UnRegistEvents() {
  component_events_.clear();
  if (ViewComponent) ViewComponent->SetShouldClose(nullptr);
}

bool WebViewClient::HandleShouldClose() {
  if (!OnWebviewShouldClose.Empty()) {
    const bool allow = OnWebviewShouldClose.Invoke(*this);
    ModuleLog(std::string("External OnWebviewShouldClose callback override flag ") + (allow ? "True" : "False"));
    if (!allow) return false;
  }
  ReleaseWebview();
  return true;
}

void WebViewClient::ReleaseWebview() {
  ModuleLog(std::string("ReleaseWebview, webview is null: ") + (ViewComponent ? "False" : "True"));
  UnRegistEvents();
  RestoreScreenOrientation();
  _screenDisposable.Reset();
  if (ViewComponent && ViewComponent->IsAlive()) Engine::Destroy(ViewComponent.get());
  isShowing = false;
  ViewComponent.reset();
  _hasChangedOrientation = false;
  ModuleLog("ReleaseWebview end");
  OnWebviewClosed.RaiseGuarded(LogSubscriberError, *this);
}

void WebViewClient::HandleMessage(const PageMessage& message) {
  if (!message.Parsed) return;
  JSMessage js{message.RawMessage, message.Scheme, message.Path, message.Args};
  if (auto it = js.Args.find("promote_custom_data"); it != js.Args.end()) {
    try {
      auto bytes = Crypto::Base64Decode(Crypto::Base64UrlToStandard(it->second));
      if (!bytes) throw FormatException("promote_custom_data is not Base64URL text.");
      js.Args["data"] = Text::ToValidUtf8(Crypto::AesEcbDecrypt(PromoteDataKey(), *bytes));
    } catch (...) {
      Log::Exception(std::current_exception(), "promote_custom_data could not be decrypted");
    }
  }
  std::vector<std::string> keys;
  for (const auto& [key, value] : js.Args) keys.push_back(key);
  ModuleLog("Webview 收到来自JS的消息 message.Path:" + js.Path + " message.Scheme:" + js.Scheme +
            " message.ArgKeys:" + Text::Join(keys, ","));
  OnJSMessageReceived.RaiseGuarded(LogSubscriberError, *this, js);
}

void WebViewClient::EvaluateJavaScript(const std::string& js, EvaluateHandler handler) {
  if (!ViewComponent) return;
  std::weak_ptr<WebViewClient*> weak = self_;
  ViewComponent->EvaluateJavaScript(js, [weak, handler = std::move(handler)](const std::string& code,
                                                                            const std::string& data) {
    auto held = weak.lock();
    if (!held || !*held || !handler) return;
    handler(**held, JSEvaluateResult{code == "0", code, data});
  });
}

void WebViewClient::EvaluateJavaScriptIn(const PageDocument& document, const std::string& js, EvaluateHandler handler) {
  if (!ViewComponent) return;
  std::weak_ptr<WebViewClient*> weak = self_;
  ViewComponent->EvaluateJavaScriptIn(document.Id, js, [weak, handler = std::move(handler)](const std::string& code,
                                                                                          const std::string& data) {
    auto held = weak.lock();
    if (!held || !*held || !handler) return;
    handler(**held, JSEvaluateResult{code == "0", code, data});
  });
}

WebViewClient::PageDocument WebViewClient::CurrentDocument() const {
  if (!ViewComponent) return {};
  return {ViewComponent->CurrentUrl(), ViewComponent->CurrentDocument()};
}

std::string WebViewClient::OriginOf(std::string_view url) {
  auto uri = Http::ParseAbsoluteUri(url);
  if (!uri || (uri->scheme != "http" && uri->scheme != "https")) return "";
  const bool default_port = !uri->explicit_port || (uri->scheme == "https" ? uri->port == 443 : uri->port == 80);
  return uri->scheme + "://" + uri->HostForUrl() + (default_port ? "" : ":" + std::to_string(uri->port));
}

std::string WebViewClient::LoginTokenScript(std::string_view token) {
  const std::string cookie = "document.cookie = 'session=" + EscapeForScript(token) + "; path=/';";
  return "!document ? window.onload = function() { " + cookie + " } : " + cookie;
}

std::string WebViewClient::LoginTokenScript(std::string_view token, std::string_view origin) {
  return "if (location.origin !== '" + EscapeForScript(origin) +
         "') throw new Error('The session is not for this page.'); " + LoginTokenScript(token);
}

void WebViewClient::InjectLoginToken(const std::string& token) { InjectLoginToken(token, CurrentDocument()); }

void WebViewClient::InjectLoginToken(const std::string& token, const PageDocument& checked) {
  const std::string origin = OriginOf(checked.Url);
  if (origin.empty()) {
    ModuleLog("执行 JS 失败");
    return;
  }
  EvaluateJavaScriptIn(checked, LoginTokenScript(token, origin), [](WebViewClient&, const JSEvaluateResult& result) {
    if (result.IsOk) ModuleLog("执行 JS 成功 " + result.ResultCode);
    else ModuleLog("执行 JS 失败");
  });
}

void WebViewClient::CleanCache() {
  if (ViewComponent) ViewComponent->CleanCache();
}

void WebViewClient::ClearCookies() { WebViewComponent::ClearCookies(); }

void WebViewClient::SetWebContentsDebuggingEnabled(bool enabled) {
  WebViewComponent::Switches().web_contents_debugging = enabled;
}

void WebViewClient::SetWebviewLogState(bool isOpen, WebViewLogLevel level) {
  WebViewComponent::Switches().log_level = isOpen ? level : WebViewLogLevel::Off;
  if (Kit().set_module_log) Kit().set_module_log(std::string(TAG), isOpen);
}

int32_t WebViewClient::GetChromeBigVersionByUA(const std::string& userAgent) {
  const std::string_view digits = ChromeVersion(userAgent, 1);
  if (digits.empty()) return 0;
  auto version = Text::ParseInteger<int32_t>(digits);
  if (!version) return 0;
  ModuleLog("Get ChromeBigVersion Success :" + std::to_string(*version));
  return *version;
}

std::string WebViewClient::GetChromeVersionByUA(const std::string& userAgent) {
  const std::string version(ChromeVersion(userAgent, 4));
  if (version.empty()) return "";
  ModuleLog("Get ChromeVersion Success :" + version);
  return version;
}

}  // namespace Platform::WebView
