/*
 * Runs a headless browser process and talks DevTools JSON with it over two socket pairs, each
 * message ended by a zero byte. Send numbers a command, files its callback and queues its text
 * under Io's mutex; the I/O thread in Io::Run writes and reads, and posts answers and events to
 * the main thread. Get hands out the browser kept in the registry, or starts a new one when that
 * is missing or has ended. However the browser ends, Io::End fails the waiting commands, removes
 * the profile folder and posts Ended.
 */
#include "platform/webview/devtools_browser.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/settings.h"
#include "platform/base/text.h"
#include "platform/json/json.h"

extern char** environ;

namespace Platform::WebView::DevTools {
namespace {

// Whether a process of the group is still there, other than one that has ended and waits to be
// reaped.
bool GroupAlive(pid_t group) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
    std::ifstream stat(entry.path() / "stat");
    std::string line;
    if (!std::getline(stat, line)) continue;
    // The name in parentheses may contain ")" itself, so the fields start behind the last one. "9
    // (sh) Z 1 9" gives state Z, parent 1, group 9, which does not count: otherwise the wait in
    // Run would use up its whole time on processes that only await reaping.
    const size_t end = line.rfind(')');
    if (end == std::string::npos || end + 2 >= line.size()) continue;
    std::istringstream rest(line.substr(end + 2));
    char state = 0;
    pid_t parent = 0, pgid = 0;
    rest >> state >> parent >> pgid;
    if (pgid == group && state != 'Z' && state != 'X') return true;
  }
  return false;
}

// How long Stop(true) waits after Browser.close before it kills the group.
constexpr auto kCloseGrace = std::chrono::seconds(2);

// The mutex guards the pointer alone, and is not held while a browser starts or stops.
struct Registry {
  std::mutex mu;
  std::shared_ptr<Browser> running;
};

Registry& State() {
  // Never freed, so the exit hook can still lock it while static objects are being destroyed.
  static Registry* registry = new Registry;
  return *registry;
}

void DefineSettings() {
  Settings::Define(kBrowserSetting, "");
  Settings::Define(kTrustedKeysSetting, "");
}

// Runs during static initialisation, so the settings are defined and the shutdown is registered
// without a call from the application.
const bool registered = [] {
  DefineSettings();
  return ProcessState::Register("webview.browser", [] { Browser::Shutdown(); }, ProcessState::kPlatform);
}();

bool IsExecutable(const std::string& path) {
  struct stat st {};
  // A directory can pass the X_OK test too, hence the check for a regular file.
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string FindOnPath(const std::string& name) {
  // A name with a slash is a path and is not searched for. Otherwise the first match in PATH order
  // wins, and an empty result means not found.
  if (name.find('/') != std::string::npos) return IsExecutable(name) ? name : std::string();
  const char* path = std::getenv("PATH");
  for (const std::string& dir : Text::Split(path ? path : "/usr/local/bin:/usr/bin:/bin", ":")) {
    if (dir.empty()) continue;
    std::string candidate = dir + "/" + name;
    if (IsExecutable(candidate)) return candidate;
  }
  return {};
}

std::string FindProgram() {
  const std::string configured = Settings::Get(kBrowserSetting);
  if (!configured.empty()) {
    std::string found = FindOnPath(configured);
    // A configured program that is missing is an error; falling back to another browser would hide
    // the wrong setting.
    if (found.empty())
      throw InvalidOperationException("The browser program '" + configured + "' of the setting " + kBrowserSetting +
                                      " is not there.");
    return found;
  }
  for (const char* name : {"chromium-headless-shell", "chromium"})
    if (std::string found = FindOnPath(name); !found.empty()) return found;
  throw InvalidOperationException(
      "No headless browser was found: install chromium-headless-shell (scripts/install-deps) or name one in the "
      "setting " + std::string(kBrowserSetting) + ".");
}

// A descriptor numbered 10 or above, close-on-exec: clear of the browser's 3 and 4.
int MoveHigh(int fd) {
  // Picks the lowest free number from 10 up, so 3 becomes 10, or 11 when 10 is taken.
  int high = ::fcntl(fd, F_DUPFD_CLOEXEC, 10);
  ::close(fd);
  return high;
}

void PostToMain(std::function<void()> action) { MainThread::Post(std::move(action)); }

}  // namespace

// Used on the main thread only, so it needs no lock. The number beside each handler lets a
// subscription remove exactly its own entry.
struct Browser::Handlers {
  uint64_t next = 0;
  std::map<std::string, std::vector<std::pair<uint64_t, EventHandler>>> by_session;
};

