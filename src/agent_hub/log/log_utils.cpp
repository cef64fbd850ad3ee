#include "agent_hub/log/log_utils.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>

#include "agent_hub/log/secret_redaction.h"
#include "platform/async/delay.h"
#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/base/text.h"
#include "platform/crypto/base64.h"
#include "platform/engine/application.h"

namespace Halvern {
namespace {

namespace fs = std::filesystem;

// The writer's "has ended" signal; StopLogCache blocks on it.
class Completion {
 public:
  void Signal() {
    {
      std::lock_guard lock(mu_);
      done_ = true;
    }
    cv_.notify_all();
  }
  void Wait() {
    std::unique_lock lock(mu_);
    cv_.wait(lock, [&] { return done_; });
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool done_ = false;
};

struct CacheState {
  // Module switches and the global switch of the one-argument ShowLog.
  std::mutex modules_mu;
  std::map<std::string, bool, std::less<>> modules;
  std::atomic<bool> enabled{false};

  // Start, stop and the writer's hand-over.
  std::mutex mu;
  bool cache_on = false;
  std::shared_ptr<Platform::CancellationTokenSource> cts;
  std::shared_ptr<Completion> completion;
  Platform::Subscription capture;

  std::atomic<int64_t> interval_ms{0};
  std::atomic<int64_t> max_size{LogUtils::kDefaultMaxLogSize};
  std::atomic<int64_t> charged{0};
  std::atomic<bool> is_writing{false};

  // logLock and what it guards. `capturing` goes false when the writer ends on its own, so
  // nothing piles up that no writer will take.
  std::mutex log_mu;
  std::string log_str;
  bool capturing = false;

  void ResetModules() {
    std::lock_guard lock(modules_mu);
    modules = {{"UnityIAP", false}, {"Payment", false}};
  }
};

CacheState& State() {
  // Never destroyed: threads may still log while the process exits.
  static CacheState* state = [] {
    auto* s = new CacheState;
    s->ResetModules();
    return s;
  }();
  return *state;
}

// The cache may hold personal data: owner-only.
void AppendToFile(const std::string& path, std::string_view data) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (fd < 0) throw Platform::IOException(path + ": " + std::strerror(errno));
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      ::close(fd);
      throw Platform::IOException(path + ": " + std::strerror(error));
    }
    done += static_cast<size_t>(n);
  }
  if (::close(fd) != 0) throw Platform::IOException(path + ": " + std::strerror(errno));
}

void StopCapture(CacheState& s) {
  std::lock_guard lock(s.log_mu);
  s.capturing = false;
  std::string().swap(s.log_str);
}

// Stops and waits for the writer; at once when the cache was never started.
void StopWriter(CacheState& s) {
  std::shared_ptr<Platform::CancellationTokenSource> cts;
  std::shared_ptr<Completion> completion;
  Platform::Subscription capture;
  {
    std::lock_guard lock(s.mu);
    if (!s.cts) return;
    cts = s.cts;
    completion = s.completion;
    capture = std::move(s.capture);
    s.cache_on = false;
  }
  // Outside the lock: a cancelled wait finishes the writer on this thread.
  cts->Cancel();
  capture.Reset();
  if (completion) completion->Wait();
}

const bool registered = Platform::ProcessState::Register("agent_hub.log_utils", [] {
  CacheState& s = State();
  StopWriter(s);
  {
    std::lock_guard lock(s.mu);
    s.cts.reset();
    s.completion.reset();
  }
  {
    std::lock_guard lock(s.log_mu);
    s.capturing = false;
    s.log_str.clear();
  }
  s.ResetModules();
  s.enabled = false;
  s.interval_ms = 0;
  s.max_size = LogUtils::kDefaultMaxLogSize;
  s.charged = 0;
  s.is_writing = false;
});

}  // namespace

void LogUtils::SetLogEnbale(const std::string& moduleName, bool state) {
  auto& s = State();
  std::lock_guard lock(s.modules_mu);
  s.modules[moduleName] = state;
}

void LogUtils::ShowLog(const std::string& moduleName, std::string_view msg) {
  auto& s = State();
  {
    std::lock_guard lock(s.modules_mu);
    auto it = s.modules.find(moduleName);
    if (it != s.modules.end() && !it->second) return;
  }
  std::string line(Platform::kKitLogPrefix);
  line += moduleName;
  line += ' ';
  line += msg;
  Platform::Log::Info(line);
}

void LogUtils::ShowLog(std::string_view msg) {
  if (State().enabled) Platform::Log::Info(msg);
}

