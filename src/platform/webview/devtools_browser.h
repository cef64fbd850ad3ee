// The headless browser behind the web view: one browser process per process, started when the
// first page needs it and driven over its DevTools protocol on a pipe.
//
//   auto browser = DevTools::Browser::Get();               // starts it when none runs
//   browser->Send("Target.createTarget", {{"url", "about:blank"}}, {},
//                 [](const Json::Document* result, const std::string& error) { ... });
//   auto events = browser->OnEvent(session, [](const std::string& method, const Json::Document& params) { ... });
//
// The browser reads commands on its fd 3 and writes replies and events on its fd 4, each
// message one JSON object followed by a NUL byte; a command's reply repeats its id, and a
// command for a page carries the page's session id. Here both ends are Unix socket pairs, so a
// write to a browser that has gone never raises SIGPIPE.
//
// The process: the program of the setting kBrowserSetting, else "chromium-headless-shell" or
// "chromium" on PATH; headless, a fresh temporary profile folder (removed when it ends), no
// network services of its own, "--no-sandbox" only when running as root, in a process group of
// its own. The base64 SHA-256 hashes of public keys in kTrustedKeysSetting are trusted as
// certificate keys besides the system's roots (tests and development serve loopback HTTPS with
// a throw-away PKI).
//
// What it guarantees:
// - Every command's done runs exactly once, on the main thread: with the result, or with an
//   error text (the browser's error message, or that the browser ended).
// - Events and replies reach the main thread in the order the browser sent them.
// - A browser that ends (crash, kill, its wrapper exiting) is noticed within a fraction of a
//   second: its whole process group is killed, Ended is raised on the main thread and the next
//   Get starts a new one.
// - Shutdown (the process-state reset, the app's quit, process exit) ends the process and its
//   group and waits for it, so no browser outlives the process that started it.
//
// Threads: Get, OnEvent and Shutdown on the main thread (Shutdown also while no main thread is
// set); Send from any thread. One I/O thread per browser does the reading and writing.
#pragma once

#include <sys/types.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/async/task.h"
#include "platform/base/event.h"
#include "platform/json/rules.h"

namespace Platform::WebView::DevTools {

inline constexpr const char* kBrowserSetting = "webview.browser";
// The error text of a command the browser can no longer answer.
inline constexpr const char* kEndedText = "The browser process ended.";
inline constexpr const char* kTrustedKeysSetting = "webview.trusted_spki";

class Browser : public std::enable_shared_from_this<Browser> {
 public:
  using Done = std::function<void(const Json::Document* result, const std::string& error)>;
  using EventHandler = std::function<void(const std::string& method, const Json::Document& params)>;

  // The running browser; starts one when none runs. InvalidOperationException when no browser
  // program is found or it cannot be started.
  static std::shared_ptr<Browser> Get();
  // The running browser, or null; never starts one.
  static std::shared_ptr<Browser> Running();
  // Ends the running browser, if any: asks it to close, kills its group when it has not ended
  // within two seconds, and waits for it.
  static void Shutdown();

  ~Browser();
  Browser(const Browser&) = delete;
  Browser& operator=(const Browser&) = delete;

  // Sends a command; session empty for the browser's own commands. done may be empty.
  void Send(const std::string& method, Json::Document params, const std::string& session, Done done);
  // The same as a task: the result, or InvalidOperationException with the error text.
  Task<Json::Document> Call(const std::string& method, Json::Document params = Json::Document::object(),
                            const std::string& session = {});

  // Events of one session ("" for the browser's own), on the main thread.
  [[nodiscard]] Subscription OnEvent(const std::string& session, EventHandler handler);
  // Raised once on the main thread when the process has ended.
  Event<> Ended;

  bool Alive() const;
  pid_t Pid() const { return pid_; }
  // The temporary profile folder, removed when the process has ended.
  const std::string& ProfileDir() const { return profile_dir_; }
  // The browser's own user agent; empty until it answered (the first command's reply comes
  // after it).
  const std::string& UserAgent() const { return user_agent_; }

  // Kills the process group at once, as a crash would (tests).
  void KillForTest();

 private:
  struct Io;
  Browser() = default;
  static std::shared_ptr<Browser> Start();
  void DispatchEvent(const std::string& session, const std::string& method, const Json::Document& params);
  void Stop(bool ask_first);

  pid_t pid_ = -1;
  std::string profile_dir_;
  std::string user_agent_;
  std::shared_ptr<Io> io_;
  struct Handlers;
  std::shared_ptr<Handlers> handlers_;
};

}  // namespace Platform::WebView::DevTools