// What the I/O thread and the senders share.
struct Browser::Io {
  int command_fd = -1;  // the browser's fd 3, our writing end
  int event_fd = -1;    // the browser's fd 4, our reading end
  int wake_fd = -1;
  pid_t pid = -1;
  std::string profile_dir;
  std::weak_ptr<Browser> owner;

  // Guards outgoing, pending, next_id and ended; alive and finished are atomic and can be read
  // without it.
  std::mutex mu;
  std::string outgoing;
  std::map<int64_t, Done> pending;
  int64_t next_id = 0;
  bool ended = false;
  std::condition_variable ended_cv;
  // Turns false when End begins, while ended turns true when End is done. Between the two, new
  // commands are refused but the clean-up is still going on.
  std::atomic<bool> alive{true};
  // Set once the group was killed for good: its id may then belong to someone else.
  std::atomic<bool> finished{false};
  std::thread thread;

  // Without this a queued command could lie until the poll times out. Several wakes before the
  // thread runs add up in the counter and are taken by one read.
  void Wake() const {
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(wake_fd, &one, sizeof one);
  }

  void KillGroup() const {
    // The browser leads its own group, so -pid reaches its helpers too. The test for a positive
    // pid matters: an unset -1 would turn into process 1, and 0 into our own group.
    if (pid > 0 && !finished) ::kill(-pid, SIGKILL);
  }

  void Run();
  void Dispatch(std::string_view text);
  void End();
};

// The I/O thread's whole life: it serves both sockets until the browser closes its end, its
// process exits or poll fails, then kills what is left, reaps and cleans up through End.
void Browser::Io::Run() {
  std::string incoming;
  char buffer[64 * 1024];
  bool reaped = false;
  for (;;) {
    bool want_write;
    {
      std::lock_guard lock(mu);
      want_write = !outgoing.empty();
    }
    // command_fd comes last so that it can be left out when nothing is queued: an idle socket is
    // writable, and poll would return at once, round after round.
    pollfd fds[3] = {{event_fd, POLLIN, 0}, {wake_fd, POLLIN, 0}, {command_fd, POLLOUT, 0}};
    // The exit of the process wakes no descriptor here, so the timeout makes the waitpid below run
    // about every 100 ms even when the sockets are silent.
    int ready = ::poll(fds, want_write ? 3 : 2, 100);
    if (ready < 0 && errno != EINTR) break;
    if (fds[1].revents & POLLIN) {
      uint64_t count;
      [[maybe_unused]] ssize_t n = ::read(wake_fd, &count, sizeof count);
    }
    if (want_write) {
      std::lock_guard lock(mu);
      while (!outgoing.empty()) {
        // The flags keep the call from blocking while mu is held, and turn a closed far end into
        // an error instead of a SIGPIPE.
        ssize_t n = ::send(command_fd, outgoing.data(), outgoing.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
          // A send may take only part: of 200000 bytes with 131072 taken, 68928 stay queued for
          // the next turn of this loop.
          outgoing.erase(0, static_cast<size_t>(n));
          continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) break;
        outgoing.clear();  // the browser's end is gone; the read side notices
        break;
      }
    }
    bool closed = false;
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      // Reads until the socket is empty. Text that arrived before the end of file is still
      // dispatched below, because closed is acted on only after that.
      for (;;) {
        ssize_t n = ::recv(event_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n > 0) {
          incoming.append(buffer, static_cast<size_t>(n));
          continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EINTR)) closed = true;
        break;
      }
      // Messages do not keep to read boundaries. From {"id":1}, a zero byte and {"me the first 8
      // bytes are dispatched, start moves to 9, and {"me stays until its rest arrives.
      size_t start = 0;
      for (size_t end; (end = incoming.find('\0', start)) != std::string::npos; start = end + 1)
        Dispatch(std::string_view(incoming).substr(start, end - start));
      incoming.erase(0, start);
    }
    // The program started may be a wrapper of the browser: its exit ends the browser too.
    if (!reaped && ::waitpid(pid, nullptr, WNOHANG) == pid) reaped = true;
    if (closed || reaped) break;
  }
  // Needed on every way out, also after a polite close: helpers may outlive the process that was
  // started.
  KillGroup();
  if (!reaped) ::waitpid(pid, nullptr, 0);
  // The kernel ends the group's other processes as it gets to them: a shutdown waits, briefly,
  // until none is left running.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (GroupAlive(pid) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // From here KillGroup does nothing.
  finished = true;
  End();
}