void LogUtils::StartLogCache(int64_t cacheInterval, int64_t cacheSize) {
  auto& s = State();
  s.interval_ms = cacheInterval;
  s.max_size = cacheSize;
  std::unique_lock lock(s.mu);
  if (s.cache_on) {
    lock.unlock();
    Platform::Log::Info(std::string(Platform::kKitLogPrefix) + "LogCache Has Enabled");
    return;
  }
  s.cache_on = true;
  s.completion = std::make_shared<Completion>();
  try {
    if (fs::exists(LogPath())) {
      if (fs::exists(BackupPath())) fs::remove(BackupPath());
      fs::rename(LogPath(), BackupPath());
    }
  } catch (...) {
    Platform::Log::Exception(std::current_exception());
  }
  try {
    {
      std::lock_guard log_lock(s.log_mu);
      s.capturing = true;
    }
    s.capture = Platform::Log::Subscribe(&LogUtils::HandleLog);
    s.cts = std::make_shared<Platform::CancellationTokenSource>();
    auto token = s.cts->Token();
    Platform::Forget(Platform::RunOnThreadPool([token] { return WriteLogToFile(token); }),
                     "log cache writer");
  } catch (...) {
    if (!s.cts) s.cts = std::make_shared<Platform::CancellationTokenSource>();
    s.completion->Signal();
    Platform::Log::Exception(std::current_exception());
  }
}

void LogUtils::StopLogCache() { StopWriter(State()); }

void LogUtils::ClearLogCache() {
  try {
    StopLogCache();
    for (const auto& path : {LogPath(), BackupPath()}) {
      if (fs::exists(path)) fs::remove(path);
    }
  } catch (const std::exception& e) {
    Platform::Log::Warning(std::string("Exception occurred when trying to clear log cache: ") + e.what());
  }
}

void LogUtils::HandleLog(const std::string& logString, const std::string& stackTrace,
                         Platform::LogType) {
  if (!Platform::Application::IsPlaying()) return;
  std::string message = RedactSecrets(logString);
  std::string stack = RedactSecrets(stackTrace);
  auto& s = State();
  std::lock_guard lock(s.log_mu);
  if (!s.capturing) return;
  s.log_str += message;
  s.log_str += '\n';
  s.log_str += stack;
  s.log_str += '\n';
}

Platform::Task<void> LogUtils::WriteLogToFile(Platform::CancellationToken token) {
  auto& s = State();
  std::shared_ptr<Platform::CancellationTokenSource> cts;
  std::shared_ptr<Completion> completion;
  {
    std::lock_guard lock(s.mu);
    cts = s.cts;
    completion = s.completion;
  }
  auto finish = [&](bool stop_capture) {
    if (stop_capture) StopCapture(s);
    if (completion) completion->Signal();
  };

  for (;;) {
    std::string batch;
    if (!s.is_writing.exchange(true)) {
      std::lock_guard lock(s.log_mu);
      batch.swap(s.log_str);
    }
    const int64_t n = 2 * static_cast<int64_t>(Platform::Text::Utf16Length(batch));
    const int64_t charged = s.charged.load();
    const int64_t limit = s.max_size.load();
    if (charged + n >= limit) {
      if (cts) cts->Cancel();
      s.is_writing = false;
      Platform::Log::Info(Platform::Text::FormatIndexed(
          std::string(Platform::kKitLogPrefix) +
              "Has Cache Limit.hasCacheCount:{0}log.Length:{1}MAX_LOG_SIZE:{2}",
          {std::to_string(charged), std::to_string(n), std::to_string(limit)}));
      finish(true);
      co_return;
    }

    std::string write_error;
    if (!batch.empty()) {
      try {
        AppendToFile(LogPath(), Platform::Crypto::Base64Encode(batch));
        s.charged += n;
      } catch (const std::exception& e) {
        write_error = e.what();
        if (write_error.empty()) write_error = "write failed";
      }
    }
    s.is_writing = false;
    if (!write_error.empty()) {
      Platform::Log::Warning(std::string(Platform::kKitLogPrefix) + "Write operation cancelled." +
                             write_error);
      finish(true);
      co_return;
    }

    bool cancelled = false;
    try {
      co_await Platform::Delay(std::chrono::milliseconds(s.interval_ms.load()), token);
    } catch (const Platform::OperationCanceledException&) {
      cancelled = true;
    }
    if (cancelled) {
      Platform::Log::Warning(std::string(Platform::kKitLogPrefix) + "Waiting cancelled.");
      finish(false);
      co_return;
    }
    if (token.IsCancellationRequested()) {
      finish(false);
      co_return;
    }
  }
}

std::string LogUtils::LogPath() {
  return (fs::path(Platform::Application::PersistentDataPath()) / "mt").string();
}

std::string LogUtils::BackupPath() {
  return (fs::path(Platform::Application::PersistentDataPath()) / "mt_last").string();
}

int64_t LogUtils::HasCacheCount() { return State().charged; }
int64_t LogUtils::MaxLogSize() { return State().max_size; }

bool LogUtils::IsLogCacheEnabled() {
  auto& s = State();
  std::lock_guard lock(s.mu);
  return s.cache_on;
}

}  // namespace Halvern
