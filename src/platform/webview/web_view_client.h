// The in-app web view as the service core makes it at start-up: the defaults it was made
// with, the page messages it hands to its subscribers and Close. The page itself, the
// component and the frame and orientation handling arrive with the full web view; until then
// a page message comes in through ReceiveMessage, where the component would deliver it.
//
//   WebviewSetting setting;
//   setting.UserAgent = " Vexwv/1.0.2";
//   auto client = std::make_shared<WebViewClient>(setting);
//   auto sub = client->OnJSMessageReceived.Subscribe([](WebViewClient& c, const WebViewClient::JSMessage& m) {
//     if (m.Path == "close") c.Close();
//   });
//
// Main thread, as the web view is; the recorded orientation and size are read from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/base/event.h"
#include "platform/engine/application.h"

namespace Platform::WebView {

// The orientation forced while a full-screen page is shown.
enum class WebviewOrientation : int32_t { None = 0, Portrait = 1, LandscapeLeft = 2 };
// The game's own orientation, recorded at start-up.
enum class GameOrientation : int32_t { Portrait = 0, PortraitAuto = 1, LandscapeLeft = 2, LandscapeAuto = 3 };
const char* ToString(GameOrientation orientation) noexcept;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
};

// The defaults a web view is made with.
struct WebviewSetting {
  // The component's public-DNS (anti-hijack) resolution.
  bool OpenPdns = true;
  bool IsFullScreen = true;
  // The embedded toolbar (full screen only).
  bool IsShowToolBar = true;
  // The frame when not full screen.
  Rect Frame{};
  WebView::WebviewOrientation WebviewOrientation = WebView::WebviewOrientation::None;
  bool IsAllowInlinePlay = false;
  bool IsAutoPlay = false;
  bool IsUseWideViewPort = false;
  bool IsShowSpinnerWhileLoading = true;
  Color BackGroundColor{};
  bool IsCalloutEnabled = true;
  bool IsFade = false;
  // Appended to the component's own user agent.
  std::optional<std::string> UserAgent{};
};

class WebViewClient {
 public:
  static constexpr std::string_view Version = "1.0.2";
  static constexpr std::string_view TAG = "WebviewProxy";

  // One message a page sent: its whole URL, split into scheme, path and arguments.
  struct JSMessage {
    std::string RawMessage{};
    std::string Scheme{};
    std::string Path{};
    std::map<std::string, std::string> Args{};
  };

  explicit WebViewClient(WebviewSetting setting);
  WebViewClient(const WebViewClient&) = delete;
  WebViewClient& operator=(const WebViewClient&) = delete;

  const WebviewSetting& Setting() const { return setting_; }

  // Logs "Set SetGameOrientationAndSize {0} width:{1} height:{2}" and records the three.
  static void SetGameOrientationAndSize(GameOrientation gameOrientation, int width, int height);
  static GameOrientation GAME_ORIENTATION();
  static int GAMEWIDTH();
  static int GAMEHEIGHT();

  // Landscape left or right; under auto-rotation, a screen wider than high.
  static bool IsLandscape(ScreenOrientation orientation);

  // Every page message, in subscription order.
  Event<WebViewClient&, const JSMessage&> OnJSMessageReceived;

  // Hands a page message to the subscribers. A subscriber that throws ends the delivery of
  // this message and is logged; nothing escapes to the caller.
  void ReceiveMessage(const JSMessage& message);

  // Closes the page: a shown page is released; with none, only "Call Close API ,But Has Auto
  // Release By " is logged.
  void Close();
  // A page is open.
  bool IsShowing() const { return showing_; }
  // Marks a page as open (what opening a page does).
  void MarkShowing() { showing_ = true; }
  // How many times Close ran.
  int CloseCount() const { return close_count_; }

 private:
  WebviewSetting setting_;
  bool showing_ = false;
  int close_count_ = 0;
};

}  // namespace Platform::WebView
