#include "platform/http/transfer_loop.h"

#include <pthread.h>

#include <cerrno>

#include "platform/async/main_thread.h"
#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"

namespace Platform::Http::detail {
namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kSpareHandles = 64;
// Kept-alive connections per loop. libcurl's own default shrinks with the transfers in the
// loop, closing connections of a burst as soon as part of it has ended.
constexpr long kMaxConnections = 64;
constexpr std::chrono::milliseconds kIdleWait{1000};
// While transfers run, the loop's thread looks in this often for one that nobody drives: a
// request whose caller neither waits for it nor awaits it.
constexpr std::chrono::milliseconds kWatchTick{20};

void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

const TaskContinuationRunner* Pool() { return &ThreadPoolContinuations(); }

std::exception_ptr Disposed() {
  return std::make_exception_ptr(TaskCanceledException("The HTTP client was disposed."));
}
std::exception_ptr Canceled() { return MakeTaskCanceledError(); }

}  // namespace

TransferLoop::TransferLoop(EasyHandle::Config config) : config_(std::move(config)) {
  EnsureCurl();
  multi_ = curl_multi_init();
  if (!multi_) throw InvalidOperationException("The HTTP transfer engine could not start.");
  curl_multi_setopt(multi_, CURLMOPT_MAXCONNECTS, kMaxConnections);
}

std::shared_ptr<TransferLoop> TransferLoop::Make(EasyHandle::Config config) {
  auto loop = std::make_shared<TransferLoop>(std::move(config));
  // The thread holds the loop until it ends, so the loop is never destroyed under its feet,
  // even when its last other holder lets go on this very thread.
  std::lock_guard lock(loop->mu_);
  loop->thread_ = std::thread([loop] {
    pthread_setname_np(pthread_self(), "http-transfer");
    loop->Background();
  });
  loop->background_id_ = loop->thread_.get_id();
  return loop;
}

TransferLoop::~TransferLoop() {
  Stop();
  spare_.clear();
  curl_multi_cleanup(multi_);
}

bool TransferLoop::HasWorkLocked() const {
  return !incoming_.empty() || !cancels_.empty() || active_count_.load() > 0;
}

void TransferLoop::WakeLocked() {
  urgent_ = true;
  if (driver_ != std::thread::id())
    curl_multi_wakeup(multi_);
  else
    cv_.notify_all();
}

void TransferLoop::KickLocked(bool caller_may_wait) {
  if (stopping_) {
    cv_.notify_all();
    return;
  }
  if (!HasWorkLocked()) {
    awaited_ = false;
    if (waiters_.load() > 0 || passive_waiters_ > 0) cv_.notify_all();
    return;
  }
  if (driver_ != std::thread::id()) return;
  // Right after a caller sent its request it is expected to wait for it and drive the loop
  // itself, so the loop's thread only watches; otherwise, or when a continuation waits for one
  // of the transfers, the loop's thread takes over now.
  if (awaited_ || !caller_may_wait) urgent_ = true;
  if (urgent_ || waiters_.load() > 0 || passive_waiters_ > 0 || !watching_) cv_.notify_all();
}

void TransferLoop::Release(bool caller_may_wait) {
  std::lock_guard lock(mu_);
  driver_ = std::thread::id();
  KickLocked(caller_may_wait);
}

void TransferLoop::Awaited() {
  std::lock_guard lock(mu_);
  awaited_ = true;
  KickLocked(false);
}

void TransferLoop::Start(std::shared_ptr<Transfer> transfer) {
  transfer->started = true;
  {
    std::lock_guard lock(mu_);
    if (!stopping_) {
      incoming_.push_back(std::move(transfer));
      WakeLocked();
      return;
    }
  }
  Complete(*transfer, Disposed(), Pool());
}

void TransferLoop::StartHere(std::shared_ptr<Transfer> transfer) {
  transfer->started = true;
  {
    std::unique_lock lock(mu_);
    if (stopping_) {
      lock.unlock();
      Complete(*transfer, Disposed(), Pool());
      return;
    }
    if (driver_ != std::thread::id()) {
      // One wake-up serves a batch: the driver takes every queued transfer at once.
      if (incoming_.empty()) curl_multi_wakeup(multi_);
      incoming_.push_back(std::move(transfer));
      return;
    }
    driver_ = std::this_thread::get_id();
  }
  Begin(transfer);
  Perform(nullptr, nullptr);
  // Alone, this transfer is its caller's to drive when it waits; with others running that
  // nobody drives, the loop's thread takes over.
  Release(active_count_.load() <= 1);
}

void TransferLoop::Wake() {
  std::lock_guard lock(mu_);
  if (driver_ != std::thread::id()) curl_multi_wakeup(multi_);
  cv_.notify_all();
}

