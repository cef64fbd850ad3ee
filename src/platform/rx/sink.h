// The per-subscription gate that every Subscribe puts in front of its observer. It is what makes
// the stream contract hold whatever the producer does:
//
// - Serialized: notifications from several threads (or re-entrant ones from inside a callback)
//   are queued and handed on one at a time, in the order they entered. One thread delivers
//   while others only queue, so no lock is held while observer code runs.
// - Ends once: after OnError or OnCompleted, or after Dispose, nothing more is delivered.
// - Throwing callbacks: an exception out of the observer's OnNext becomes the stream's error;
//   it goes to the same observer's OnError and the subscription ends. An exception out of
//   OnError or OnCompleted is logged.
// - Releases: after the end the upstream subscription is disposed and the observer dropped,
//   so the chain's resources (timers, inner subscriptions) go at once.
//
// A notification already being delivered on another thread when Dispose is called finishes;
// no new one starts after Dispose returns.
//
// The producer reaches the gate through an Endpoint. When the producer lets go of its last
// Endpoint without ending the stream (a subject that is dropped, say), nothing can arrive any
// more, so the gate drops its observer too. That breaks the reference cycle between the stages
// of a chain that would otherwise keep an abandoned subscription alive for good.
#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/rx/disposable.h"
#include "platform/rx/observer.h"

namespace Platform::Rx::detail {

template <typename T>
class Sink final : public ObserverImpl<T> {
 public:
  explicit Sink(Observer<T> downstream) : downstream_(std::move(downstream)) {}

  void OnNext(const T& value) override { Push(Notification<T>::Next(value)); }
  void OnError(std::exception_ptr error) override {
    Push(Notification<T>::Error(std::move(error)));
  }
  void OnCompleted() override { Push(Notification<T>::Completed()); }

  // Queues a notification without delivering it; false when the stream has ended. Producers
  // that must keep an order across several subscribers enqueue under their own lock and drain
  // after releasing it.
  bool Enqueue(Notification<T> n) {
    std::lock_guard lock(mu_);
    if (ended_ || disposed_) return false;
    if (n.IsTerminal()) ended_ = true;
    queue_.push_back(std::move(n));
    return true;
  }

  // The producer holds no Endpoint any more.
  void ProducerGone() {
    Observer<T> released;
    std::lock_guard lock(mu_);
    producer_gone_ = true;
    if (!draining_) released = std::exchange(downstream_, {});
  }

  // Delivers what is queued, unless another thread (or an outer frame of this one) already is.
  void Drain() {
    std::unique_lock lock(mu_);
    if (draining_) return;
    draining_ = true;
    while (!disposed_ && !queue_.empty()) {
      Notification<T> n = std::move(queue_.front());
      queue_.pop_front();
      lock.unlock();
      const bool finished = Deliver(n);
      lock.lock();
      if (finished) Finish();
    }
    draining_ = false;
    const bool ended = disposed_;
    Observer<T> released;
    if (ended) queue_.clear();
    if (ended || (producer_gone_ && queue_.empty())) released = std::exchange(downstream_, {});
    lock.unlock();
    if (ended) upstream_.Dispose();
  }

  void SetUpstream(Disposable upstream) { upstream_.Set(std::move(upstream)); }

  void Dispose() {
    Observer<T> released;
    {
      std::lock_guard lock(mu_);
      Finish();
      queue_.clear();
      // A running delivery still uses the observer; the draining thread drops it after.
      if (!draining_) released = std::exchange(downstream_, {});
    }
    upstream_.Dispose();
  }

 private:
  void Push(Notification<T> n) {
    if (Enqueue(std::move(n))) Drain();
  }

  void Finish() {
    ended_ = true;
    disposed_ = true;
  }

  // Runs on the draining thread only, outside the lock. True when the stream has ended.
  bool Deliver(Notification<T>& n) {
    switch (n.kind) {
      case Notification<T>::Kind::Next: {
        std::exception_ptr failure;
        try {
          downstream_.OnNext(*n.value);
          return false;
        } catch (...) {
          failure = std::current_exception();
        }
        {
          std::lock_guard lock(mu_);
          Finish();
          queue_.clear();
        }
        DeliverError(failure);
        return true;
      }
      case Notification<T>::Kind::Error:
        DeliverError(n.error);
        return true;
      case Notification<T>::Kind::Completed:
        try {
          downstream_.OnCompleted();
        } catch (...) {
          LogObserverFailure(std::current_exception());
        }
        return true;
    }
    return true;
  }

  void DeliverError(const std::exception_ptr& error) {
    try {
      downstream_.OnError(error);
    } catch (...) {
      LogObserverFailure(std::current_exception());
    }
  }

  std::mutex mu_;
  std::deque<Notification<T>> queue_;
  bool draining_ = false;
  bool ended_ = false;     // a terminal notification was accepted: queue no more
  bool disposed_ = false;  // deliver no more
  bool producer_gone_ = false;
  Observer<T> downstream_;
  SerialDisposable upstream_;
};

// The producer's handle on a gate (see above).
template <typename T>
class Endpoint final : public ObserverImpl<T> {
 public:
  explicit Endpoint(std::shared_ptr<Sink<T>> sink) : sink_(std::move(sink)) {}
  ~Endpoint() override { sink_->ProducerGone(); }
  Endpoint(const Endpoint&) = delete;
  Endpoint& operator=(const Endpoint&) = delete;

  void OnNext(const T& value) override { sink_->OnNext(value); }
  void OnError(std::exception_ptr error) override { sink_->OnError(std::move(error)); }
  void OnCompleted() override { sink_->OnCompleted(); }
  const std::shared_ptr<Sink<T>>& Gate() const { return sink_; }

 private:
  std::shared_ptr<Sink<T>> sink_;
};

// An observer put behind a gate: the producer's Observer (holding the Endpoint) and the gate.
template <typename T>
struct Gated {
  Observer<T> producer;
  std::shared_ptr<Sink<T>> sink;
};

template <typename T>
Gated<T> MakeGate(Observer<T> downstream) {
  auto sink = std::make_shared<Sink<T>>(std::move(downstream));
  return {Observer<T>(std::make_shared<Endpoint<T>>(sink)), sink};
}

// The gate behind an observer handed to a subscribe function, or a new gate when the observer
// came from elsewhere.
template <typename T>
Gated<T> AsGated(const Observer<T>& observer) {
  if (auto endpoint = std::dynamic_pointer_cast<Endpoint<T>>(observer.Impl()))
    return {observer, endpoint->Gate()};
  return MakeGate(observer);
}

}  // namespace Platform::Rx::detail
