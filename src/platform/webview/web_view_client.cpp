#include "platform/webview/web_view_client.h"

#include <mutex>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"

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

const bool registered = ProcessState::Register(
    "webview.game_screen",
    [] {
      auto& screen = Recorded();
      std::lock_guard lock(screen.mu);
      screen.orientation = GameOrientation::Portrait;
      screen.width = 0;
      screen.height = 0;
    },
    ProcessState::kPlatform);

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

WebViewClient::WebViewClient(WebviewSetting setting) : setting_(std::move(setting)) { (void)registered; }

void WebViewClient::SetGameOrientationAndSize(GameOrientation gameOrientation, int width, int height) {
  std::string name = ToString(gameOrientation);
  if (name.empty()) name = std::to_string(static_cast<int32_t>(gameOrientation));
  Log::Info(Text::FormatIndexed("Set SetGameOrientationAndSize {0} width:{1} height:{2}",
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

void WebViewClient::ReceiveMessage(const JSMessage& message) {
  try {
    OnJSMessageReceived.Raise(*this, message);
  } catch (...) {
    Log::Exception(std::current_exception(), std::string(TAG) + " page message handler failed");
  }
}

void WebViewClient::Close() {
  ++close_count_;
  if (!showing_) {
    Log::Info("Call Close API ,But Has Auto Release By ");
    return;
  }
  showing_ = false;
}

}  // namespace Platform::WebView
