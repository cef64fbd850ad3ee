// Work that must run one item at a time and in the order posted, without a thread of its own:
// items run on the shared thread pool, one drain at a time. A producer that must never block
// or run the consumer's code itself (a network library's callback thread) posts here and
// returns at once.
//
//   SerialQueue events;
//   events.Post([=] { handler(message); });   // from any thread
//   ...
//   events.Close();   // drops what is queued, waits for a running item
//
// An item that throws is logged and the next one still runs.
#pragma once

#include <functional>
#include <memory>

namespace Platform {

class SerialQueue {
 public:
  SerialQueue();
  // Closes the queue.
  ~SerialQueue();
  SerialQueue(const SerialQueue&) = delete;
  SerialQueue& operator=(const SerialQueue&) = delete;

  // Queues work behind what is queued already. Ignored once the queue is closed.
  void Post(std::function<void()> work);

  // Drops the queued items and refuses new ones; waits until a running item has returned,
  // unless called from that item itself.
  void Close();

  // True inside an item of this queue.
  bool IsCurrent() const;

 private:
  struct State;
  std::shared_ptr<State> state_;
};

}  // namespace Platform
