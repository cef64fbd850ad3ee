/*
 * Sources, tokens and registrations meet in one mutex-guarded CancelState. Registering stores a
 * callback under an id, cancelling takes the callbacks out and runs them with the mutex released,
 * and disposing a registration removes its callback or waits for it to end. Sources and tokens own
 * the state, while registrations, links and timers hold it weakly and so don't prolong its life.
 */
#include "platform/async/cancellation.h"

#include "platform/async/thread_pool.h"
#include "platform/async/timer_queue.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"

namespace Platform {
namespace detail {

// Takes one callback at a time, lowest id first, so a running callback can still unregister later
// ones: with ids 1, 2 and 3, if 1 disposes 3, only 1 and 2 run.
void CancelState::Cancel() {
  std::unique_lock lock(mu);
  // A second caller returns here at once, possibly while the first is still running callbacks.
  if (canceled) return;
  canceled = true;
  if (timer) {
    TimerQueue::Shared().Cancel(timer);
    timer = 0;
  }
  while (!callbacks.empty()) {
    auto it = callbacks.begin();
    uint64_t id = it->first;
    std::function<void()> callback = std::move(it->second);
    callbacks.erase(it);
    // Set before the lock is released: Remove no longer finds the id in the map and needs these
    // two fields to see that it is running.
    running_id = id;
    running_thread = std::this_thread::get_id();
    lock.unlock();
    try {
      callback();
    } catch (...) {
      Log::Exception(std::current_exception(), "cancellation callback failed");
    }
    // Its captures go before the lock is taken again: they may own the registration, whose
    // disposal takes the lock.
    callback = nullptr;
    lock.lock();
    running_id = 0;
    running_thread = {};
    done.notify_all();
  }
}

uint64_t CancelState::Add(std::function<void()> callback) {
  std::lock_guard lock(mu);
  // Tested under the same lock as the insert, so a callback is either in the map before the drain
  // starts or refused. Ids start at 1, which leaves 0 free to mean refused.
  if (canceled) return 0;
  uint64_t id = ++next_id;
  callbacks.emplace(id, std::move(callback));
  return id;
}

// A callback disposing a registration from the cancelling thread doesn't wait, since it would wait
// for itself. An id that has already finished differs from running_id and returns immediately.
void CancelState::Remove(uint64_t id) {
  std::unique_lock lock(mu);
  if (callbacks.erase(id)) return;
  // Running now on another thread: wait so its captures outlive it.
  if (running_thread != std::this_thread::get_id())
    done.wait(lock, [&] { return running_id != id; });
}

}  // namespace detail

CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

CancellationRegistration& CancellationRegistration::operator=(
    CancellationRegistration&& other) noexcept {
  if (this != &other) {
    Dispose();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

void CancellationRegistration::Dispose() {
  if (id_ == 0) return;
  if (auto state = state_.lock()) state->Remove(id_);
  id_ = 0;
  state_.reset();
}

bool CancellationToken::IsCancellationRequested() const {
  if (!state_) return false;
  std::lock_guard lock(state_->mu);
  return state_->canceled;
}

void CancellationToken::ThrowIfCancellationRequested() const {
  if (IsCancellationRequested()) throw OperationCanceledException("The operation was canceled.");
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
  if (!state_ || !callback) return {};
  // Add gets a copy, so the original can still run inline when it is refused. An exception then
  // reaches the caller of Register instead of the log.
  uint64_t id = state_->Add(callback);
  if (id == 0) {
    callback();
    return {};
  }
  return CancellationRegistration(state_, id);
}

CancellationTokenSource::CancellationTokenSource()
    : state_(std::make_shared<detail::CancelState>()) {}

CancellationTokenSource::CancellationTokenSource(std::chrono::milliseconds delay)
    : CancellationTokenSource() {
  CancelAfter(delay);
}

CancellationTokenSource::~CancellationTokenSource() { Release(); }

CancellationTokenSource& CancellationTokenSource::operator=(
    CancellationTokenSource&& other) noexcept {
  if (this != &other) {
    Release();
    state_ = std::move(other.state_);
    links_ = std::move(other.links_);
  }
  return *this;
}

void CancellationTokenSource::Release() {
  // Dropping a link may block until its callback, running on another thread, has finished.
  links_.clear();
  if (!state_) return;
  uint64_t timer;
  {
    std::lock_guard lock(state_->mu);
    timer = std::exchange(state_->timer, 0);
  }
  if (timer) TimerQueue::Shared().Cancel(timer);
}

CancellationTokenSource CancellationTokenSource::CreateLinked(
    const std::vector<CancellationToken>& tokens) {
  CancellationTokenSource source;
  // Weak, so a long-lived parent token doesn't keep the linked state alive through its callback.
  std::weak_ptr<detail::CancelState> weak = source.state_;
  for (const auto& token : tokens) {
    source.links_.push_back(token.Register([weak] {
      if (auto state = weak.lock()) state->Cancel();
    }));
  }
  return source;
}

bool CancellationTokenSource::IsCancellationRequested() const { return Token().IsCancellationRequested(); }

void CancellationTokenSource::Cancel() {
  if (state_) state_->Cancel();
}

void CancellationTokenSource::CancelAfter(std::chrono::milliseconds delay) {
  if (!state_ || delay.count() < 0) return;
  std::weak_ptr<detail::CancelState> weak = state_;
  uint64_t old;
  {
    std::lock_guard lock(state_->mu);
    if (state_->canceled) return;
    old = state_->timer;
  }
  if (old) TimerQueue::Shared().Cancel(old);
  // Callbacks run on the pool, not on the timer thread, since continuations run inline.
  uint64_t timer = TimerQueue::Shared().Schedule(delay, [weak] {
    ThreadPool::Shared().Post([weak] {
      if (auto state = weak.lock()) state->Cancel();
    });
  });
  std::lock_guard lock(state_->mu);
  state_->timer = timer;
}

}  // namespace Platform
