// Time-based sources and operators. Time is the process clock's (a test's manual clock moves
// it); the scheduler, the time scheduler (main thread) unless given, is where the timed
// callbacks run.
//
//   Timer(d)                 0 after d, then completion.
//   Interval(p)              0, 1, 2, ... every p, the first one p after subscription.
//   Timeout(d)               the source's notifications, as long as none is more than d after
//                            the previous one (or after subscription); then TimeoutException
//                            "The operation has timed out." and the source is disposed.
//   DelaySubscription(d)     subscribes to the source only once d has passed.
//   ThrottleFirst(w)         a value, then drops the values of the next w (measured on the
//                            process clock as they arrive; no timer involved).
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

#include "platform/base/clock.h"
#include "platform/rx/observable.h"
#include "platform/rx/schedulers.h"

namespace Platform::Rx {

inline Observable<int64_t> Timer(std::chrono::nanoseconds due,
                                 SchedulerPtr scheduler = TimeScheduler()) {
  return Observable<int64_t>([due, scheduler](Observer<int64_t> down) {
    return scheduler->Schedule(due, [down] {
      down.OnNext(0);
      down.OnCompleted();
    });
  });
}

inline Observable<int64_t> Interval(std::chrono::nanoseconds period,
                                    SchedulerPtr scheduler = TimeScheduler()) {
  return Observable<int64_t>([period, scheduler](Observer<int64_t> down) {
    // Ticks run one after another, so the count needs no lock.
    auto count = std::make_shared<int64_t>(0);
    return scheduler->SchedulePeriodic(period, [down, count] { down.OnNext((*count)++); });
  });
}

inline auto Timeout(std::chrono::nanoseconds due, SchedulerPtr scheduler = TimeScheduler()) {
  return [due, scheduler]<typename T>(const Observable<T>& source) {
    return Observable<T>([source, due, scheduler](Observer<T> down) -> Disposable {
      struct State {
        std::mutex mu;
        uint64_t generation = 0;  // which deadline is current
        bool ended = false;
        SerialDisposable timer;
        SerialDisposable subscription;
      };
      auto state = std::make_shared<State>();
      std::weak_ptr<State> weak = state;
      // Arms the deadline for the notification numbered generation.
      auto arm = [weak, due, scheduler, down](uint64_t generation) {
        auto s = weak.lock();
        if (!s) return;
        s->timer.Set(scheduler->Schedule(due, [weak, generation, down] {
          auto s = weak.lock();
          if (!s) return;
          {
            std::lock_guard lock(s->mu);
            if (s->ended || s->generation != generation) return;
            s->ended = true;
          }
          s->subscription.Dispose();
          down.OnError(std::make_exception_ptr(TimeoutException("The operation has timed out.")));
        }));
      };
      arm(0);
      state->subscription.Set(source.Subscribe(Observer<T>(
          [state, down, arm](const T& v) {
            uint64_t generation;
            {
              std::lock_guard lock(state->mu);
              if (state->ended) return;
              generation = ++state->generation;
            }
            down.OnNext(v);
            arm(generation);
          },
          [state, down](std::exception_ptr e) {
            {
              std::lock_guard lock(state->mu);
              if (state->ended) return;
              state->ended = true;
            }
            state->timer.Dispose();
            down.OnError(std::move(e));
          },
          [state, down] {
            {
              std::lock_guard lock(state->mu);
              if (state->ended) return;
              state->ended = true;
            }
            state->timer.Dispose();
            down.OnCompleted();
          })));
      return Disposable([state] {
        state->timer.Dispose();
        state->subscription.Dispose();
      });
    });
  };
}

inline auto DelaySubscription(std::chrono::nanoseconds delay,
                              SchedulerPtr scheduler = TimeScheduler()) {
  return [delay, scheduler]<typename T>(const Observable<T>& source) {
    return Observable<T>([source, delay, scheduler](Observer<T> down) -> Disposable {
      SerialDisposable subscription;
      CompositeDisposable group;
      group.Add(subscription);
      group.Add(scheduler->Schedule(delay, [source, down, subscription] {
        subscription.Set(source.Subscribe(down));
      }));
      return group;
    });
  };
}

inline auto ThrottleFirst(std::chrono::nanoseconds window) {
  return [window]<typename T>(const Observable<T>& source) {
    return Observable<T>([source, window](Observer<T> down) {
      // Values reach this observer one at a time, so the last pass time needs no lock.
      auto passed_at = std::make_shared<std::optional<int64_t>>();
      return source.Subscribe(detail::Relay<T>(down, [window, passed_at](const Observer<T>& d,
                                                                         const T& v) {
        const int64_t now = GetClock().MonotonicNanos();
        if (*passed_at && now - **passed_at < window.count()) return;
        *passed_at = now;
        d.OnNext(v);
      }));
    });
  };
}

}  // namespace Platform::Rx
