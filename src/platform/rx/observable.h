// Observable<T>: a stream of values, the system's reactive result type.
//
// - Cold: an Observable is a recipe. Nothing runs until Subscribe, and each subscription runs
//   the recipe anew (a request per subscriber). Hot sources are subjects (subject.h) and shared
//   streams (sharing.h).
// - A copyable handle over its subscribe function; copies are the same stream.
// - Subscribe returns a Disposable that ends the subscription: delivery stops, the upstream
//   work is cancelled. Disposing twice, late, or from another thread is safe. A subscription
//   also ends by itself after its error or completion.
// - Every subscription goes through a gate (sink.h): notifications arrive one at a time, in
//   order, never after the end, and an exception thrown by a callback (onNext, a selector, a
//   predicate) becomes the stream's error instead of escaping into the producer.
// - Values are copied to every subscriber (and between threads), so T must be copyable.
// - Which thread delivers is the producer's: a task's stream delivers where the task completes,
//   a timer where its scheduler runs (threading.h moves delivery).
//
// Operators compose with `|`:
//
//   auto names = users | Rx::Where([](const User& u) { return u.active; })
//                      | Rx::Select([](const User& u) { return u.name; })
//                      | Rx::ObserveOnMainThread();
//   Rx::ScopedDisposable subscription = names.Subscribe([](const std::string& n) { ... });
#pragma once

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/base/errors.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observer.h"
#include "platform/rx/sink.h"

namespace Platform::Rx {

template <typename T>
class Observable {
 public:
  using ValueType = T;
  // Starts one subscription: produce into the observer, return what ends the work.
  using SubscribeFunction = std::function<Disposable(Observer<T>)>;

  // Stands for no stream (Valid() is false); Subscribe refuses it.
  Observable() = default;
  explicit Observable(SubscribeFunction subscribe)
      : subscribe_(std::make_shared<const SubscribeFunction>(std::move(subscribe))) {}

  bool Valid() const { return subscribe_ != nullptr; }

  // The subscribe function runs on this thread, now. If it throws, the observer gets the error.
  Disposable Subscribe(Observer<T> observer) const {
    if (!subscribe_) throw InvalidOperationException("The observable is not valid.");
    auto [producer, sink] = detail::MakeGate(std::move(observer));
    Disposable upstream;
    try {
      upstream = (*subscribe_)(producer);
    } catch (...) {
      producer.OnError(std::current_exception());
    }
    sink->SetUpstream(std::move(upstream));
    return Disposable([sink = sink] { sink->Dispose(); });
  }

  Disposable Subscribe(std::function<void(const T&)> on_next,
                       std::function<void(std::exception_ptr)> on_error = {},
                       std::function<void()> on_completed = {}) const {
    return Subscribe(Observer<T>(std::move(on_next), std::move(on_error), std::move(on_completed)));
  }

 private:
  std::shared_ptr<const SubscribeFunction> subscribe_;
};

template <typename O>
struct IsObservable : std::false_type {};
template <typename T>
struct IsObservable<Observable<T>> : std::true_type {};

// `source | op` is op(source): operators are functions of a stream.
template <typename T, typename Op>
  requires std::invocable<Op&&, const Observable<T>&>
auto operator|(const Observable<T>& source, Op&& op) {
  return std::forward<Op>(op)(source);
}

namespace detail {

// An observer of the source that hands errors and completion straight on.
template <typename T, typename R, typename OnNext>
Observer<T> Relay(Observer<R> down, OnNext on_next) {
  return Observer<T>([down, on_next = std::move(on_next)](const T& v) { on_next(down, v); },
                     [down](std::exception_ptr e) { down.OnError(std::move(e)); },
                     [down] { down.OnCompleted(); });
}

}  // namespace detail

}  // namespace Platform::Rx
