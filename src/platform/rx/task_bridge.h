// Between tasks and streams.
//
//   FromTask(task)      one value when the task succeeds, then completion; its fault as the
//                       error; a cancelled task gives its cancellation error. The task already
//                       runs (tasks are eager), so every subscriber gets the same outcome,
//                       delivered on the thread that completes the task, or at once when it has.
//                       Task<void> gives a stream of Unit.
//   FromAsync(factory)  cold: factory() starts a new task for each subscriber.
//   ToTask(stream, ct)  subscribes now; the task ends with the first value (the subscription is
//                       then disposed), faults with the stream's error (a cancellation error
//                       cancels it), or faults with InvalidOperationException when the stream
//                       completes empty. Cancelling ct disposes the subscription and cancels
//                       the task.
#pragma once

#include <memory>
#include <type_traits>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/rx/creation.h"
#include "platform/rx/observable.h"

namespace Platform::Rx {

template <typename T>
struct TaskValue {
  using Type = T;
};
template <>
struct TaskValue<void> {
  using Type = Unit;
};

template <typename T>
Observable<typename TaskValue<T>::Type> FromTask(Task<T> task) {
  using V = typename TaskValue<T>::Type;
  if (!task.Valid()) throw ArgumentNullException("The task is not valid.", "task");
  return Observable<V>([task](Observer<V> observer) {
    task.OnCompleted([task, observer] {
      if (task.IsCompletedSuccessfully()) {
        if constexpr (std::is_void_v<T>)
          observer.OnNext(Unit{});
        else
          observer.OnNext(task.Result());
        observer.OnCompleted();
      } else {
        observer.OnError(task.Exception());
      }
    });
    // A task cannot be cancelled from here; the gate stops delivery after Dispose.
    return Disposable();
  });
}

template <typename F>
auto FromAsync(F factory) {
  return Defer([factory = std::move(factory)] { return FromTask(factory()); });
}

namespace detail {
template <typename X>
struct IsTask : std::false_type {};
template <typename T>
struct IsTask<Task<T>> : std::true_type {};
}  // namespace detail

template <typename T>
Task<T> ToTask(const Observable<T>& source, CancellationToken ct = {}) {
  if (ct.IsCancellationRequested()) return Task<T>::FromCanceled();
  struct State {
    TaskCompletionSource<T> source;
    SerialDisposable subscription;
    CancellationRegistration registration;
  };
  auto state = std::make_shared<State>();
  Task<T> task = state->source.GetTask();
  state->subscription.Set(source.Subscribe(
      [state](const T& value) {
        state->source.TrySetResult(value);
        state->subscription.Dispose();
      },
      [state](std::exception_ptr error) {
        if (IsCancellation(error))
          state->source.TrySetCanceled();
        else
          state->source.TrySetException(std::move(error));
      },
      [state] {
        state->source.TrySetException(std::make_exception_ptr(
            InvalidOperationException("Sequence contains no elements.")));
      }));
  if (ct.CanBeCanceled() && !task.IsCompleted()) {
    std::weak_ptr<State> weak = state;
    state->registration = ct.Register([weak] {
      if (auto s = weak.lock()) {
        s->subscription.Dispose();
        s->source.TrySetCanceled();
      }
    });
  }
  return task;
}

}  // namespace Platform::Rx
