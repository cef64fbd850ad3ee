// The web view's frame and the screen orientation while a page is shown.
#include "platform/base/clock.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/webview/web_view_client.h"
#include "platform/webview/web_view_client_proxy.h"

namespace Platform::WebView {
namespace {

constexpr int64_t kPollWindowNanos = 500'000'000;

}  // namespace

void WebViewClient::AttachSettingOverride(const std::optional<OverrideWebviewSetting>& overrides) {
  auto& view = *ViewComponent;
  if (setting_.IsFullScreen) {
    const WebView::WebviewOrientation wanted = overrides ? overrides->WebviewOrientation : setting_.WebviewOrientation;
    const auto width = static_cast<float>(GAMEWIDTH());
    const auto height = static_cast<float>(GAMEHEIGHT());
    if (wanted == WebView::WebviewOrientation::None) {
      view.SetFrame(IsLandscape(Screen::Orientation()) ? Rect{0, 0, width, height} : Rect{0, 0, height, width});
    } else {
      const bool landscape = wanted == WebView::WebviewOrientation::LandscapeLeft;
      const GameOrientation game = GAME_ORIENTATION();
      const bool game_landscape = game == GameOrientation::LandscapeLeft || game == GameOrientation::LandscapeAuto;
      ModuleLog(Text::FormatIndexed("NeedChangeOrientation: {0} from {1} to  {2}",
                                    {landscape != game_landscape ? "True" : "False", ToString(game), ToString(wanted)}));
      view.SetFrame(landscape ? Rect{0, 0, width, height} : Rect{0, 0, height, width});
      Screen::SetOrientation(landscape ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
    }
  }
  if (!overrides) return;
  WebViewComponent::Switches().public_dns = overrides->OpenPdns;
  view.HideEmbeddedToolbar();
  if (!setting_.IsFullScreen) {
    ModuleLog("Error,ToolBar Only Show in FullScreen Mode");
  } else if (overrides->IsShowToolBar) {
    view.ShowEmbeddedToolbar();
    ModuleLog("EmbeddedToolbar Show ");
  }
}

void WebViewClient::RestoreScreenOrientation() {
  if (!setting_.IsFullScreen) return;
  switch (GAME_ORIENTATION()) {
    case GameOrientation::Portrait:
      Screen::SetOrientation(ScreenOrientation::Portrait);
      break;
    case GameOrientation::PortraitAuto:
      Screen::SetOrientation(ScreenOrientation::Portrait);
      Screen::SetOrientation(ScreenOrientation::AutoRotation);
      break;
    case GameOrientation::LandscapeLeft:
      Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
      break;
    case GameOrientation::LandscapeAuto:
      Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
      Screen::SetOrientation(ScreenOrientation::AutoRotation);
      break;
  }
}

void WebViewClient::StartOrientationPoll() {
  last_poll_tick_.reset();
  std::weak_ptr<WebViewClient*> weak = self_;
  _screenDisposable = go_->GetComponent<Proxy>()->FixedTick.Subscribe([weak] {
    if (auto held = weak.lock(); held && *held) (*held)->OnOrientationTick();
  });
}

void WebViewClient::OnOrientationTick() {
  // The first tick of every half second.
  const int64_t now = GetClock().MonotonicNanos();
  if (last_poll_tick_ && now - *last_poll_tick_ < kPollWindowNanos) return;
  last_poll_tick_ = now;
  const ScreenOrientation orientation = Screen::Orientation();
  if (orientation != currentOrientation) {
    ModuleLog(Text::FormatIndexed(" currentOrientation:{0} newOrientation:{1}",
                                  {ToString(currentOrientation), ToString(orientation)}));
    currentOrientation = orientation;
    OnOrientationChangedEvent.RaiseGuarded([](const std::exception_ptr& e) { Log::Exception(e, "An orientation handler failed"); }, *this, orientation);
    _hasChangedOrientation = true;
  }
  if (_hasChangedOrientation) {
    ModuleLog("The screen orientation has changed: UpdateFrame");
    UpdateFrame();
  }
}

}  // namespace Platform::WebView
