// Records what an event hands its handlers, for tests that wait for events raised on other
// threads:
//
//   EventRecorder<DisconnectedEventArgs> disconnects;
//   auto sub = client.Disconnected.Subscribe(disconnects.Handler());
//   ASSERT_TRUE(disconnects.WaitFor(1));
//   EXPECT_EQ(disconnects.At(0).reason, DisconnectReason::AdministrativeAction);
//
// The handlers share the records with the recorder, so a raise still under way on another
// thread when the recorder goes out of scope does no harm.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Platform::Testing {

template <typename T>
class EventRecorder {
 public:
  void Add(T value) { Adder()(std::move(value)); }
  // A handler that records its argument.
  std::function<void(const T&)> Handler() const {
    return [state = state_](const T& value) { state->Add(value); };
  }
  // The same, for handlers that build the record from other arguments.
  std::function<void(T)> Adder() const {
    return [state = state_](T value) { state->Add(std::move(value)); };
  }

  std::vector<T> Items() const {
    std::lock_guard lock(state_->mu);
    return state_->items;
  }
  T At(size_t index) const {
    std::lock_guard lock(state_->mu);
    return state_->items.at(index);
  }
  size_t Count() const {
    std::lock_guard lock(state_->mu);
    return state_->items.size();
  }
  // True once at least n items are recorded; false after timeout.
  bool WaitFor(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
    std::unique_lock lock(state_->mu);
    return state_->cv.wait_for(lock, timeout, [&] { return state_->items.size() >= n; });
  }
  void Clear() {
    std::lock_guard lock(state_->mu);
    state_->items.clear();
  }

 private:
  struct State {
    std::mutex mu;
    std::condition_variable cv;
    std::vector<T> items;
    void Add(T value) {
      {
        std::lock_guard lock(mu);
        items.push_back(std::move(value));
      }
      cv.notify_all();
    }
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Platform::Testing
