// The in-app web view: pages of the maker's services (agreements, binding, log-off) opened over
// the game, with the two directions of talk between page and app. The service core makes one
// at start-up and every user goes through it; one page is shown at a time.
//
//   WebViewClient client(setting);                       // makes "WebviewProxy" and its component
//   auto sub = client.OnJSMessageReceived.Subscribe([](WebViewClient& c, const WebViewClient::JSMessage& m) {
//     if (m.Path == "close") c.Close();
//   });
//   client.ShowOrCreateWebview("https://accounts.example/bind", OverrideWebviewSetting{...});
//   auto loaded = client.OnPageLoadFinish.Subscribe([&](WebViewClient& c, int32_t, const std::string& url) {
//     if (Trusted(url)) c.InjectLoginToken(token, c.CurrentDocument());   // that document only
//   });
//
// Pages send messages by navigating to the message scheme (web_view_component.h); every
// message (with "promote_custom_data" decrypted into "data" first) reaches the subscribers of
// OnJSMessageReceived in the order they subscribed. JavaScript goes the other way through
// EvaluateJavaScript.
//
// What it guarantees:
// - One page at a time: opening while a page is open is refused ("Webview Is Already Open").
// - Every release (Close, a page's "close" through its subscriber, the user's close that
//   OnWebviewShouldClose allowed) destroys the component, restores the game's orientation,
//   stops the orientation poll and raises OnWebviewClosed once; the next opening makes a new
//   component with the same defaults.
// - A subscriber that throws is logged; the others still run.
// - Page messages are logged by path, scheme and argument keys only: arguments carry bound
//   phone numbers and e-mail addresses.
// - The token given to InjectLoginToken is escaped as a JavaScript string, and reaches only
//   the document it was meant for: the script runs in that document's own context, and only
//   while its origin is that of the address that was checked. A page that has moved on by the
//   time the script arrives gets nothing.
//
// The component comes from WebViewComponent::AddTo (the headless browser, or the fake a test
// installed). The kit above this layer gives the proxy object its parent (the agent hub's
// object) and routes the module log through its switches (SetKit); without it the proxy is a
// persistent root object and module lines go to the engine log as "[MT] WebviewProxy ...".
//
// Main thread only; the recorded game orientation and size may be read from any thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/event.h"
#include "platform/engine/application.h"
#include "platform/webview/web_view_component.h"

namespace Platform::UI {
class RectTransform;
}

namespace Platform::WebView {

// The orientation forced while a full-screen page is shown.
enum class WebviewOrientation : int32_t { None = 0, Portrait = 1, LandscapeLeft = 2 };
// The game's own orientation, recorded at start-up.
enum class GameOrientation : int32_t { Portrait = 0, PortraitAuto = 1, LandscapeLeft = 2, LandscapeAuto = 3 };
const char* ToString(GameOrientation orientation) noexcept;
const char* ToString(WebviewOrientation orientation) noexcept;
const char* ToString(ScreenOrientation orientation) noexcept;

// The defaults a web view is made with.
struct WebviewSetting {
  // The component's public-DNS (anti-hijack) resolution.
  bool OpenPdns = true;
  // The view covers the game's screen; only then can the toolbar show and the orientation be
  // forced and restored.
  bool IsFullScreen = true;
  // The embedded toolbar (full screen only).
  bool IsShowToolBar = true;
  // The frame when not full screen and no reference rectangle is set.
  Rect Frame{};
  WebView::WebviewOrientation WebviewOrientation = WebView::WebviewOrientation::None;
  // When not full screen: the view follows this rectangle of the game's interface.
  std::weak_ptr<UI::RectTransform> ReferenceRectTransform{};
  bool IsAllowInlinePlay = false;
  bool IsAutoPlay = false;
  bool IsUseWideViewPort = false;
  bool IsShowSpinnerWhileLoading = true;
  Color BackGroundColor = Color::White();
  bool IsCalloutEnabled = true;
  bool IsFade = false;
  // Appended to the component's own user agent when the component is made.
  std::optional<std::string> UserAgent{};
};

// What a caller may change for one opening.
struct OverrideWebviewSetting {
  bool OpenPdns = true;
  WebView::WebviewOrientation WebviewOrientation = WebView::WebviewOrientation::None;
  bool IsFade = false;
  bool IsShowToolBar = true;
};

// What the kit above this layer lends the web view (see the header comment).
struct WebViewKit {
  std::function<SceneObject*()> proxy_parent;
  std::function<void(const std::string& module, std::string_view text)> module_log;
  std::function<void(const std::string& module, bool on)> set_module_log;
};

class WebViewClient {
 public:
  static constexpr std::string_view Version = "1.0.2";
  static constexpr std::string_view TAG = "WebviewProxy";
  static constexpr const char* kProxyObjectName = "WebviewProxy";
  // The AES-128 key of "promote_custom_data", shared with the pages' server.
  static constexpr const char* kPromoteDataKeySetting = "webview.promote_data_key";