// Sorts one message by shape: an integer id marks the answer to a command, and a method without
// such an id marks an event. What fits neither is dropped.
void Browser::Io::Dispatch(std::string_view text) {
  Json::Document message;
  try {
    message = Json::ParseDocument(text);
  } catch (...) {
    Log::Warning("The browser sent a message that is not JSON; it is ignored.");
    return;
  }
  if (!message.is_object()) return;
  if (auto id = message.find("id"); id != message.end() && id->is_number_integer()) {
    Done done;
    {
      std::lock_guard lock(mu);
      auto it = pending.find(id->get<int64_t>());
      // The entry is taken out under the lock, so a callback is used once; an id nobody waits for
      // is ignored.
      if (it == pending.end()) return;
      done = std::move(it->second);
      pending.erase(it);
    }
    if (!done) return;
    std::string error;
    Json::Document result = Json::Document::object();
    if (auto e = message.find("error"); e != message.end()) {
      error = e->is_object() && e->contains("message") && (*e)["message"].is_string()
                  ? (*e)["message"].get<std::string>()
                  : std::string("The browser refused the command.");
      // An empty error text means success in the posted call below, so a refusal without words
      // needs some text.
      if (error.empty()) error = "The browser refused the command.";
    } else if (auto r = message.find("result"); r != message.end()) {
      result = std::move(*r);
    }
    // The result lives in the posted closure, so the pointer handed to the callback is good only
    // during that call.
    PostToMain([done = std::move(done), result = std::move(result), error = std::move(error)] {
      done(error.empty() ? &result : nullptr, error);
    });
    return;
  }
  auto method = message.find("method");
  if (method == message.end() || !method->is_string()) return;
  std::string session;
  if (auto s = message.find("sessionId"); s != message.end() && s->is_string()) session = s->get<std::string>();
  Json::Document params = Json::Document::object();
  if (auto p = message.find("params"); p != message.end()) params = std::move(*p);
  // The weak pointer is resolved on the main thread, and an event is dropped when the browser
  // object has gone by then.
  PostToMain([owner = owner, session = std::move(session), name = method->get<std::string>(),
              params = std::move(params)] {
    if (auto browser = owner.lock()) browser->DispatchEvent(session, name, params);
  });
}

void Browser::Io::End() {
  // Cleared before the lock is taken. A Send that still saw it true has filed its callback by the
  // time of the swap, and a later one is refused, so no command is left without an answer.
  alive = false;
  std::map<int64_t, Done> failed;
  {
    std::lock_guard lock(mu);
    failed.swap(pending);
    outgoing.clear();
  }
  for (auto& [id, done] : failed)
    if (done) PostToMain([done = std::move(done)] { done(nullptr, kEndedText); });
  ::close(command_fd);
  ::close(event_fd);
  std::error_code ignored;
  // The group has been killed and waited for by now, so the folder is removed after its users.
  std::filesystem::remove_all(profile_dir, ignored);
  PostToMain([owner = owner] {
    if (auto browser = owner.lock())
      browser->Ended.RaiseGuarded([](const std::exception_ptr& e) { Log::Exception(e, "A browser-ended handler failed"); });
  });
  {
    // Set last, so whoever waits on ended_cv finds the folder dealt with and the callbacks posted.
    std::lock_guard lock(mu);
    ended = true;
  }
  ended_cv.notify_all();
}

std::shared_ptr<Browser> Browser::Get() {
  (void)registered;
  MainThread::Require("DevTools.Browser.Get");
  auto& state = State();
  {
    // The lock ends with this block because Shutdown below takes the same mutex, which is not
    // recursive.
    std::lock_guard lock(state.mu);
    if (state.running && state.running->Alive()) return state.running;
  }
  // A browser that ended is gone for good; its thread has finished or is finishing.
  Shutdown();
  auto browser = Start();
  std::lock_guard lock(state.mu);
  state.running = browser;
  return browser;
}

// May return a browser that has already ended: the registry keeps it until the next Get or
// Shutdown.
std::shared_ptr<Browser> Browser::Running() {
  auto& state = State();
  std::lock_guard lock(state.mu);
  return state.running;
}

