/*
 * Posts one blocking task per pool worker and waits until all have started; a blocked worker
 * cannot take a second one, so that count means every worker is held.
 */
#include "testing/busy_pool.h"

#include "platform/async/thread_pool.h"

namespace Platform::Testing {

BusyPool::BusyPool() {
  const size_t workers = ThreadPool::Shared().ThreadCount();
  for (size_t i = 0; i < workers; ++i) {
    ThreadPool::Shared().Post([this] {
      std::unique_lock lock(mu_);
      ++held_;
      cv_.notify_all();
      // Waiting gives up mu_, which lets the other tasks count themselves in.
      cv_.wait(lock, [&] { return released_; });
      ++leaving_;
      cv_.notify_all();
    });
  }
  std::unique_lock lock(mu_);
  cv_.wait(lock, [&] { return held_ == workers; });
}

BusyPool::~BusyPool() {
  std::unique_lock lock(mu_);
  released_ = true;
  cv_.notify_all();
  // The workers still touch this object on their way out.
  cv_.wait(lock, [&] { return leaving_ == held_; });
}

}  // namespace Platform::Testing
