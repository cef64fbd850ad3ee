// The account UI as its tests meet it: its widgets installed (no window) and its templates loaded
// through the built-in loader (as AccountSdk::Bootstrap leaves them), the service core's log
// printing to the engine log, a portrait screen, the persistent account canvas, and a driver
// that presses and holds as a player would. Hold it after the test engine:
//
//   TestEngine engine;
//   AccountUiEnvironment env(engine);
//   UiUtil::ShowLoadingWindow(env.Canvas(), 3);
//   EXPECT_EQ(env.ui.LoadingWindows(), std::vector<std::string>{"AccountsCanvas/ui_loading"});
#pragma once

#include <string>

#include "platform/engine/scene_object.h"
#include "platform/ui/testing/ui_driver.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Sdk::UI::Testing {

class AccountUiEnvironment {
 public:
  explicit AccountUiEnvironment(Platform::Testing::TestEngine& engine);

  // "AccountsCanvas".
  Platform::SceneObject* Canvas() const;
  // The outline of what is on the account canvas.
  std::string Screen() const;

  Platform::Testing::TestEngine& engine;
  Platform::UI::Testing::UiDriver ui;
  Platform::Testing::LogCapture log;
};

}  // namespace Korvane::Services::Accounts::Sdk::UI::Testing