std::shared_ptr<Browser> Browser::Start() {
  const std::string program = FindProgram();

  int commands[2], events[2];
  // Index 0 is our end and index 1 the browser's. Being sockets, not pipes, they allow send and
  // recv with flags for each call.
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, commands) != 0)
    throw InvalidOperationException(std::string("No pipe for the browser: ") + std::strerror(errno));
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, events) != 0) {
    ::close(commands[0]);
    ::close(commands[1]);
    throw InvalidOperationException(std::string("No pipe for the browser: ") + std::strerror(errno));
  }
  // Made after the pipes, so no failure before the browser runs leaves the folder behind.
  std::string profile = (std::filesystem::temp_directory_path() / "korvane-browser-XXXXXX").string();
  // mkdtemp creates the folder and writes its real name over the X's, so profile is the true path
  // from here on.
  if (!::mkdtemp(profile.data())) {
    // Saved first, since the close calls may change errno.
    const int error = errno;
    for (int fd : {commands[0], commands[1], events[0], events[1]}) ::close(fd);
    throw InvalidOperationException(std::string("No profile folder for the browser: ") + std::strerror(error));
  }
  // Must come before the spawn: if events[1] were 3, placing commands[1] on 3 would overwrite it
  // before it had been copied to 4.
  for (int* fd : {&commands[0], &commands[1], &events[0], &events[1]}) *fd = MoveHigh(*fd);

  std::vector<std::string> args = {program,
                                   "--headless",
                                   "--remote-debugging-pipe",
                                   "--user-data-dir=" + profile,
                                   "--disable-gpu",
                                   "--no-first-run",
                                   "--disable-background-networking",
                                   "--disable-component-update",
                                   "--disable-sync",
                                   "--hide-scrollbars",
                                   "--mute-audio"};
  // The browser's own sandbox needs privileges a root process may not drop into.
  if (::geteuid() == 0) args.push_back("--no-sandbox");
  // Blanks and empty parts are dropped, so "k1, ,k2" is passed as "k1,k2"; with no key left, the
  // option is not given at all.
  std::vector<std::string> keys;
  for (const std::string& key : Text::Split(Settings::Get(kTrustedKeysSetting), ","))
    if (auto trimmed = Text::Trim(key); !trimmed.empty()) keys.emplace_back(trimmed);
  if (!keys.empty()) args.push_back("--ignore-certificate-errors-spki-list=" + Text::Join(keys, ","));
  // These pointers lead into the strings of args, which must not change or grow until the spawn is
  // done.
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, commands[1], 3);
  posix_spawn_file_actions_adddup2(&actions, events[1], 4);
  // Comes after the two copies, since it closes their sources as well. It also keeps the browser
  // from inheriting descriptors that were opened without close-on-exec.
  posix_spawn_file_actions_addclosefrom_np(&actions, 5);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  // A child inherits blocked and ignored signals, so it gets an empty mask, and the default action
  // for these three, whatever this process has set.
  sigset_t none, defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  sigaddset(&defaults, SIGTERM);
  sigaddset(&defaults, SIGINT);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  // A group of its own, so its helpers end with it.
  posix_spawnattr_setpgroup(&attr, 0);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t pid = -1;
  // Returns the error number itself and does not use errno, hence strerror(spawned) below.
  const int spawned = ::posix_spawn(&pid, program.c_str(), &actions, &attr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attr);
  ::close(commands[1]);
  ::close(events[1]);
  if (spawned != 0) {
    ::close(commands[0]);
    ::close(events[0]);
    std::error_code ignored;
    std::filesystem::remove_all(profile, ignored);
    throw InvalidOperationException("The browser '" + program + "' could not be started: " + std::strerror(spawned));
  }

  auto browser = std::shared_ptr<Browser>(new Browser());
  browser->pid_ = pid;
  browser->profile_dir_ = profile;
  browser->handlers_ = std::make_shared<Handlers>();
  auto io = std::make_shared<Io>();
  // Only our ends are left open in this process. A copy of the browser's end kept here would stop
  // event_fd from ever reporting end of file.
  io->command_fd = commands[0];
  io->event_fd = events[0];
  io->wake_fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  io->pid = pid;
  io->profile_dir = profile;
  io->owner = browser;
  browser->io_ = io;
  // The thread shares ownership of io, so io stays valid for as long as Run is working.
  io->thread = std::thread([io] { io->Run(); });

  // A function-local static, so the hook is registered once however many browsers are started.
  static const bool exit_hook = [] {
    // Last resort at process exit: tests and the app shut the browser down before this.
    std::atexit([] {
      if (auto running = Running()) running->Stop(false);
    });
    return true;
  }();
  (void)exit_hook;

  // A strong pointer would close a circle: the browser owns io, io holds the pending callback, and
  // the callback would own the browser.
  std::weak_ptr<Browser> weak = browser;
  browser->Send("Browser.getVersion", Json::Document::object(), {}, [weak](const Json::Document* result, const std::string&) {
    auto self = weak.lock();
    if (self && result && result->contains("userAgent") && (*result)["userAgent"].is_string())
      self->user_agent_ = (*result)["userAgent"].get<std::string>();
  });
  Log::Info("The headless browser started (process " + std::to_string(pid) + ").");
  return browser;
}

