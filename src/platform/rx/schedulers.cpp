/*
 * Runs actions on the main thread, the thread pool or the calling thread, and adds delayed and
 * periodic runs through the shared TimerQueue. An action sits in a Cancelable owned by both the
 * queued work and the returned Disposable, so either may go first. Delayed work passes from the
 * timer to ScheduleDue, with a Pending record linking it to its Disposable. Periodic work counts
 * due ticks, and one runner at a time works them off.
 */
#include "platform/rx/schedulers.h"

#include <atomic>
#include <deque>
#include <mutex>

#include "platform/async/main_thread.h"
#include "platform/async/thread_pool.h"
#include "platform/async/timer_queue.h"
#include "platform/base/log.h"

namespace Platform::Rx {
namespace {

// An action that can be stopped until it starts.
struct Cancelable {
  // Read once, just before the action starts; setting it later does not interrupt a running
  // action.
  std::atomic<bool> canceled{false};
  std::function<void()> action;
};

std::shared_ptr<Cancelable> MakeCancelable(std::function<void()> action) {
  auto c = std::make_shared<Cancelable>();
  c->action = std::move(action);
  return c;
}

Disposable CancelHandle(std::shared_ptr<Cancelable> c) {
  return Disposable([c = std::move(c)] { c->canceled = true; });
}

// An exception escaping here would leave the trampoline marked as running, or a periodic due count
// above zero, and later work would only pile up.
void RunGuarded(const std::function<void()>& action) {
  try {
    action();
  } catch (...) {
    Log::Exception(std::current_exception(), "A scheduled stream action failed");
  }
}

class MainThreadSchedulerImpl final : public Scheduler {
 public:
  using Scheduler::Schedule;
  Disposable Schedule(std::function<void()> action) override {
    auto c = MakeCancelable(std::move(action));
    MainThread::Post([c] {
      if (!c->canceled) c->action();
    });
    return CancelHandle(std::move(c));
  }
  bool RunsInOrder() const override { return true; }
};

class ThreadPoolSchedulerImpl final : public Scheduler {
 public:
  using Scheduler::Schedule;
  Disposable Schedule(std::function<void()> action) override {
    auto c = MakeCancelable(std::move(action));
    ThreadPool::Shared().Post([c] {
      if (!c->canceled) c->action();
    });
    return CancelHandle(std::move(c));
  }
};

class CurrentThreadSchedulerImpl final : public Scheduler {
 public:
  using Scheduler::Schedule;
  Disposable Schedule(std::function<void()> action) override {
    auto c = MakeCancelable(std::move(action));
    Trampoline& t = trampoline_;
    // Called from inside a running action: only queue it, and let the outer loop below run it once
    // that action returns.
    if (t.running) {
      t.queue.push_back(c);
      return CancelHandle(std::move(c));
    }
    t.running = true;
    Run(*c);
    while (!t.queue.empty()) {
      auto next = std::move(t.queue.front());
      t.queue.pop_front();
      Run(*next);
    }
    t.running = false;
    return CancelHandle(std::move(c));
  }
  bool RunsInOrder() const override { return true; }

 protected:
  Disposable ScheduleDue(std::function<void()> action) override {
    // Due work arrives on the timer thread, and running it inline would hold up that thread.
    return ThreadPoolScheduler()->Schedule(std::move(action));
  }

 private:
  struct Trampoline {
    bool running = false;
    std::deque<std::shared_ptr<Cancelable>> queue;
  };
  static void Run(Cancelable& c) {
    if (!c.canceled) RunGuarded(c.action);
  }
  static thread_local Trampoline trampoline_;
};

thread_local CurrentThreadSchedulerImpl::Trampoline CurrentThreadSchedulerImpl::trampoline_;

}  // namespace

Disposable Scheduler::Schedule(std::chrono::nanoseconds delay, std::function<void()> action) {
  if (delay.count() <= 0) return Schedule(std::move(action));
  struct Pending {
    std::mutex mu;
    bool canceled = false;
    TimerQueue::Id timer = 0;
    Disposable handed_on;
  };
  auto pending = std::make_shared<Pending>();
  // Keeps the scheduler alive until the timer fires.
  auto self = shared_from_this();
  TimerQueue::Id timer = TimerQueue::Shared().Schedule(
      delay, [self, pending, action = std::move(action)]() mutable {
        // Called without the lock, because the action may run inside this call and dispose its own
        // handle, which takes the same mutex.
        Disposable handed_on = self->ScheduleDue(std::move(action));
        std::unique_lock lock(pending->mu);
        // The cancel came after the timer fired but before handed_on was stored, so the disposer
        // found nothing to stop and this side must do it.
        if (pending->canceled) {
          lock.unlock();
          handed_on.Dispose();
          return;
        }
        pending->handed_on = std::move(handed_on);
      });
  {
    std::lock_guard lock(pending->mu);
    pending->timer = timer;
  }
  return Disposable([pending] {
    TimerQueue::Id timer;
    Disposable handed_on;
    {
      std::lock_guard lock(pending->mu);
      pending->canceled = true;
      timer = pending->timer;
      handed_on = std::move(pending->handed_on);
    }
    if (timer) TimerQueue::Shared().Cancel(timer);
    handed_on.Dispose();
  });
}

Disposable Scheduler::SchedulePeriodic(std::chrono::nanoseconds period,
                                       std::function<void()> action) {
  struct Periodic {
    std::atomic<bool> canceled{false};
    std::atomic<int64_t> due{0};  // ticks that fell due and have not run yet
    std::function<void()> action;
    SchedulerPtr scheduler;
  };
  auto p = std::make_shared<Periodic>();
  p->action = std::move(action);
  p->scheduler = shared_from_this();
  TimerQueue::Id timer = TimerQueue::Shared().ScheduleRepeating(period, [p] {
    // fetch_add returns the old count, so only a tick that finds 0 starts a runner. With three
    // ticks due, fetch_sub returns 3, 2 and 1, and the loop ends after three runs.
    if (p->canceled || p->due.fetch_add(1) > 0) return;
    // One runner at a time works off the due ticks; a tick arriving meanwhile joins its loop.
    p->scheduler->ScheduleDue([p] {
      do {
        if (p->canceled) return;
        RunGuarded(p->action);
      } while (p->due.fetch_sub(1) > 1);
    });
  });
  return Disposable([p, timer] {
    // Set before the timer is cancelled, so a tick or runner already under way stops before its
    // next action.
    p->canceled = true;
    TimerQueue::Shared().Cancel(timer);
  });
}

SchedulerPtr MainThreadScheduler() {
  // Never deleted, so the scheduler stays usable while other statics are destroyed at exit.
  static SchedulerPtr* scheduler = new SchedulerPtr(std::make_shared<MainThreadSchedulerImpl>());
  return *scheduler;
}

SchedulerPtr ThreadPoolScheduler() {
  static SchedulerPtr* scheduler = new SchedulerPtr(std::make_shared<ThreadPoolSchedulerImpl>());
  return *scheduler;
}

SchedulerPtr CurrentThreadScheduler() {
  static SchedulerPtr* scheduler = new SchedulerPtr(std::make_shared<CurrentThreadSchedulerImpl>());
  return *scheduler;
}

SchedulerPtr TimeScheduler() { return MainThreadScheduler(); }

}  // namespace Platform::Rx
