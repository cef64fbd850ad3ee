// Internal: one libcurl multi handle (and so one connection cache) with the transfers running
// on it, and whoever drives it. Driving is a role, held by one thread at a time:
//   - a caller off the main thread that starts a request takes it just long enough to send it;
//   - a thread that waits for one of the loop's tasks (Task::Wait) takes it until that task
//     ends, so the reply is read, decoded and handed over on the waiting thread itself;
//   - otherwise the loop's own thread drives, and stands aside as soon as a waiter asks.
// The loop's thread takes over at once for requests from the main thread and for tasks that a
// continuation awaits; a request whose caller went away without waiting or awaiting is picked
// up at the loop's next watch tick. Tasks that end on a thread other than their waiter's have
// their continuations sent to the pool (hops to the main thread are queued at once), so no
// caller's code runs while the role is held.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/async/task.h"
#include "platform/http/transfer.h"

namespace Platform::Http::detail {

class TransferLoop : public std::enable_shared_from_this<TransferLoop> {
 public:
  // A loop with its thread running.
  static std::shared_ptr<TransferLoop> Make(EasyHandle::Config config);
  // Use Make.
  explicit TransferLoop(EasyHandle::Config config);
  ~TransferLoop();
  TransferLoop(const TransferLoop&) = delete;
  TransferLoop& operator=(const TransferLoop&) = delete;

  // Off the main thread: sends transfer from this thread when nobody drives the loop, else
  // queues it for the thread that does.
  void StartHere(std::shared_ptr<Transfer> transfer);
  // Any thread: queues transfer for the thread that drives the loop.
  void Start(std::shared_ptr<Transfer> transfer);
  // Ends transfer as cancelled: at once when it has not reached the loop yet. Called by the
  // transfer's cancellation callback only.
  void Cancel(const std::shared_ptr<Transfer>& transfer);
  // Fails every transfer as cancelled (later ones at once) and ends the loop's thread.
  void Stop();
  // A transfer of this loop ended before it reached the loop (while it waited for its route):
  // whoever waits for it looks again.
  void Wake();

  // Transfers handed to this loop and not finished: the client sends to the least busy loop.
  const std::shared_ptr<std::atomic<int>>& Load() const { return load_; }

  // For the transfers' tasks (Transfer is their driver): a thread that waits for target drives
  // the loop until target ended or deadline passed; a continuation that waits for a transfer
  // has the loop's thread take over.
  void DriveUntilDone(const Transfer& target, std::chrono::steady_clock::time_point deadline);
  void Awaited();

 private:
  struct Outcome {
    std::shared_ptr<Transfer> transfer;
    std::exception_ptr error;
  };
  struct Active {
    std::shared_ptr<Transfer> transfer;
    std::unique_ptr<EasyHandle> handle;
  };

  // Role holder only, from here on.
  void Background();
  // New transfers and cancellations, then libcurl's work, then the transfers that ended;
  // then up to wait for sockets, unless target ended (into *mine).
  void Pump(std::chrono::milliseconds wait, const Transfer* target, std::optional<Outcome>* mine);
  void Perform(const Transfer* target, std::optional<Outcome>* mine);
  void Begin(const std::shared_ptr<Transfer>& transfer);
  void CancelActive(const std::shared_ptr<Transfer>& transfer);
  void Finish(CURL* easy, CURLcode code);
  void Flush(const Transfer* target, std::optional<Outcome>* mine);
  void Shutdown();
  std::unique_ptr<EasyHandle> TakeHandle();
  void Recycle(std::unique_ptr<EasyHandle> handle);

  bool HasWorkLocked() const;
  // Work queued for the loop: whoever drives it (or the loop's thread) must see it now.
  void WakeLocked();
  // After the role was given up or a task became awaited: hands work left to the loop's thread
  // when it must go on at once, else lets the thread watch for it.
  void KickLocked(bool caller_may_wait);
  void Release(bool caller_may_wait);

  const EasyHandle::Config config_;
  const std::shared_ptr<std::atomic<int>> load_ = std::make_shared<std::atomic<int>>(0);
  CURLM* multi_ = nullptr;

  std::mutex mu_;
  std::condition_variable cv_;
  std::thread::id driver_;  // the role's holder; a default id when nobody holds it
  bool urgent_ = false;     // the loop's thread must drive now if nobody does
  bool awaited_ = false;    // a continuation waits for a transfer of the loop
  bool watching_ = false;   // the loop's thread looks in every tick
  std::vector<std::shared_ptr<Transfer>> incoming_;
  std::vector<std::shared_ptr<Transfer>> cancels_;
  std::atomic<int> waiters_{0};  // threads that wait for the role
  int passive_waiters_ = 0;      // threads that wait for their task while another drives
  std::atomic<bool> stopping_{false};
  std::atomic<size_t> active_count_{0};

  std::unordered_map<CURL*, Active> active_;
  std::vector<std::unique_ptr<EasyHandle>> spare_;
  std::vector<Outcome> outgoing_, flushing_;
  std::vector<std::shared_ptr<Transfer>> taken_in_, taken_cancels_;

  std::thread thread_;
  std::thread::id background_id_;  // read by other threads only; the loop's thread asks itself
};

}  // namespace Platform::Http::detail
