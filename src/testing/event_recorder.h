// Records what an event hands its handlers, for tests that wait for events raised on other
// threads:
//
//   EventRecorder<DisconnectedEventArgs> disconnects;
//   auto sub = client.Disconnected.Subscribe(disconnects.Handler());
//   ASSERT_TRUE(disconnects.WaitFor(1));
//   EXPECT_EQ(disconnects.At(0).reason, DisconnectReason::AdministrativeAction);
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace Platform::Testing {

template <typename T>
class EventRecorder {
 public:
  void Add(T value) {
    {
      std::lock_guard lock(mu_);
      items_.push_back(std::move(value));
    }
    cv_.notify_all();
  }
  // A handler that records its argument; the recorder must outlive the subscription.
  std::function<void(const T&)> Handler() {
    return [this](const T& value) { Add(value); };
  }

  std::vector<T> Items() const {
    std::lock_guard lock(mu_);
    return items_;
  }
  T At(size_t index) const {
    std::lock_guard lock(mu_);
    return items_.at(index);
  }
  size_t Count() const {
    std::lock_guard lock(mu_);
    return items_.size();
  }
  // True once at least n items are recorded; false after timeout.
  bool WaitFor(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
    std::unique_lock lock(mu_);
    return cv_.wait_for(lock, timeout, [&] { return items_.size() >= n; });
  }
  void Clear() {
    std::lock_guard lock(mu_);
    items_.clear();
  }

 private:
  mutable std::mutex mu_;
  mutable std::condition_variable cv_;
  std::vector<T> items_;
};

}  // namespace Platform::Testing
