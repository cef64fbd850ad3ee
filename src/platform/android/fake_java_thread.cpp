/*
 * Runs queued closures one by one on a std::thread started on demand, with mu_ guarding the queue,
 * the busy flag, the thread handle and its id. Post and Id start the thread, and Loop drains the
 * queue. Stop retires a thread by changing id_, which Loop compares with its own id to know when
 * to leave.
 */
#include "platform/android/fake_java_thread.h"

namespace Platform::Android {

namespace {
thread_local bool t_java_thread = false;
}

FakeJavaThread::FakeJavaThread(std::string name, ErrorSink on_uncaught)
    : name_(std::move(name)), on_uncaught_(std::move(on_uncaught)) {}

FakeJavaThread::~FakeJavaThread() {
  Stop();
  for (auto& thread : finished_)
    if (thread.joinable()) thread.join();
}

bool FakeJavaThread::IsJavaThread() noexcept { return t_java_thread; }

// Needs mu_ held: Loop takes mu_ before it reads id_, so the new thread cannot compare ids before
// the id is set here.
void FakeJavaThread::StartLocked() {
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { Loop(); });
  id_ = thread_.get_id();
}

void FakeJavaThread::Post(std::function<void()> work) {
  if (!work) return;
  {
    std::lock_guard lock(mu_);
    StartLocked();
    queue_.push_back(std::move(work));
  }
  work_cv_.notify_all();
}

bool FakeJavaThread::IsCurrent() const {
  std::lock_guard lock(mu_);
  return thread_.joinable() && id_ == std::this_thread::get_id();
}

std::thread::id FakeJavaThread::Id() {
  std::lock_guard lock(mu_);
  StartLocked();
  return id_;
}

bool FakeJavaThread::Idle() const {
  std::lock_guard lock(mu_);
  return queue_.empty() && !busy_;
}

bool FakeJavaThread::WaitIdle(std::chrono::steady_clock::time_point deadline) const {
  std::unique_lock lock(mu_);
  return idle_cv_.wait_until(lock, deadline, [&] { return queue_.empty() && !busy_; });
}

void FakeJavaThread::Stop() {
  std::thread ending;
  std::vector<std::thread> finished;
  {
    std::lock_guard lock(mu_);
    queue_.clear();
    if (!thread_.joinable()) return;
    if (id_ == std::this_thread::get_id()) {
      // Stopped from its own work: it ends after this item; someone else joins it.
      finished_.push_back(std::move(thread_));
      id_ = {};
      work_cv_.notify_all();
      return;
    }
    ending = std::move(thread_);
    id_ = {};
    // Joined below without mu_, because a thread on its way out must take mu_ again to leave Loop.
    finished.swap(finished_);
  }
  work_cv_.notify_all();
  ending.join();
  for (auto& thread : finished)
    if (thread.joinable()) thread.join();
}

void FakeJavaThread::Loop() {
  t_java_thread = true;
  std::unique_lock lock(mu_);
  const std::thread::id self = std::this_thread::get_id();
  for (;;) {
    // A newer thread may have started after this one was stopped: this one only ends.
    work_cv_.wait(lock, [&] { return id_ != self || !queue_.empty(); });
    if (id_ != self) break;
    auto work = std::move(queue_.front());
    queue_.pop_front();
    busy_ = true;
    // Unlocked so that the work itself can call Post, Idle or Stop, which take mu_.
    lock.unlock();
    try {
      work();
    } catch (...) {
      // A throwing sink is swallowed too, since an exception leaving a thread function would
      // terminate the process.
      try {
        if (on_uncaught_) on_uncaught_(name_, std::current_exception());
      } catch (...) {
      }
    }
    work = nullptr;  // what the work held goes before the thread counts as idle
    lock.lock();
    busy_ = false;
    idle_cv_.notify_all();
  }
}

}  // namespace Platform::Android