  // One message a page sent: its whole URL, split into scheme, path and arguments.
  struct JSMessage {
    std::string RawMessage{};
    std::string Scheme{};
    std::string Path{};
    std::map<std::string, std::string> Args{};
  };
  // The outcome of one EvaluateJavaScript.
  struct JSEvaluateResult {
    bool IsOk = false;
    std::string ResultCode{};
    std::string Extra{};
  };
  // One document of the page: its address and the component's name for it (see
  // WebViewComponent::CurrentDocument).
  struct PageDocument {
    std::string Url{};
    std::string Id{};
  };
  using ShouldCloseDelegate = std::function<bool(WebViewClient&)>;
  using EvaluateHandler = std::function<void(WebViewClient&, const JSEvaluateResult&)>;

  // Subscribers asked before the view closes on the user's request; the last one's answer
  // counts (one that throws is logged and gives none).
  class ShouldCloseEvent {
   public:
    using Token = uint64_t;
    Token Add(ShouldCloseDelegate handler);
    bool Remove(Token token);
    bool Empty() const { return handlers_.empty(); }
    size_t Count() const { return handlers_.size(); }
    bool Invoke(WebViewClient& client) const;

   private:
    Token next_ = 0;
    std::vector<std::pair<Token, std::shared_ptr<ShouldCloseDelegate>>> handlers_;
  };

  explicit WebViewClient(WebView::WebviewSetting setting);
  ~WebViewClient();
  WebViewClient(const WebViewClient&) = delete;
  WebViewClient& operator=(const WebViewClient&) = delete;

  // Replaces the kit's hooks until the next process-state reset.
  static void SetKit(WebViewKit kit);

  // Logs "Set SetGameOrientationAndSize {0} width:{1} height:{2}" and records the three.
  static void SetGameOrientationAndSize(GameOrientation gameOrientation, int width, int height);
  static GameOrientation GAME_ORIENTATION();
  static int GAMEWIDTH();
  static int GAMEHEIGHT();

  // Landscape left or right; under auto-rotation, a screen wider than high.
  static bool IsLandscape(ScreenOrientation orientation);
  static bool IsTheSameOrientatio(ScreenOrientation orientation, GameOrientation gameOrientation);

  // The component, made first when there is none.
  std::shared_ptr<WebViewComponent> GetOrCreateWebView();
  std::shared_ptr<WebViewComponent> GetWebView() const { return ViewComponent; }