void TransferLoop::Cancel(const std::shared_ptr<Transfer>& transfer) {
  transfer->cancel_requested = true;
  if (!transfer->started) {
    // Still waiting for its route: nothing on the loop to stop.
    Complete(*transfer, Canceled(), Pool(), false);
    Wake();
    return;
  }
  std::lock_guard lock(mu_);
  if (stopping_) return;
  cancels_.push_back(transfer);
  WakeLocked();
}

void TransferLoop::Stop() {
  bool on_own_thread;
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
    WakeLocked();
    cv_.notify_all();
    on_own_thread = std::this_thread::get_id() == background_id_;
  }
  if (!thread_.joinable()) return;
  if (on_own_thread)
    thread_.detach();
  else
    thread_.join();
}

void TransferLoop::DriveUntilDone(const Transfer& target, Clock::time_point deadline) {
  if (MainThread::IsCurrent()) return;
  const auto me = std::this_thread::get_id();
  {
    std::unique_lock lock(mu_);
    if (driver_ == me || me == background_id_) return;
    // With other transfers running, the thread that drives them ends this one too: asking it to
    // stand aside would only cost both threads a hand-over. Alone, the waiter takes over and
    // saves the hand-over of the reply.
    if (driver_ != std::thread::id() && active_count_.load() > 1) {
      ++passive_waiters_;
      cv_.wait_until(lock, deadline, [&] { return target.finished || stopping_ || driver_ == std::thread::id(); });
      --passive_waiters_;
      if (target.finished || stopping_ || driver_ != std::thread::id()) return;
    }
    ++waiters_;
    bool took = false;
    while (!target.finished && !stopping_) {
      if (driver_ == std::thread::id()) {
        driver_ = me;
        took = true;
        break;
      }
      if (driver_ == background_id_) curl_multi_wakeup(multi_);
      if (cv_.wait_until(lock, deadline) == std::cv_status::timeout) break;
    }
    --waiters_;
    if (!took) {
      // The loop's thread may have stood aside for this waiter.
      KickLocked(false);
      return;
    }
  }
  std::optional<Outcome> mine;
  while (!mine && !target.finished && !stopping_) {
    auto left = deadline - Clock::now();
    if (left <= Clock::duration::zero()) break;
    auto wait = std::min<Clock::duration>(kIdleWait, left);
    Pump(std::chrono::ceil<std::chrono::milliseconds>(wait), &target, &mine);
  }
  Release(false);
  // After the role is given back: the task's continuations are the waiter's own code.
  if (mine) Complete(*mine->transfer, std::move(mine->error), nullptr);
}

void Transfer::DriveUntilDone(Clock::time_point until) {
  if (auto driver = loop.lock()) driver->DriveUntilDone(*this, until);
}

void Transfer::Awaited() {
  if (auto driver = loop.lock()) driver->Awaited();
}

void TransferLoop::Background() {
  const auto me = std::this_thread::get_id();
  std::unique_lock lock(mu_);
  bool ticked = false;
  for (;;) {
    const bool free = driver_ == std::thread::id();
    if (stopping_ && free) break;
    const bool work = HasWorkLocked();
    if (!stopping_ && free && waiters_.load() == 0 && work && (urgent_ || ticked)) {
      driver_ = me;
      urgent_ = false;
      lock.unlock();
      for (;;) {
        Pump(kIdleWait, nullptr, nullptr);
        std::lock_guard check(mu_);
        if (stopping_ || waiters_.load() > 0 || !HasWorkLocked()) break;
      }
      lock.lock();
      driver_ = std::thread::id();
      if (waiters_.load() > 0 || passive_waiters_ > 0) cv_.notify_all();
      ticked = false;
      continue;
    }
    if (!work) awaited_ = false;
    watching_ = work && !stopping_;
    if (watching_) {
      ticked = cv_.wait_for(lock, kWatchTick) == std::cv_status::timeout;
    } else {
      cv_.wait(lock);
      ticked = false;
    }
  }
  watching_ = false;
  driver_ = me;
  lock.unlock();
  Shutdown();
}

void TransferLoop::Pump(std::chrono::milliseconds wait, const Transfer* target, std::optional<Outcome>* mine) {
  {
    std::lock_guard lock(mu_);
    taken_in_.swap(incoming_);
    taken_cancels_.swap(cancels_);
  }
  for (auto& t : taken_in_) Begin(t);
  taken_in_.clear();
  for (auto& t : taken_cancels_) CancelActive(t);
  taken_cancels_.clear();
  Perform(target, mine);
  if (mine && *mine) return;
  if (target && target->finished) return;
  curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait.count()), nullptr);
}

