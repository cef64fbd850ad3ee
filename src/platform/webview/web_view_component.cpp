/*
 * Splits page messages, raises page events and keeps the frame, visibility and close handling that
 * backends share. One process-wide registry holds the backend and the switches; AddTo uses
 * whichever backend is there at the call, so a replacement has to be installed first. A backend
 * passes page news in through the Deliver functions, while layout goes out to it through
 * ApplyFrame.
 */
#include "platform/webview/web_view_component.h"

#include <algorithm>
#include <mutex>

#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/ui/transform.h"
#include "platform/webview/browser_web_view.h"

namespace Platform::WebView {
namespace {

struct Registry {
  WebViewComponent::Backend backend;
  WebViewSwitches switches;
};

WebViewComponent::Backend BrowserBackend() {
  return {.add = [](SceneObject& object) -> std::shared_ptr<WebViewComponent> {
            return object.AddComponent<BrowserWebView>();
          },
          .clear_cookies = [] { BrowserWebView::ClearAllCookies(); }};
}

// Built on first use, so static initialisation order between files does not matter, and never
// deleted, so code running at exit can still reach it.
Registry& State() {
  static Registry* registry = new Registry{BrowserBackend(), {}};
  return *registry;
}

// The reset assigns into the existing registry, so a reference taken from Switches() stays valid
// and reads the defaults afterwards.
const bool registered = ProcessState::Register(
    "webview.backend", [] { State() = Registry{BrowserBackend(), {}}; }, ProcessState::kPlatform);

void LogHandlerError(const std::exception_ptr& error) { Log::Exception(error, "A web view event handler failed"); }

}  // namespace

PageMessage ParseMessageUrl(std::string_view url) {
  PageMessage message;
  message.RawMessage = std::string(url);
  size_t separator = url.find("://");
  size_t skip = 3;
  if (separator == std::string_view::npos) {
    separator = url.find(":/");
    skip = 2;
  }
  if (separator == std::string_view::npos) {
    separator = url.find(':');
    skip = 1;
  }
  if (separator == std::string_view::npos) {
    // The text itself may carry what the page meant to keep to itself.
    Log::Warning("A web page sent a message that cannot be split; it is ignored.");
    return message;
  }
  message.Scheme = std::string(url.substr(0, separator));
  std::string_view rest = url.substr(separator + skip);
  const size_t query = rest.find('?');
  std::string_view path = rest.substr(0, query);
  if (path.ends_with('/')) path.remove_suffix(1);
  message.Path = Text::PercentDecode(path);
  message.Parsed = true;
  if (query == std::string_view::npos) return message;
  // Splitting comes before decoding, so a "&" or "=" that the page percent-encoded stays part of
  // its key or value.
  for (const std::string& pair : Text::Split(rest.substr(query + 1), "&")) {
    const auto parts = Text::Split(pair, "=");
    if (parts.size() < 2) continue;
    std::string key = Text::PercentDecode(parts[0]);
    std::string value = Text::PercentDecode(parts[1]);
    // value is copied in, not moved, because a repeated key still needs it for the append below.
    auto [it, added] = message.Args.try_emplace(std::move(key), value);
    if (!added) it->second += "," + value;
  }
  return message;
}

std::shared_ptr<WebViewComponent> WebViewComponent::AddTo(SceneObject& object) {
  (void)registered;
  MainThread::Require("WebViewComponent.AddTo");
  return State().backend.add(object);
}

void WebViewComponent::InstallBackend(Backend backend) {
  MainThread::RequireUnlessUnset("WebViewComponent.InstallBackend");
  State().backend = std::move(backend);
}

WebViewSwitches& WebViewComponent::Switches() { return State().switches; }

void WebViewComponent::ClearCookies() {
  if (const auto& clear = State().backend.clear_cookies) clear();
}

void WebViewComponent::SetFrame(Rect frame) {
  frame_ = frame;
  ApplyFrame(frame_);
}

void WebViewComponent::SetReferenceRectTransform(std::weak_ptr<UI::RectTransform> reference) {
  reference_ = std::move(reference);
}

void WebViewComponent::UpdateFrame() {
  if (pause_update_frame_) return;
  // A live reference overwrites frame_ with the box around its corners: x from 10 to 110 and y
  // from 20 to 70 give {10, 20, 100, 50}. Once it is gone, the last frame is applied again.
  if (auto reference = reference_.lock(); reference && reference->IsAlive()) {
    const auto corners = reference->WorldCorners();
    float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
    for (const auto& c : corners) {
      x0 = std::min(x0, c.x);
      x1 = std::max(x1, c.x);
      y0 = std::min(y0, c.y);
      y1 = std::max(y1, c.y);
    }
    frame_ = {x0, y0, x1 - x0, y1 - y0};
  }
  ++layout_count_;
  ApplyFrame(frame_);
}

void WebViewComponent::SetBackgroundColor(Color color) {
  background_ = color;
  ApplyBackgroundColor(color);
}

bool WebViewComponent::Show(bool fade, TransitionEdge edge, float duration) {
  visible_ = true;
  last_transition_ = {fade, edge, duration};
  return true;
}

bool WebViewComponent::Hide(bool fade, TransitionEdge edge, float duration) {
  visible_ = false;
  last_transition_ = {fade, edge, duration};
  return true;
}

// With a handler set, only its answer is returned and the view is not hidden here; hiding is then
// up to the handler.
bool WebViewComponent::RequestClose() {
  MainThread::Require("WebViewComponent.RequestClose");
  if (should_close_) return should_close_();
  Hide(false, TransitionEdge::None, 0);
  return true;
}

// Text that could not be split is raised too, so handlers have to check Parsed before using Path
// or Args.
void WebViewComponent::DeliverMessageUrl(std::string_view url) {
  const PageMessage message = ParseMessageUrl(url);
  OnMessageReceived.RaiseGuarded(LogHandlerError, message);
}

void WebViewComponent::DeliverPageFinished(int status, const std::string& url) {
  OnPageFinished.RaiseGuarded(LogHandlerError, status, url);
}

void WebViewComponent::DeliverLoadingError(int code, const std::string& text, const std::string& payload) {
  OnLoadingErrorReceived.RaiseGuarded(LogHandlerError, code, text, payload);
}

}  // namespace Platform::WebView
