// The one background worker on which public-DNS lookups run: a single thread, a first-in
// first-out queue, one action at a time. Java calls of the lookups are made only here, never on
// the engine's main thread.
//
//   auto ips = co_await AliPDNS::NoMainThreadRunner::Instance().RunAsync([&] { return Lookup(host); });
//
// An action that throws is logged and its task carries the error; the worker goes on. When the
// runner stops (or is destroyed), actions still queued are not run: their tasks end cancelled,
// so nobody waits for them forever, and later RunAsync calls end cancelled at once.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <type_traits>

#include "platform/async/task.h"
#include "platform/base/log.h"

namespace AliPDNS {

class NoMainThreadRunner {
 public:
  // The process's runner, made on first use and kept for the life of the process.
  static NoMainThreadRunner& Instance();

  NoMainThreadRunner() = default;
  // Dispose(false): stops the worker and fails what is still queued.
  virtual ~NoMainThreadRunner();
  NoMainThreadRunner(const NoMainThreadRunner&) = delete;
  NoMainThreadRunner& operator=(const NoMainThreadRunner&) = delete;

  // Starts the worker thread unless it runs already (or the runner was stopped).
  void Init();

  // Queues func; the task ends on the worker thread with func's value or error.
  template <typename F>
  Platform::Task<std::invoke_result_t<F>> RunAsync(F func);

  // Ends the worker after the action it is running; queued actions end cancelled.
  void Stop();
  void Dispose();

  // True on this runner's worker thread.
  bool IsWorkerThread() const;
  // Actions queued and not yet taken.
  size_t Pending() const;

 protected:
  virtual void Dispose(bool disposing);

 private:
  struct Job {
    std::function<void()> run;
    std::function<void()> cancel;
  };
  void Enqueue(Job job);
  void WorkerLoop();
  void FailQueued();

  mutable std::mutex mu_;
  std::condition_variable task_available_;
  bool signalled_ = false;
  std::deque<Job> task_queue_;
  bool is_running_ = true;
  bool disposed_ = false;
  bool is_init_ = false;
  std::thread worker_thread_;
  std::thread::id worker_id_;
};

template <typename F>
Platform::Task<std::invoke_result_t<F>> NoMainThreadRunner::RunAsync(F func) {
  using R = std::invoke_result_t<F>;
  Platform::TaskCompletionSource<R> source;
  auto task = source.GetTask();
  Job job;
  job.run = [source, func = std::move(func)]() mutable {
    try {
      if constexpr (std::is_void_v<R>) {
        func();
        source.TrySetResult();
      } else {
        source.TrySetResult(func());
      }
    } catch (...) {
      Platform::Log::Exception(std::current_exception(), "NoMainThreadRunner");
      source.TrySetException(std::current_exception());
    }
  };
  job.cancel = [source]() mutable { source.TrySetCanceled(); };
  Enqueue(std::move(job));
  return task;
}

}  // namespace AliPDNS