void TransferLoop::Perform(const Transfer* target, std::optional<Outcome>* mine) {
  int running = 0;
  curl_multi_perform(multi_, &running);
  int queued = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
    if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
  }
  Flush(target, mine);
}

std::unique_ptr<EasyHandle> TransferLoop::TakeHandle() {
  if (spare_.empty()) return std::make_unique<EasyHandle>(config_);
  auto handle = std::move(spare_.back());
  spare_.pop_back();
  return handle;
}

void TransferLoop::Recycle(std::unique_ptr<EasyHandle> handle) {
  handle->Detach();
  if (spare_.size() < kSpareHandles) spare_.push_back(std::move(handle));
}

void TransferLoop::Begin(const std::shared_ptr<Transfer>& t) {
  if (t->finished) return;  // cancelled while it waited for its route
  if (t->cancel_requested) {
    outgoing_.push_back({t, Canceled()});
    return;
  }
  if (Clock::now() >= t->deadline) {
    outgoing_.push_back({t, MapTransferError(CURLE_OPERATION_TIMEDOUT, *t, 0)});
    return;
  }
  std::unique_ptr<EasyHandle> handle;
  try {
    handle = TakeHandle();
  } catch (...) {
    outgoing_.push_back({t, std::current_exception()});
    return;
  }
  if (!handle->Attach(*t) || curl_multi_add_handle(multi_, handle->easy) != CURLM_OK) {
    Recycle(std::move(handle));
    outgoing_.push_back({t, std::make_exception_ptr(HttpRequestException("The request could not be started."))});
    return;
  }
  CURL* easy = handle->easy;
  active_.emplace(easy, Active{t, std::move(handle)});
  ++active_count_;
}

void TransferLoop::CancelActive(const std::shared_ptr<Transfer>& t) {
  if (!t->handle) return;  // not begun yet (Begin sees the request) or ended already
  if (t->headers_completion && t->head_done) return;  // sent: the token is done with it
  auto it = active_.find(t->handle->easy);
  if (it == active_.end() || it->second.transfer != t) return;
  Active active = std::move(it->second);
  active_.erase(it);
  --active_count_;
  curl_multi_remove_handle(multi_, active.handle->easy);
  Recycle(std::move(active.handle));
  outgoing_.push_back({t, Canceled()});
}

void TransferLoop::Finish(CURL* easy, CURLcode code) {
  auto it = active_.find(easy);
  if (it == active_.end()) return;
  Active active = std::move(it->second);
  active_.erase(it);
  --active_count_;
  curl_multi_remove_handle(multi_, easy);
  Transfer& t = *active.transfer;
  std::exception_ptr error;
  if (code == CURLE_OK) {
    error = FinishReply(easy, t);
  } else {
    long os_errno = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &os_errno);
    curl_off_t connected_after = 0;
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected_after);
    // The connect limit ran out, not the request's own: a connect failure.
    if (code == CURLE_OPERATION_TIMEDOUT && t.connect_timeout && connected_after == 0 &&
        Clock::now() < t.deadline) {
      code = CURLE_COULDNT_CONNECT;
      os_errno = ETIMEDOUT;
    }
    error = MapTransferError(code, t, os_errno);
  }
  if (error && t.headers_completion && t.head_done) {
    FailBody(easy, t, std::move(error), code);
    error = nullptr;
  }
  Recycle(std::move(active.handle));
  outgoing_.push_back({std::move(active.transfer), std::move(error)});
}

void TransferLoop::Flush(const Transfer* target, std::optional<Outcome>* mine) {
  if (outgoing_.empty()) return;
  flushing_.swap(outgoing_);
  for (auto& outcome : flushing_) {
    if (mine && outcome.transfer.get() == target)
      *mine = std::move(outcome);
    else
      Complete(*outcome.transfer, std::move(outcome.error), Pool());
  }
  flushing_.clear();
  // Waiters that did not get the role may have just had their task ended.
  std::lock_guard lock(mu_);
  if (waiters_.load() > 0 || passive_waiters_ > 0) cv_.notify_all();
}

void TransferLoop::Shutdown() {
  {
    std::lock_guard lock(mu_);
    taken_in_.swap(incoming_);
    cancels_.clear();
  }
  for (auto& t : taken_in_) Complete(*t, Disposed(), Pool());
  taken_in_.clear();
  for (auto& [easy, active] : active_) {
    curl_multi_remove_handle(multi_, easy);
    active.handle->Detach();
    Complete(*active.transfer, Disposed(), Pool());
  }
  active_.clear();
  active_count_ = 0;
  Flush(nullptr, nullptr);
}

}  // namespace Platform::Http::detail
