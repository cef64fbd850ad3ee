// One thread of the fake Android side (the UI thread, a Java worker): runs posted work in
// order. Work running here counts as running on a Java thread, which is attached to the VM by
// nature. What the work throws is an uncaught Java exception: it goes to the error sink and the
// thread goes on.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Platform::Android {

class FakeJavaThread {
 public:
  using ErrorSink = std::function<void(const std::string& thread_name, std::exception_ptr error)>;

  FakeJavaThread(std::string name, ErrorSink on_uncaught);
  ~FakeJavaThread();
  FakeJavaThread(const FakeJavaThread&) = delete;
  FakeJavaThread& operator=(const FakeJavaThread&) = delete;

  const std::string& Name() const noexcept { return name_; }
  // Queues work; the thread starts on first use.
  void Post(std::function<void()> work);
  bool IsCurrent() const;
  std::thread::id Id();
  // Nothing queued and nothing running.
  bool Idle() const;
  bool WaitIdle(std::chrono::steady_clock::time_point deadline) const;
  // Drops queued work and ends the thread, waiting for the running item (unless called from
  // this thread, which then ends after its item). The next Post starts a new thread.
  void Stop();

  // True on any fake Java thread.
  static bool IsJavaThread() noexcept;

 private:
  void StartLocked();
  void Loop();

  std::string name_;
  ErrorSink on_uncaught_;
  mutable std::mutex mu_;
  std::condition_variable work_cv_;
  mutable std::condition_variable idle_cv_;
  std::deque<std::function<void()>> queue_;
  bool busy_ = false;
  std::thread thread_;
  std::thread::id id_;
  // Threads stopped from their own work; joined by the next Stop or the destructor.
  std::vector<std::thread> finished_;
};

}  // namespace Platform::Android
