/*
 * Runs queued jobs one at a time on a worker thread. Init has to be called for jobs to run, as
 * queuing alone starts no thread. Enqueue adds a job and wakes WorkerLoop, which takes the front
 * one and runs it outside the lock; after a stop, jobs are cancelled instead. The queue, the flags
 * and the thread handle are guarded by mu_.
 */
#include "transport/dns/no_main_thread_runner.h"

namespace AliPDNS {

NoMainThreadRunner& NoMainThreadRunner::Instance() {
  static std::mutex sync_root;
  static NoMainThreadRunner* instance = nullptr;
  std::lock_guard lock(sync_root);
  if (!instance) instance = new NoMainThreadRunner();
  return *instance;
}

NoMainThreadRunner::~NoMainThreadRunner() { Dispose(false); }

void NoMainThreadRunner::Init() {
  std::lock_guard lock(mu_);
  // Stop clears is_running_ for good, so a stopped runner cannot be started again.
  if (is_init_ || worker_thread_.joinable() || !is_running_) return;
  worker_thread_ = std::thread([this] { WorkerLoop(); });
  worker_id_ = worker_thread_.get_id();
  is_init_ = true;
}

bool NoMainThreadRunner::IsWorkerThread() const {
  std::lock_guard lock(mu_);
  return worker_thread_.joinable() && std::this_thread::get_id() == worker_id_;
}

size_t NoMainThreadRunner::Pending() const {
  std::lock_guard lock(mu_);
  return task_queue_.size();
}

void NoMainThreadRunner::Enqueue(Job job) {
  {
    std::lock_guard lock(mu_);
    if (is_running_) {
      task_queue_.push_back(std::move(job));
      signalled_ = true;
      task_available_.notify_one();
      return;
    }
  }
  // Called after the lock is released, since mu_ is not recursive and the cancellation could lead
  // back into the runner.
  job.cancel();
}

void NoMainThreadRunner::WorkerLoop() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mu_);
      task_available_.wait(lock, [&] { return !is_running_ || !task_queue_.empty() || signalled_; });
      signalled_ = false;
      // Tested before the queue, so jobs still waiting at a stop are left for FailQueued.
      if (!is_running_) return;
      if (task_queue_.empty()) continue;
      job = std::move(task_queue_.front());
      task_queue_.pop_front();
    }
    try {
      job.run();
    } catch (...) {
      Platform::Log::Exception(std::current_exception(), "NoMainThreadRunner");
    }
  }
}

void NoMainThreadRunner::FailQueued() {
  std::deque<Job> queued;
  {
    std::lock_guard lock(mu_);
    queued.swap(task_queue_);
  }
  for (auto& job : queued) job.cancel();
}

void NoMainThreadRunner::Stop() {
  std::thread worker;
  {
    std::lock_guard lock(mu_);
    is_running_ = false;
    signalled_ = true;
    task_available_.notify_all();
    // A thread cannot join itself: when the worker calls Stop, the handle stays here and Dispose
    // detaches it.
    if (worker_thread_.joinable() && std::this_thread::get_id() != worker_id_)
      worker = std::move(worker_thread_);
  }
  if (worker.joinable()) worker.join();
  FailQueued();
}

void NoMainThreadRunner::Dispose() { Dispose(true); }

void NoMainThreadRunner::Dispose(bool) {
  {
    std::lock_guard lock(mu_);
    if (disposed_) return;
    disposed_ = true;
  }
  // Stopping is what keeps a caller from waiting forever, so it happens on either path.
  Stop();
  std::lock_guard lock(mu_);
  if (worker_thread_.joinable()) worker_thread_.detach();  // Stop was called on the worker itself
}

}  // namespace AliPDNS
