// Schedulers: where and when stream work runs.
//
//   MainThreadScheduler()    posts to the main thread's queue (MainThread::Post): the action
//                            runs on the main thread in a later frame, actions in the order
//                            they were scheduled.
//   ThreadPoolScheduler()    the process-wide thread pool; no order between actions.
//   CurrentThreadScheduler() runs the action on the calling thread: at once, or, when called
//                            from inside an action of this scheduler on the same thread, right
//                            after that action returns (a trampoline, so resubscribing from a
//                            callback does not grow the stack).
//   TimeScheduler()          the default of the time-based operators (Timer, Interval,
//                            Timeout, DelaySubscription, RetryWithDelay): the main-thread
//                            scheduler, so timed callbacks (a retry, a time-out) land on the
//                            thread that feature code and the engine run on.
//
// Time always comes from the process clock through the shared TimerQueue, so a test's manual
// clock drives every delay; time scale does not apply. When a delay is due the action is handed
// to the scheduler; the current-thread scheduler hands due work to the thread pool instead
// (nothing waits on the caller's thread).
//
// Every Schedule returns a Disposable that stops the action if it has not started.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "platform/rx/disposable.h"

namespace Platform::Rx {

class Scheduler : public std::enable_shared_from_this<Scheduler> {
 public:
  virtual ~Scheduler() = default;

  virtual Disposable Schedule(std::function<void()> action) = 0;
  // Runs action once delay has passed (zero or less: as Schedule).
  Disposable Schedule(std::chrono::nanoseconds delay, std::function<void()> action);
  // Runs action every period, the first time one period from now. Runs never overlap and
  // come in order; ticks that fall due while an earlier one waits for its turn still run, one
  // after another.
  Disposable SchedulePeriodic(std::chrono::nanoseconds period, std::function<void()> action);

  // True when actions scheduled one after another run one after another, in that order.
  virtual bool RunsInOrder() const { return false; }

 protected:
  // Hands on an action whose time has come; called on the timer thread.
  virtual Disposable ScheduleDue(std::function<void()> action) {
    return Schedule(std::move(action));
  }
};

using SchedulerPtr = std::shared_ptr<Scheduler>;

SchedulerPtr MainThreadScheduler();
SchedulerPtr ThreadPoolScheduler();
SchedulerPtr CurrentThreadScheduler();
SchedulerPtr TimeScheduler();

}  // namespace Platform::Rx
