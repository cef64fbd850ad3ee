// The web-view component: one web page laid over the game, on a scene object. What the in-app
// web view (web_view_client.h) asks of it, behind one interface with two backends:
//
//   BrowserWebView   a page of a real headless browser (browser_web_view.h), the default
//   FakeWebView      a programmable page for tests that need scripted timing
//                    (testing/fake_web_view.h, installed by FakeWebView::Install)
//
//   auto view = WebViewComponent::AddTo(*proxy_object);     // the installed backend's kind
//   auto sub = view->OnPageFinished.Subscribe([](int status, const std::string& url) { ... });
//   view->SetFrame({0, 0, 1080, 1920});
//   view->Load("https://example.test/page");
//   view->Show(false, TransitionEdge::None, 0.4f);
//
// Pages talk to the app by navigating to the message scheme ("vexwv://path?key=value&...");
// the component keeps such a navigation from happening and reports it, split as
// ParseMessageUrl says, through OnMessageReceived. Every event is raised on the main thread;
// a handler that throws is logged and the other handlers still run.
//
// The base class keeps what a page's presentation is (frame, toolbar, spinner, colours,
// visibility): a headless page has nothing to draw it on, so those are the data a screen would
// show. Loading, scripts, cookies and the user agent are the backend's.
//
// Main thread only, like every engine component.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/event.h"
#include "platform/engine/scene_object.h"
#include "platform/ui/geometry.h"

namespace Platform::UI {
class RectTransform;
}

namespace Platform::WebView {

using Rect = UI::Rect;
using Color = UI::Color;

// The scheme of page messages.
inline constexpr std::string_view kMessageScheme = "vexwv";

// A page message as the component reports it. Path and Args are empty when the text could not
// be split (it names no path then: Parsed is false).
struct PageMessage {
  std::string RawMessage{};
  std::string Scheme{};
  std::string Path{};
  std::map<std::string, std::string> Args{};
  bool Parsed = false;
};

// Splits a message URL: the scheme before "://" (or ":/", or a lone ":"), the path up to "?"
// without a trailing "/", URL-decoded, and the "key=value" pairs joined by "&". A pair without
// "=" is skipped; key and value are URL-decoded; the value is the text between the first and
// the second "=" of its pair; a key given again gets its values joined by ",".
PageMessage ParseMessageUrl(std::string_view url);

enum class TransitionEdge { None = 0, Top = 1, Left = 2, Bottom = 3, Right = 4 };

// The component's log levels.
enum class WebViewLogLevel { Verbose = 0, Debug = 10, Info = 20, Critical = 80, Off = 99 };

// Switches that hold for every web view of the process; reset with the process state.
struct WebViewSwitches {
  // Raised around making a full-screen component.
  bool full_screen_creation = false;
  bool allow_inline_play = false;
  bool allow_auto_play = false;
  // Public-DNS (anti-hijack) resolution.
  bool public_dns = true;
  bool web_contents_debugging = false;
  WebViewLogLevel log_level = WebViewLogLevel::Info;
};

class WebViewComponent : public Component {
 public:
  // What a backend makes: a component of its kind on an object, and the process-wide cookie
  // clearing of its pages.
  struct Backend {
    std::function<std::shared_ptr<WebViewComponent>(SceneObject& object)> add;
    std::function<void()> clear_cookies;
  };

  // Adds a component of the installed backend (the browser's unless a test installed another).
  static std::shared_ptr<WebViewComponent> AddTo(SceneObject& object);
  // Replaces the backend until the next process-state reset.
  static void InstallBackend(Backend backend);

  static WebViewSwitches& Switches();
  // Clears the cookies of every page of the installed backend.
  static void ClearCookies();

  // ---- placement ----
  void SetFrame(Rect frame);
  Rect Frame() const { return frame_; }
  // The view follows this rectangle (screen pixels of its corners) at each frame update.
  void SetReferenceRectTransform(std::weak_ptr<UI::RectTransform> reference);
  bool HasReferenceRectTransform() const { return !reference_.expired(); }
  // Lays the view out again from its reference rectangle or frame; nothing while paused.
  void UpdateFrame();
  void SetPauseUpdateFrame(bool paused) { pause_update_frame_ = paused; }
  bool PauseUpdateFrame() const { return pause_update_frame_; }
  // How often the view was laid out (a frame set or updated and applied).
  int LayoutCount() const { return layout_count_; }

