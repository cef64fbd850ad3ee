// A lock for critical sections of a few instructions (one append to a list) taken by many
// threads at once: it spins briefly, then yields its time slice, instead of sleeping in the
// kernel as a mutex does under contention. Not for anything that may block or take long.
//
//   Platform::SpinLock lock;
//   { std::lock_guard guard(lock); list.push_back(std::move(item)); }
#pragma once

#include <atomic>
#include <thread>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace Platform {

class SpinLock {
 public:
  void lock() noexcept {
    for (int spins = 0;; ++spins) {
      if (!locked_.exchange(true, std::memory_order_acquire)) return;
      // Wait on a plain read, so waiters do not fight over the cache line.
      while (locked_.load(std::memory_order_relaxed)) {
        if (spins < kSpinsBeforeYield) {
          Pause();
          ++spins;
        } else {
          std::this_thread::yield();
        }
      }
    }
  }
  bool try_lock() noexcept {
    return !locked_.load(std::memory_order_relaxed) &&
           !locked_.exchange(true, std::memory_order_acquire);
  }
  void unlock() noexcept { locked_.store(false, std::memory_order_release); }

 private:
  static constexpr int kSpinsBeforeYield = 64;
  static void Pause() noexcept {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#else
    std::this_thread::yield();
#endif
  }

  std::atomic<bool> locked_{false};
};

}  // namespace Platform
