// The headless demo client's set-up and trace, shared by korvane-demo and its end-to-end test.
//
//   PrepareDemo({.data_folder = "build/demo/device", .backend_port = port});
//   DemoTrace trace(std::cout);                 // prints the boot as it goes
//   Platform::Engine::Boot(Launcher::kLauncherScene);
//   ... frames until DemoFinished() ...
//   return DemoSucceeded() ? 0 : 1;
//
// The demo talks to the sandbox backend on loopback: the game backend's endpoint is a host name
// the HTTP layer sends to 127.0.0.1:backend_port, and packages may come from its plain-http
// download root (a development setting). The Android side is the project's fake.
#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "launcher/boot_status.h"
#include "platform/async/task.h"
#include "platform/base/event.h"
#include "platform/android/default_android_side.h"

namespace Korvane::Demo {

inline constexpr const char* kBackendHost = "sandbox.korvane.test";
inline constexpr const char* kStartScene = "Assets/Scenes/SablewickStartScene";

struct DemoOptions {
  // The device's folders: persistent/, streaming/ (with distroConfig.bytes) and files/ under it;
  // none keeps the folders the process has.
  std::optional<std::string> data_folder{};
  int backend_port = 0;
  // The push broker on 127.0.0.1 (plain MQTT); 0 keeps the built-in one.
  int broker_port = 0;
  // Hex of the manifests' public key; empty keeps the build setting.
  std::string manifest_key{};
  // The agreements document the fake Android side hands the consent flow, "{sandbox}" standing
  // for the sandbox's address; empty: none. With one, the boot shows the in-engine consent
  // window and the demo accepts it as a player would (consent_step.h).
  std::string privacy_document{};
  // Where that step saves its screenshot of the agreement page it opens; empty: no page.
  std::string agreement_screenshot{};
};

// The process-wide set-up before the engine boots: folders, the fake Android side and its agent
// classes, the settings that point the facade and the packages at the sandbox, the launcher
// scene.
void PrepareDemo(const DemoOptions& options);
// The fake Android side PrepareDemo installed.
Platform::Android::DefaultAndroidSide& DemoAndroidSide();

// True once the boot ended and, when it reached the start scene, the game logic's component has
// reached the facade.
bool DemoFinished();
// The start scene is open and the game logic runs in it.
bool DemoSucceeded();
// How many of the game logic's components reached the facade (0 while no game logic is loaded).
int GameLogicStarts();

// Prints the boot as a readable trace: each step, the log lines (but those the progress bar
// tells), a download progress bar (redrawn in place on a terminal), and the end. The engine log
// stays off the console meanwhile.
class DemoTrace {
 public:
  explicit DemoTrace(std::ostream& out, bool terminal = false);
  ~DemoTrace();
  DemoTrace(const DemoTrace&) = delete;
  DemoTrace& operator=(const DemoTrace&) = delete;

  // The closing lines: the boot state, the reason or prompt, the scene.
  void Finish();

 private:
  void OnStatus(const Launcher::BootStatus& status);
  void Line(const std::string& text);

  std::ostream& out_;
  const bool terminal_;
  const bool console_was_on_;
  std::mutex lock_;
  bool bar_open_ = false;
  std::string last_step_;
  int64_t last_bar_ = -1;
  Platform::Subscription log_;
  Platform::Subscription status_;
};

// After the boot, what the game logic would do first, through the facade: sign in as a guest,
// then fetch the player's save, the mailbox and the configuration tables, list the mail
// service's mails and claim the attachments of one through the mail feature, and (when asked)
// see the push session connect. Started on the main thread; a line each.
class PlayerDataTour {
 public:
  explicit PlayerDataTour(bool wait_for_push = false);
  bool Done() const;
  // True when the sign-in, the three fetches and the mail feature's steps succeeded.
  bool Succeeded() const;
  // "[account] signed in as a guest, user id N", "[data] save: ...", "[data] mailbox: ...",
  // "[data] configuration tables: ...", "[mail] mail service: ...", "[mail] claimed ...",
  // "[push] connected ...", or what failed.
  std::vector<std::string> Lines() const;

 private:
  std::shared_ptr<bool> ok_;
  Platform::Task<std::vector<std::string>> tour_;
};

// "[########------------]  3/10 files   5.5/10.0 MB"
std::string ProgressBar(const Launcher::BootStatus& status, int width = 24);

}  // namespace Korvane::Demo
