/*
 * Runs posted items one by one on shared pool threads. Post appends an item and starts a drain
 * when none is pending; Drain pops items and runs them with the mutex released, reposting itself
 * while work remains. That mutex guards the other fields of State, and each drain holds a
 * shared_ptr to State, so State can outlive the queue object.
 */
#include "platform/async/serial_queue.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/async/thread_pool.h"
#include "platform/base/log.h"

namespace Platform {
namespace {
// Items a drain runs before it gives its pool thread back, so a long burst does not hold a
// worker for good.
constexpr size_t kItemsPerDrain = 256;
}  // namespace

struct SerialQueue::State : std::enable_shared_from_this<State> {
  std::mutex mu;
  std::condition_variable idle;
  std::deque<std::function<void()>> items;
  // Set by the Post that starts a drain and cleared when a drain stops for good, so two drains
  // never overlap.
  bool scheduled = false;
  bool running = false;
  bool closed = false;
  std::thread::id runner;

  void Schedule() { ThreadPool::Shared().Post([self = shared_from_this()] { self->Drain(); }); }

  void Drain() {
    std::unique_lock lock(mu);
    for (size_t ran = 0; ran < kItemsPerDrain && !items.empty() && !closed; ++ran) {
      auto work = std::move(items.front());
      items.pop_front();
      running = true;
      runner = std::this_thread::get_id();
      lock.unlock();
      try {
        work();
      } catch (...) {
        Log::Exception(std::current_exception(), "serial queue item failed");
      }
      // Frees the item's captures while running is still set, so a Close on another thread waits
      // for them too, and outside the lock, because their destructors may call into this queue.
      work = nullptr;
      lock.lock();
      running = false;
      runner = {};
      idle.notify_all();
    }
    // With 300 items queued, this drain runs 256 and reposts for the other 44; scheduled stays
    // true, so no Post starts a second drain meanwhile.
    if (!items.empty() && !closed) {
      lock.unlock();
      Schedule();
      return;
    }
    scheduled = false;
  }
};

SerialQueue::SerialQueue() : state_(std::make_shared<State>()) {}

SerialQueue::~SerialQueue() { Close(); }

void SerialQueue::Post(std::function<void()> work) {
  if (!work) return;
  bool schedule = false;
  {
    std::lock_guard lock(state_->mu);
    if (state_->closed) return;
    state_->items.push_back(std::move(work));
    schedule = !std::exchange(state_->scheduled, true);
  }
  if (schedule) state_->Schedule();
}

void SerialQueue::Close() {
  std::deque<std::function<void()>> dropped;
  std::unique_lock lock(state_->mu);
  state_->closed = true;
  dropped.swap(state_->items);
  // An item closing its own queue would wait here for itself forever.
  if (state_->runner != std::this_thread::get_id())
    state_->idle.wait(lock, [&] { return !state_->running; });
  lock.unlock();
  // The dropped items' captures go here, outside the lock.
}

bool SerialQueue::IsCurrent() const {
  std::lock_guard lock(state_->mu);
  return state_->running && state_->runner == std::this_thread::get_id();
}

}  // namespace Platform
