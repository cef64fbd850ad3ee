/*
 * Queues log lines in runs that each belong to one endpoint and posts them in batches from the
 * thread pool. A line passes through ReceivedLog, which masks and queues it and may call Flush;
 * Flush takes the whole queue and hands it to PostRuns, which awaits one Post per run. The state
 * lives in a shared Impl that uploads hold on to, so they can outlast the LogCollector. mu guards
 * the log source, queue_mu the queue and the endpoint, and the two are never held together;
 * is_flushing admits one queued upload at a time.
 */
#include "agent_hub/log/log_collector.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

#include "agent_hub/log/logcat_listener.h"
#include "agent_hub/log/secret_redaction.h"
#include "platform/async/delay.h"
#include "platform/async/thread_pool.h"
#include "platform/base/date_time.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/base/thread_number.h"
#include "platform/http/content_decoding.h"
#include "platform/http/plain_http_client.h"
#include "platform/json/json.h"

namespace Halvern {
namespace {

constexpr int kAttempts = 3;
constexpr int64_t kRetryStepMs = 113;
constexpr int kFastestGzip = 1;

// "yyyy-MM-ddTHH:mm:ss" of the local time now.
std::string SortableNow() {
  Platform::DateTime now = Platform::DateTime::Now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", now.Year(), now.Month(),
                now.Day(), now.Hour(), now.Minute(), now.Second());
  return text;
}

std::string FormatLine(std::string_view level, std::string_view message) {
  std::string line = "[" + std::to_string(Platform::ManagedThreadId()) + "] " + SortableNow() + " ";
  line += level;
  line += ' ';
  line += message;
  return line;
}

// Formatted on the logging thread, so the line names that thread.
std::string FormatUnityLine(const std::string& message, const std::string& stack, Platform::LogType type) {
  std::string line = FormatLine(LogCollector::LogTypeToString(type), message);
  if (type != Platform::LogType::Log && !stack.empty()) line += "\n" + stack;
  return line;
}

// How a failed attempt goes on: the failure kinds of a connection that may work next time are
// tried again, other network failures drop the batch, anything else is logged and tried again.
enum class Failure { Retry, Drop, Other };

Failure Classify(const std::exception_ptr& error) {
  using namespace Platform;
  // Certificate and time-out failures are tested first because an HttpRequestException may wrap
  // them; if its chain also held an IOException, the later test would turn the drop into a retry.
  if (FindInChain<AuthenticationException>(error)) return Failure::Drop;
  if (FindInChain<TimeoutException>(error) || IsCancellation(error)) return Failure::Drop;
  if (FindInChain<HttpRequestException>(error)) {
    if (FindInChain<SocketException>(error) || FindInChain<IOException>(error)) return Failure::Retry;
    return Failure::Drop;
  }
  return Failure::Other;
}

// The reply as a LogPostResult; nullopt when the body holds nothing (empty, or JSON null).
std::optional<LogPostResult> ParseReply(const std::string& body) {
  // Whitespace alone counts as empty. A body that is not JSON throws from ParseDocument instead,
  // and Post then handles it as Failure::Other, with a pause before the next attempt.
  if (Platform::Text::Trim(body).empty()) return std::nullopt;
  auto document = Platform::Json::ParseDocument(body);
  if (document.is_null()) return std::nullopt;
  return Platform::Json::FromDocument<LogPostResult>(document);
}

}  // namespace

struct LogCollector::Impl : std::enable_shared_from_this<Impl> {
  // Not changed once published: Start puts a new object in its place, so a run keeps the URL and
  // session it was queued under.
  struct Endpoint {
    std::string url;
    std::string session;
  };
  // Lines that arrived while one endpoint was current: they go there, whenever they are sent.
  struct Run {
    std::shared_ptr<const Endpoint> endpoint;
    std::vector<std::string> lines;
  };

  LogCollectorOptions options;

  // The source.
  std::mutex mu;
  std::shared_ptr<LogcatListener> listener;
  Platform::Subscription logcat_subscription;
  Platform::Subscription engine_subscription;

  std::mutex queue_mu;
  // Null before the first Start; lines queued then go to the first endpoint.
  std::shared_ptr<const Endpoint> endpoint;
  std::deque<Run> runs;
  size_t queued = 0;

  // Set at construction, so the first line does not find an interval already over.
  std::atomic<int64_t> last_flush_ticks{Platform::DateTime::Now().Ticks()};
  std::atomic<int32_t> log_id{0};
  std::atomic<int32_t> is_flushing{0};

