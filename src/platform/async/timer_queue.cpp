/*
 * One background thread sleeps until the earliest deadline and then runs the callbacks that are
 * due. A waiting timer is held twice under mu_: in entries_ by id, and in deadlines_ ordered by
 * due time, so the two must change together. Adding a timer wakes the thread, which looks at the
 * deadlines again. Callbacks run with mu_ released, so they may add or cancel timers themselves.
 */
#include "platform/async/timer_queue.h"

#include <algorithm>
#include <vector>

#include "platform/base/log.h"
#include "platform/base/process_state.h"

namespace Platform {

TimerQueue& TimerQueue::Shared() {
  // Held through a plain pointer, so no destructor runs at exit while the timer thread is still
  // using the object.
  static TimerQueue* queue = [] {
    auto* made = new TimerQueue;
    ProcessState::Register(
        "platform.timer_queue", [made] { made->CancelAll(); }, ProcessState::kEngine);
    return made;
  }();
  return *queue;
}

TimerQueue::TimerQueue() { thread_ = std::thread([this] { Loop(); }); }

TimerQueue::~TimerQueue() {
  {
    std::lock_guard lock(mu_);
    stopping_ = true;
  }
  cv_.notify_all();
  thread_.join();
}

TimerQueue::Id TimerQueue::Schedule(std::chrono::nanoseconds delay, std::function<void()> fn) {
  return Add(delay.count(), 0, std::move(fn));
}

TimerQueue::Id TimerQueue::ScheduleRepeating(std::chrono::nanoseconds period,
                                             std::function<void()> fn) {
  // Period 0 marks a one-shot entry, so a zero or negative period is stored as 1 ns to keep the
  // timer repeating.
  return Add(period.count(), std::max<int64_t>(1, period.count()), std::move(fn));
}

TimerQueue::Id TimerQueue::Add(int64_t delay, int64_t period, std::function<void()> fn) {
  int64_t due = GetClock().MonotonicNanos() + std::max<int64_t>(0, delay);
  Id id;
  {
    std::lock_guard lock(mu_);
    // Incremented before use, so the first id is 1.
    id = ++next_id_;
    entries_.emplace(id, Entry{due, period, std::make_shared<std::function<void()>>(std::move(fn))});
    deadlines_.emplace(due, id);
  }
  cv_.notify_all();
  return id;
}

bool TimerQueue::Cancel(Id id) {
  std::lock_guard lock(mu_);
  auto it = entries_.find(id);
  if (it == entries_.end()) return false;
  // Several timers can share one due time, so the pair to erase is found by its id within that
  // range.
  auto range = deadlines_.equal_range(it->second.due);
  for (auto d = range.first; d != range.second; ++d) {
    if (d->second == id) {
      deadlines_.erase(d);
      break;
    }
  }
  entries_.erase(it);
  return true;
}

void TimerQueue::CancelAll() {
  std::map<Id, Entry> dropped;  // callbacks go outside the lock: they may own timers themselves
  {
    std::lock_guard lock(mu_);
    dropped.swap(entries_);
    deadlines_.clear();
  }
}

size_t TimerQueue::Pending() const {
  std::lock_guard lock(mu_);
  return entries_.size();
}

void TimerQueue::Loop() {
  auto wake = [this] {
    // Taking the lock orders the wake-up after the loop's time check or before its wait.
    { std::lock_guard guard(mu_); }
    cv_.notify_all();
  };
  std::unique_lock lock(mu_);
  while (!stopping_) {
    Clock& clock = GetClock();
    if (watched_ != &clock) {
      watched_ = &clock;
      clock_subscription_ = clock.OnAdvanced(wake);
    }
    int64_t now = clock.MonotonicNanos();
    std::vector<std::shared_ptr<std::function<void()>>> due;
    while (!deadlines_.empty() && deadlines_.begin()->first <= now) {
      Id id = deadlines_.begin()->second;
      deadlines_.erase(deadlines_.begin());
      auto it = entries_.find(id);
      if (it == entries_.end()) continue;
      due.push_back(it->second.fn);
      if (it->second.period > 0) {
        // Re-armed before the callback runs, so Cancel from inside the callback stops it.
        it->second.due = std::max(it->second.due + it->second.period, now + 1);
        // A late timer skips the periods it missed: due at 100 with period 10 and seen at 135, it
        // is set to max(110, 136) = 136. Being later than now, it also cannot be picked again in
        // this pass.
        deadlines_.emplace(it->second.due, id);
      } else {
        entries_.erase(it);
      }
    }
    if (!due.empty()) {
      lock.unlock();
      // The copied shared_ptr keeps a function alive even if its timer is cancelled meanwhile.
      for (auto& fn : due) {
        try {
          (*fn)();
        } catch (...) {
          Log::Exception(std::current_exception(), "timer callback failed");
        }
      }
      lock.lock();
      // Callbacks took time and may have changed the timers, so the clock and the deadlines are
      // read afresh before any wait.
      continue;
    }
    // A manual clock moves only when advanced, which wakes this loop; the bounded wait covers a
    // clock swapped in meanwhile.
    std::chrono::nanoseconds wait = std::chrono::milliseconds(50);
    if (!clock.IsManual() && !deadlines_.empty())
      wait = std::min(wait, std::chrono::nanoseconds(deadlines_.begin()->first - now));
    cv_.wait_for(lock, wait);
  }
}

}  // namespace Platform
