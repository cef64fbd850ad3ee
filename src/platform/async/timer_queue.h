// One-shot and repeating timers on the process clock (Platform::GetClock). One timer thread
// runs every callback, so callbacks must be short: complete a task, cancel a token, or post
// the real work to the thread pool. Under a manual clock timers fire when the clock is
// advanced past their deadline.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

#include "platform/base/clock.h"

namespace Platform {

class TimerQueue {
 public:
  using Id = uint64_t;

  // The shared queue, made on first use, never torn down; its timers are cancelled by the
  // process-state reset.
  static TimerQueue& Shared();

  TimerQueue();
  ~TimerQueue();
  TimerQueue(const TimerQueue&) = delete;
  TimerQueue& operator=(const TimerQueue&) = delete;

  // Runs fn once, delay from now. Returns an id for Cancel (never 0).
  Id Schedule(std::chrono::nanoseconds delay, std::function<void()> fn);
  // Runs fn every period, the first time one period from now.
  Id ScheduleRepeating(std::chrono::nanoseconds period, std::function<void()> fn);
  // Stops a timer. True when it was still waiting; a running callback is not waited for.
  bool Cancel(Id id);
  // Stops every waiting timer (the shared queue's process-state reset).
  void CancelAll();
  size_t Pending() const;

 private:
  struct Entry {
    int64_t due = 0;
    int64_t period = 0;  // 0: one-shot
    std::shared_ptr<std::function<void()>> fn;
  };
  Id Add(int64_t delay, int64_t period, std::function<void()> fn);
  void Loop();

  mutable std::mutex mu_;
  std::condition_variable cv_;
  std::multimap<int64_t, Id> deadlines_;
  std::map<Id, Entry> entries_;
  Id next_id_ = 0;
  bool stopping_ = false;
  Clock* watched_ = nullptr;
  Subscription clock_subscription_;
  std::thread thread_;
};

}  // namespace Platform