  void Start(std::string url, std::string session);
  void Stop();
  void ReceivedLog(std::string line);
  void Flush();
  std::shared_ptr<const Endpoint> CurrentEndpoint() {
    std::lock_guard lock(queue_mu);
    return endpoint;
  }
  Platform::Task<void> PostRuns(std::deque<Run> taken);
  Platform::Task<void> Post(std::shared_ptr<const Endpoint> to, std::vector<std::string> batch);

  Platform::Task<void> Wait(std::chrono::milliseconds pause) {
    return options.retry_wait ? options.retry_wait(pause) : Platform::Delay(pause);
  }
};

void LogCollector::Impl::Start(std::string url, std::string session) {
  Stop();
  {
    auto next = std::make_shared<const Endpoint>(Endpoint{std::move(url), std::move(session)});
    std::lock_guard lock(queue_mu);
    for (auto& run : runs)
      if (!run.endpoint) run.endpoint = next;
    endpoint = std::move(next);
  }
  std::shared_ptr<LogcatListener> logcat;
  {
    std::lock_guard lock(mu);
    if (!listener) listener = std::make_shared<LogcatListener>();
    logcat = listener;
  }
  // The callbacks hold a weak pointer because a line may still arrive on another thread while the
  // collector goes away; lock() then either keeps Impl alive for that line or drops the line.
  std::weak_ptr<Impl> weak = weak_from_this();
  if (logcat->canReadFromLogcat()) {
    auto subscription = logcat->logMessageReceivedThreaded.Subscribe([weak](const std::string& line) {
      if (auto self = weak.lock()) self->ReceivedLog(line);
    });
    {
      std::lock_guard lock(mu);
      logcat_subscription = std::move(subscription);
    }
    logcat->Start(std::nullopt);
    return;
  }
  auto subscription = Platform::Log::Subscribe(
      [weak](const std::string& message, const std::string& stack, Platform::LogType type) {
        if (auto self = weak.lock()) self->ReceivedLog(FormatUnityLine(message, stack, type));
      });
  std::lock_guard lock(mu);
  engine_subscription = std::move(subscription);
}

void LogCollector::Impl::Stop() {
  std::shared_ptr<LogcatListener> logcat;
  Platform::Subscription from_logcat;
  Platform::Subscription from_engine;
  {
    std::lock_guard lock(mu);
    logcat = listener;
    from_logcat = std::move(logcat_subscription);
    from_engine = std::move(engine_subscription);
  }
  // The sources end before the flush, so lines they delivered up to then are already queued. These
  // calls run outside mu on the handles moved out above; the listener itself is kept for the next
  // Start.
  if (logcat) logcat->Stop();
  from_logcat.Reset();
  from_engine.Reset();
  Flush();
}

void LogCollector::Impl::ReceivedLog(std::string line) {
  line = RedactSecrets(line);
  size_t waiting;
  {
    std::lock_guard lock(queue_mu);
    // Endpoints are compared by pointer, so a restart opens a new run even with the same URL and
    // session, and its lines go out in a separate request.
    if (runs.empty() || runs.back().endpoint != endpoint) runs.push_back({endpoint, {}});
    runs.back().lines.push_back(std::move(line));
    waiting = ++queued;
  }
  // Both limits are strict: 500 waiting lines start nothing, the 501st does. Flush locks queue_mu
  // itself, so it has to be called after the lock above is released.
  const int64_t since = Platform::DateTime::Now().Ticks() - last_flush_ticks.load();
  if (since > static_cast<int64_t>(FLUSH_INTERVAL * Platform::TimeSpan::kTicksPerSecond) ||
      waiting > FLUSH_LINES)
    Flush();
}

void LogCollector::Impl::Flush() {
  // The exchange claims the flag in one step, so of two threads flushing together one goes on and
  // the other returns, leaving the lines to it. From here on each way out must clear the flag, or
  // no later flush could start.
  if (is_flushing.exchange(1) == 1) return;
  last_flush_ticks = Platform::DateTime::Now().Ticks();
  std::deque<Run> taken;
  {
    std::lock_guard lock(queue_mu);
    taken.swap(runs);
    queued = 0;
  }
  if (taken.empty()) {
    is_flushing = 0;
    return;
  }
  auto self = shared_from_this();
  auto upload = Platform::RunOnThreadPool(
      [self, taken = std::move(taken)]() mutable { return self->PostRuns(std::move(taken)); });
  // Cleared when the last run has ended, retries and pauses included. The callback holds self so
  // that Impl lives until then, as PostRuns itself keeps no reference.
  upload.OnCompleted([self] { self->is_flushing = 0; });
}

Platform::Task<void> LogCollector::Impl::PostRuns(std::deque<Run> taken) {
  // Runs go one after the other: a newer session's lines wait until the earlier batch is delivered
  // or given up, which keeps the requests in arrival order.
  for (auto& run : taken) co_await Post(run.endpoint, std::move(run.lines));
}