Browser::~Browser() {
  // A thread that is still joinable ends the program when destroyed, so it is stopped and joined
  // first. wake_fd is closed only after that, because the thread polls it to its end.
  if (io_ && io_->thread.joinable()) Stop(false);
  if (io_ && io_->wake_fd >= 0) ::close(io_->wake_fd);
}

bool Browser::Alive() const { return io_ && io_->alive; }

// The callback is always posted, also when the browser has ended, so it does not run inside this
// call.
void Browser::Send(const std::string& method, Json::Document params, const std::string& session, Done done) {
  Json::Document message = Json::Document::object();
  {
    std::unique_lock lock(io_->mu);
    if (!io_->alive || io_->ended) {
      lock.unlock();
      if (done) PostToMain([done = std::move(done)] { done(nullptr, kEndedText); });
      return;
    }
    // Numbers start at 1 and are not reused; the answer is matched by them in Dispatch. The
    // callback is filed in the same locked step as the text, so an answer cannot come before its
    // entry.
    const int64_t id = ++io_->next_id;
    message["id"] = id;
    message["method"] = method;
    message["params"] = params.is_object() ? std::move(params) : Json::Document::object();
    if (!session.empty()) message["sessionId"] = session;
    io_->pending.emplace(id, std::move(done));
    io_->outgoing += Json::Dump(message);
    io_->outgoing += '\0';
  }
  io_->Wake();
}

Task<Json::Document> Browser::Call(const std::string& method, Json::Document params, const std::string& session) {
  auto source = std::make_shared<TaskCompletionSource<Json::Document>>();
  // Send reports a dead browser through this callback too, so the task ends with an exception, its
  // text led by the method's name, and does not hang.
  Send(method, std::move(params), session, [source, method](const Json::Document* result, const std::string& error) {
    if (result) source->TrySetResult(*result);
    else source->TrySetException(std::make_exception_ptr(InvalidOperationException(method + ": " + error)));
  });
  return source->GetTask();
}

// Handlers are found by the exact session id; events without one are filed under the empty name.
Subscription Browser::OnEvent(const std::string& session, EventHandler handler) {
  MainThread::Require("DevTools.Browser.OnEvent");
  const uint64_t token = ++handlers_->next;
  handlers_->by_session[session].emplace_back(token, std::move(handler));
  // The subscription may outlive the browser, and then removing the handler does nothing.
  std::weak_ptr<Handlers> weak = handlers_;
  return Subscription([weak, session, token] {
    auto handlers = weak.lock();
    if (!handlers) return;
    auto it = handlers->by_session.find(session);
    if (it == handlers->by_session.end()) return;
    std::erase_if(it->second, [token](const auto& entry) { return entry.first == token; });
    if (it->second.empty()) handlers->by_session.erase(it);
  });
}

void Browser::DispatchEvent(const std::string& session, const std::string& method, const Json::Document& params) {
  auto it = handlers_->by_session.find(session);
  if (it == handlers_->by_session.end()) return;
  // A handler may unsubscribe itself or others: run a copy.
  const auto handlers = it->second;
  // Handlers run in the order they were added, and one that throws is logged without keeping the
  // event from the rest. One removed during this pass still gets this event.
  for (const auto& [token, handler] : handlers) {
    try {
      handler(method, params);
    } catch (...) {
      Log::Exception(std::current_exception(), "A browser event handler failed");
    }
  }
}

// Only kills; the I/O thread notices and goes through the same ending as for a crash.
void Browser::KillForTest() { io_->KillGroup(); }

// Ends the process and returns once the thread has finished. Calling it again is harmless, since
// ended is then already true and the thread joined.
void Browser::Stop(bool ask_first) {
  if (!io_) return;
  if (ask_first && io_->alive) Send("Browser.close", Json::Document::object(), {}, nullptr);
  {
    std::unique_lock lock(io_->mu);
    // Without asking first the wait is zero, a single look at ended, and a browser still running
    // is killed at once.
    if (!io_->ended_cv.wait_for(lock, ask_first ? kCloseGrace : std::chrono::milliseconds(0),
                                [&] { return io_->ended; })) {
      lock.unlock();
      io_->KillGroup();
    }
  }
  // Outside the lock, because End needs mu to finish.
  if (io_->thread.joinable()) io_->thread.join();
}

void Browser::Shutdown() {
  std::shared_ptr<Browser> browser;
  {
    auto& state = State();
    std::lock_guard lock(state.mu);
    // Taken out of the registry first, so Running returns null at once and the stop, which can
    // take seconds, does not hold the registry's lock. A second call finds nothing to do.
    browser = std::move(state.running);
  }
  if (browser) browser->Stop(true);
}

}  // namespace Platform::WebView::DevTools
