// Operators that move a stream's work to another thread.
//
//   ObserveOn(s)            hands every notification to scheduler s; they arrive in their
//                           order, one at a time.
//   ObserveOnMainThread()   ObserveOn(MainThreadScheduler()): each notification is posted to
//                           the main thread (MainThread::Post) and arrives there in a later
//                           frame, also when it was produced on the main thread.
//   SubscribeOn(s)          makes the subscription (and so the source's start-up work) on s.
//   SubscribeOnThreadPool() SubscribeOn(ThreadPoolScheduler()).
//
// Disposing stops delivery at once, also of notifications already handed to the scheduler:
// a subscriber on the main thread that disposes there sees nothing afterwards.
#pragma once

#include <deque>
#include <memory>
#include <mutex>

#include "platform/rx/observable.h"
#include "platform/rx/schedulers.h"

namespace Platform::Rx {

inline auto ObserveOn(SchedulerPtr scheduler) {
  return [scheduler]<typename T>(const Observable<T>& source) {
    return Observable<T>([source, scheduler](Observer<T> down) -> Disposable {
      using N = detail::Notification<T>;
      if (scheduler->RunsInOrder()) {
        // The scheduler keeps the order; the gate in front of down drops what arrives after
        // Dispose.
        auto hand_on = [scheduler, down](N n) {
          scheduler->Schedule([down, n = std::move(n)] { down.Deliver(n); });
        };
        return source.Subscribe(Observer<T>(
            [hand_on](const T& v) { hand_on(N::Next(v)); },
            [hand_on](std::exception_ptr e) { hand_on(N::Error(e)); },
            [hand_on] { hand_on(N::Completed()); }));
      }
      // Otherwise one queue per subscription, worked off by one scheduled runner at a time.
      struct Queue {
        std::mutex mu;
        std::deque<N> items;
        bool running = false;
      };
      auto queue = std::make_shared<Queue>();
      auto hand_on = [scheduler, down, queue](N n) {
        {
          std::lock_guard lock(queue->mu);
          queue->items.push_back(std::move(n));
          if (queue->running) return;
          queue->running = true;
        }
        scheduler->Schedule([down, queue] {
          while (true) {
            N next;
            {
              std::lock_guard lock(queue->mu);
              if (queue->items.empty()) {
                queue->running = false;
                return;
              }
              next = std::move(queue->items.front());
              queue->items.pop_front();
            }
            down.Deliver(next);
          }
        });
      };
      return source.Subscribe(Observer<T>(
          [hand_on](const T& v) { hand_on(N::Next(v)); },
          [hand_on](std::exception_ptr e) { hand_on(N::Error(e)); },
          [hand_on] { hand_on(N::Completed()); }));
    });
  };
}

inline auto ObserveOnMainThread() { return ObserveOn(MainThreadScheduler()); }

inline auto SubscribeOn(SchedulerPtr scheduler) {
  return [scheduler]<typename T>(const Observable<T>& source) {
    return Observable<T>([source, scheduler](Observer<T> down) -> Disposable {
      SerialDisposable subscription;
      CompositeDisposable group;
      group.Add(subscription);
      group.Add(scheduler->Schedule([source, down, subscription] {
        subscription.Set(source.Subscribe(down));
      }));
      return group;
    });
  };
}

inline auto SubscribeOnThreadPool() { return SubscribeOn(ThreadPoolScheduler()); }

}  // namespace Platform::Rx