Platform::Task<void> LogCollector::Impl::Post(std::shared_ptr<const Endpoint> to, std::vector<std::string> batch) {
  auto self = shared_from_this();  // the collector may go while this runs
  co_await Platform::SwitchToThreadPool();
  // Compressed and numbered once, ahead of the loop, so each attempt sends the same bytes under
  // the same LOG-ID: the number stands for the batch, not for the request.
  auto [encoding, body] = Compress(Platform::Text::Join(batch, "\n"));
  const std::string id = std::to_string(++log_id);
  const std::string url = to ? to->url : std::string();
  const std::string session = to ? to->session : std::string();

  for (int left = kAttempts; left > 0;) {
    // Counted down first, so that the continue for an empty reply uses up an attempt too and the
    // loop ends after three.
    --left;
    std::exception_ptr error;
    try {
      // The body is copied, since the request is moved into Send and a retry needs the bytes
      // again.
      Platform::Http::HttpRequest request{.method = "POST", .url = url, .body = body};
      request.headers.Set("Content-Type", "text/plain");
      request.headers.Set("LOG-ID", id);
      request.headers.Set("SESSION-ID", session);
      if (encoding) request.headers.Set("Content-Encoding", *encoding);
      Platform::Http::HttpResponse reply = co_await Platform::Http::PlainHttpClient::Send(std::move(request));
      if (!reply.IsSuccessStatusCode()) co_return;
      auto result = ParseReply(reply.body);
      if (!result) continue;
      // A nonzero err still ends the upload: the server has answered, so its refusal is logged and
      // the batch is not sent again.
      if (result->err != 0) {
        Platform::Log::Info(Platform::Text::FormatIndexed("failed post to log server, err {0}: {1}",
                                                          {std::to_string(result->err), result->msg}));
      }
      co_return;
    } catch (...) {
      // Kept for use below, because C++ does not allow co_await inside a catch handler and the
      // pause has to be awaited.
      error = std::current_exception();
    }
    switch (Classify(error)) {
      case Failure::Retry: break;
      case Failure::Drop: co_return;
      case Failure::Other: Platform::Log::Exception(error); break;
    }
    // left is 2, 1 and 0 here on the three attempts, so the pauses are 3, 4 and 5 times 113 ms.
    // The last failure waits as well, before the loss is logged.
    co_await Wait(std::chrono::milliseconds((5 - left) * kRetryStepMs));
    if (left == 0) break;
  }
  Platform::Log::Info("Failed to upload log " + id + " to " + url + "/" + session + ", log Lost");
}

LogCollector::LogCollector(LogCollectorOptions options) : impl_(std::make_shared<Impl>()) {
  impl_->options = std::move(options);
}

LogCollector::~LogCollector() { impl_->Stop(); }

void LogCollector::Start(std::string serverPostURL, std::string sessionID) {
  impl_->Start(std::move(serverPostURL), std::move(sessionID));
}

void LogCollector::Stop() { impl_->Stop(); }

void LogCollector::Label(std::string_view text) { impl_->ReceivedLog(FormatLine("L", text)); }

void LogCollector::ReceivedLog(std::string line) { impl_->ReceivedLog(std::move(line)); }

void LogCollector::ReceivedUnityLog(const std::string& line, const std::string& stackTrace,
                                    Platform::LogType type) {
  impl_->ReceivedLog(FormatUnityLine(line, stackTrace, type));
}

void LogCollector::Flush() { impl_->Flush(); }

bool LogCollector::IsFlushing() const { return impl_->is_flushing.load() == 1; }

// Goes past the queue and is_flushing, so it can run beside an upload that Flush started, and
// IsFlushing does not report it.
Platform::Task<void> LogCollector::postLogTextToServer(std::vector<std::string> lines) {
  return impl_->Post(impl_->CurrentEndpoint(), std::move(lines));
}

std::pair<std::optional<std::string>, std::string> LogCollector::Compress(std::string data) {
  // Measured on the joined text, with the newlines between the lines included.
  if (data.size() > 499) return {"gzip", CompressGzip(data)};
  return {std::nullopt, std::move(data)};
}

std::string LogCollector::CompressGzip(std::string_view data) {
  return Platform::Http::GzipCompress(data, kFastestGzip);
}

std::string LogCollector::LogTypeToString(Platform::LogType type) {
  switch (type) {
    case Platform::LogType::Error: return "E";
    case Platform::LogType::Assert: return "A";
    case Platform::LogType::Warning: return "W";
    case Platform::LogType::Log: return "I";
    case Platform::LogType::Exception: return "E";
  }
  return "V";
}

}  // namespace Halvern