  // Loads without showing.
  void Load(const std::string& url);
  // skipBaseUrl is taken and not used: the text always loads with its base URL.
  void LoadHTMLString(const std::string& htmlString, const std::string& baseUrl, bool skipBaseUrl);
  // Shows the loaded page.
  void Show(std::optional<OverrideWebviewSetting> overrides = std::nullopt);
  // Opens url and shows it; false when refused (a page is open, or url is empty).
  bool ShowOrCreateWebview(const std::string& url, std::optional<OverrideWebviewSetting> overrides = std::nullopt);
  // Hides the view; the page stays open. The component's answer (false without one).
  bool Hide();
  // Releases the page without asking OnWebviewShouldClose.
  void Close();
  void UpdateFrame();
  void SetPauseUpdateFrame(bool isPause);
  void EvaluateJavaScript(const std::string& js, EvaluateHandler handler = nullptr);
  // Runs js in that document only; one that has gone answers with IsOk false ("-1").
  void EvaluateJavaScriptIn(const PageDocument& document, const std::string& js, EvaluateHandler handler = nullptr);
  // Hands the session to the document shown now as the cookie "session" (path "/").
  void InjectLoginToken(const std::string& token);
  // Hands the session to the document checked, and to no other: evaluated in that document,
  // and only while its origin is that of checked.Url. A document without an http(s) origin
  // gets nothing. The outcome is logged only.
  void InjectLoginToken(const std::string& token, const PageDocument& checked);
  // The document shown now; inside a page event's handler, the one the event came from.
  PageDocument CurrentDocument() const;
  // The cookie script of the session, as it runs in a page.
  static std::string LoginTokenScript(std::string_view token);
  // The same, refused (it throws in the page) by a document whose origin is not origin.
  static std::string LoginTokenScript(std::string_view token, std::string_view origin);
  // "scheme://host[:port]" of an http(s) address, as a document there names its origin (no
  // default port, the host in lower case); empty for any other address.
  static std::string OriginOf(std::string_view url);
  void CleanCache();
  static void ClearCookies();
  static void SetWebContentsDebuggingEnabled(bool enabled);
  static void SetWebviewLogState(bool isOpen, WebViewLogLevel level);
  static int32_t GetChromeBigVersionByUA(const std::string& userAgent);
  static std::string GetChromeVersionByUA(const std::string& userAgent);

  // The proxy scene object "WebviewProxy" that carries the component.
  SceneObject* Go() const { return go_.get(); }
  // The defaults given to the constructor.
  const WebView::WebviewSetting& Setting() const { return setting_; }
  bool IsShowing() const { return isShowing; }
  // The address of the page shown now; empty without one.
  std::string CurrentUrl() const;
  static std::string PromoteDataKey();

  Event<WebViewClient&, int32_t, const std::string&> OnPageLoadError;   // error code, error text
  Event<WebViewClient&, int32_t, const std::string&> OnPageLoadFinish;  // status code, URL
  Event<WebViewClient&, ScreenOrientation> OnOrientationChangedEvent;
  ShouldCloseEvent OnWebviewShouldClose;
  Event<WebViewClient&, const JSMessage&> OnJSMessageReceived;
  // Raised after every release, whoever asked for it.
  Event<WebViewClient&> OnWebviewClosed;

 private:
  class Proxy;

  void BeforeWebviewCreateSetting();
  void AfterWebviewCreateSetting();
  void AttachSettingOverride(const std::optional<OverrideWebviewSetting>& overrides);
  void RegistEvents();
  void UnRegistEvents();
  void StartOrientationPoll();
  void OnOrientationTick();
  void ReleaseWebview();
  void RestoreScreenOrientation();
  bool HandleShouldClose();
  void HandleMessage(const PageMessage& message);
  static void ModuleLog(std::string_view text);

  std::shared_ptr<SceneObject> go_;
  mutable std::shared_mutex cacheLock;
  std::shared_ptr<WebViewComponent> ViewComponent;
  const WebView::WebviewSetting setting_;
  Subscription _screenDisposable;
  ScreenOrientation currentOrientation = ScreenOrientation::Unknown;
  bool isShowing = false;
  bool _hasChangedOrientation = false;
  std::optional<int64_t> last_poll_tick_;
  std::vector<Subscription> component_events_;
  // Weakly captured by callbacks that may outlive this object.
  std::shared_ptr<WebViewClient*> self_;
};

}  // namespace Platform::WebView
