/*
 * A fixed set of workers takes items from one queue in posting order, sharing it under mu_ and
 * sleeping on cv_ while it is empty. ThreadPoolContinuations builds on the shared pool, so that a
 * thread completing a task need not run the task's continuations itself.
 */
#include "platform/async/thread_pool.h"

#include <algorithm>

#include "platform/base/log.h"

namespace Platform {
namespace {
// Set by each worker for its own thread, so IsWorkerThread needs no lock and tells one pool from
// another.
thread_local const ThreadPool* current_pool = nullptr;
}

ThreadPool& ThreadPool::Shared() {
  // Never destroyed: workers may still run while the process exits.
  static ThreadPool* pool =
      new ThreadPool(std::max<size_t>(8, std::thread::hardware_concurrency()));
  return *pool;
}

ThreadPool::ThreadPool(size_t threads) {
  workers_.reserve(threads);
  for (size_t i = 0; i < std::max<size_t>(1, threads); ++i)
    workers_.emplace_back([this] { WorkerLoop(); });
}

ThreadPool::~ThreadPool() {
  {
    std::lock_guard lock(mu_);
    // Changed under the lock, so a worker about to sleep cannot miss the notification that
    // follows.
    stopping_ = true;
  }
  cv_.notify_all();
  for (auto& worker : workers_) worker.join();
}

void ThreadPool::Post(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard lock(mu_);
    queue_.push_back(std::move(work));
  }
  cv_.notify_one();
}

const TaskContinuationRunner& ThreadPoolContinuations() {
  static const TaskContinuationRunner* runner =
      new TaskContinuationRunner([](std::vector<std::function<void()>>&& continuations) {
        // A hop to the main thread is only a post: made here, it saves one through the pool.
        std::vector<std::function<void()>> rest;
        for (auto& fn : continuations) {
          // target gives non-null only when fn holds exactly a MainThreadResume. Of three
          // continuations with one such, that one is called here and the other two go to the pool
          // as one item, in order.
          if (fn.target<detail::MainThreadResume>())
            fn();
          else
            rest.push_back(std::move(fn));
        }
        if (rest.empty()) return;
        ThreadPool::Shared().Post([rest = std::move(rest)]() mutable { detail::TaskStateBase::RunAll(rest); });
      });
  return *runner;
}

bool ThreadPool::IsWorkerThread() const { return current_pool == this; }

void ThreadPool::WorkerLoop() {
  current_pool = this;
  while (true) {
    std::function<void()> work;
    {
      std::unique_lock lock(mu_);
      cv_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      // Reached with an empty queue only when stopping, so work already queued still runs before
      // the destructor's joins return.
      if (queue_.empty()) return;
      work = std::move(queue_.front());
      queue_.pop_front();
    }
    try {
      work();
    } catch (...) {
      Log::Exception(std::current_exception(), "thread-pool work failed");
    }
  }
}

}  // namespace Platform
