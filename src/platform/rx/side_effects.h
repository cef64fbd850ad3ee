// Operators that watch a stream without changing it.
//
//   Do(on_next, on_error, on_completed)  calls the given callbacks (any may be empty) before
//                                        passing each notification on. A callback that throws
//                                        ends the stream with that exception instead.
//   Finally(action)                      runs action once when the subscription ends for any
//                                        reason: error, completion (after the observer has
//                                        been told) or Dispose. An exception from action is
//                                        logged; the stream has ended by then.
#pragma once

#include <functional>
#include <memory>
#include <type_traits>

#include "platform/base/log.h"
#include "platform/rx/observable.h"

namespace Platform::Rx {

template <typename OnNext, typename OnError = std::nullptr_t, typename OnCompleted = std::nullptr_t>
auto Do(OnNext on_next, OnError on_error = nullptr, OnCompleted on_completed = nullptr) {
  return [on_next = std::move(on_next), on_error = std::move(on_error),
          on_completed = std::move(on_completed)]<typename T>(const Observable<T>& source) {
    return Observable<T>([source, on_next, on_error, on_completed](Observer<T> down) {
      return source.Subscribe(Observer<T>(
          [down, on_next](const T& v) {
            if constexpr (!std::is_null_pointer_v<OnNext>) on_next(v);
            down.OnNext(v);
          },
          [down, on_error](std::exception_ptr e) {
            if constexpr (!std::is_null_pointer_v<OnError>) {
              try {
                on_error(e);
              } catch (...) {
                e = std::current_exception();
              }
            }
            down.OnError(std::move(e));
          },
          [down, on_completed] {
            if constexpr (!std::is_null_pointer_v<OnCompleted>) {
              try {
                on_completed();
              } catch (...) {
                down.OnError(std::current_exception());
                return;
              }
            }
            down.OnCompleted();
          }));
    });
  };
}

template <typename F>
auto Finally(F action) {
  return [action = std::move(action)]<typename T>(const Observable<T>& source) {
    return Observable<T>([source, action](Observer<T> down) {
      // The gate in front of down disposes this subscription right after it has delivered the
      // end, so Dispose covers every way out.
      Disposable subscription = source.Subscribe(down);
      return Disposable([subscription, action] {
        subscription.Dispose();
        try {
          action();
        } catch (...) {
          Log::Exception(std::current_exception(), "A stream's final action failed");
        }
      });
    });
  };
}

}  // namespace Platform::Rx