  // ---- presentation ----
  void ShowEmbeddedToolbar() { toolbar_shown_ = true; }
  void HideEmbeddedToolbar() { toolbar_shown_ = false; }
  bool EmbeddedToolbarShown() const { return toolbar_shown_; }
  void SetUseWideViewPort(bool value) { wide_view_port_ = value; }
  bool UseWideViewPort() const { return wide_view_port_; }
  void SetShowSpinnerWhileLoading(bool value) { spinner_ = value; }
  bool ShowSpinnerWhileLoading() const { return spinner_; }
  void SetCalloutEnabled(bool value) { callout_ = value; }
  bool CalloutEnabled() const { return callout_; }
  void SetBackgroundColor(Color color);
  Color BackgroundColor() const { return background_; }

  // Shows or hides the view (with a fade over duration seconds, from edge); answers whether
  // the view took the request.
  bool Show(bool fade, TransitionEdge edge, float duration);
  bool Hide(bool fade, TransitionEdge edge, float duration);
  bool Visible() const { return visible_; }
  struct Transition {
    bool fade = false;
    TransitionEdge edge = TransitionEdge::None;
    float duration = 0;
  };
  // The last show or hide asked for.
  const Transition& LastTransition() const { return last_transition_; }

  // ---- the page ----
  // The user-agent text every request of the page carries.
  virtual std::string GetUserAgent() const = 0;
  virtual void SetUserAgent(std::string userAgent) = 0;
  virtual void Load(const std::string& url) = 0;
  // html shown as the document at baseUrl (its origin and the base of its relative links).
  virtual void LoadHTMLString(const std::string& html, const std::string& baseUrl) = 0;
  // Runs js in the page; done gets the result code ("0" when it ran) and the result data (the
  // expression's value as text, or what went wrong).
  using ScriptDone = std::function<void(const std::string& resultCode, const std::string& data)>;
  virtual void EvaluateJavaScript(const std::string& js, ScriptDone done) = 0;
  // Runs js in the document named (a CurrentDocument() of this component) and in no other: a
  // document that has gone, or an empty name, answers "-1" and the script runs nowhere. What
  // a script carries for one document (the session) goes through here, never through
  // EvaluateJavaScript, which runs in whatever document is shown by the time it arrives.
  virtual void EvaluateJavaScriptIn(const std::string& document, const std::string& js, ScriptDone done) = 0;
  virtual void CleanCache() = 0;
  // The address of the document shown now (after redirects); empty before the first one.
  const std::string& CurrentUrl() const { return current_url_; }
  // The document shown now, by a name that no later document of the component shares; empty
  // while none is known (before the first, and between a navigation and its new document).
  // Address and document follow the page's events in order, so inside an event's handler
  // they are those of the document the event came from.
  const std::string& CurrentDocument() const { return current_document_; }

  // ---- events ----
  Event<const PageMessage&> OnMessageReceived;
  Event<int, const std::string&> OnPageFinished;          // status code, URL
  Event<int, const std::string&, const std::string&> OnLoadingErrorReceived;  // code, text, payload
  // Asked when the user closes the view (toolbar or back key); true lets it close. Without a
  // handler the view hides itself.
  void SetShouldClose(std::function<bool()> handler) { should_close_ = std::move(handler); }
  bool HasShouldClose() const { return static_cast<bool>(should_close_); }
  // What the toolbar's close button does: answers whether the view may close.
  bool RequestClose();

 protected:
  // The frame now in effect, for a backend that sizes its page by it.
  virtual void ApplyFrame(Rect /*frame*/) {}
  virtual void ApplyBackgroundColor(Color /*color*/) {}

  // For backends: raise the events on the main thread, each handler guarded.
  void DeliverMessageUrl(std::string_view url);
  void DeliverPageFinished(int status, const std::string& url);
  void DeliverLoadingError(int code, const std::string& text, const std::string& payload);
  void SetCurrentUrl(std::string url) { current_url_ = std::move(url); }
  void SetCurrentDocument(std::string document) { current_document_ = std::move(document); }

 private:
  Rect frame_{};
  std::weak_ptr<UI::RectTransform> reference_;
  bool pause_update_frame_ = false;
  int layout_count_ = 0;
  bool toolbar_shown_ = false;
  bool wide_view_port_ = false;
  bool spinner_ = true;
  bool callout_ = true;
  Color background_ = Color::White();
  bool visible_ = false;
  Transition last_transition_{};
  std::string current_url_;
  std::string current_document_;
  std::function<bool()> should_close_;
};

}  // namespace Platform::WebView
