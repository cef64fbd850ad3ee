// Holds every worker of the shared thread pool while it lives, so a test can show that a path
// does not go through the pool: work posted there waits until the holder is gone.
//
//   Platform::Testing::BusyPool busy;   // returns once every worker is held
//   ... what must arrive without the pool ...
#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace Platform::Testing {

class BusyPool {
 public:
  BusyPool();
  ~BusyPool();
  BusyPool(const BusyPool&) = delete;
  BusyPool& operator=(const BusyPool&) = delete;

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  size_t held_ = 0;
  size_t leaving_ = 0;
  bool released_ = false;
};

}  // namespace Platform::Testing
