// Operators that turn values into other values or other streams.
//
//   Select(f)      f(v) for each value, in order.
//   SelectMany(f)  f(v) gives a stream (or a task) per value; all of them run side by side and
//                  their values are merged in the order they arrive. Ends when the source and
//                  every inner stream have completed; the first error from any of them ends
//                  the output and disposes the rest.
//
// A selector that throws ends the stream with that exception as its error.
#pragma once

#include <memory>
#include <mutex>
#include <type_traits>

#include "platform/rx/observable.h"
#include "platform/rx/task_bridge.h"

namespace Platform::Rx {

template <typename F>
auto Select(F selector) {
  return [selector = std::move(selector)]<typename T>(const Observable<T>& source) {
    using R = std::decay_t<std::invoke_result_t<const F&, const T&>>;
    return Observable<R>([source, selector](Observer<R> down) {
      return source.Subscribe(detail::Relay<T>(
          down, [selector](const Observer<R>& d, const T& v) { d.OnNext(selector(v)); }));
    });
  };
}

namespace detail {

template <typename X>
auto AsStream(X&& x) {
  using D = std::decay_t<X>;
  if constexpr (IsObservable<D>::value)
    return std::forward<X>(x);
  else if constexpr (IsTask<D>::value)
    return FromTask(std::forward<X>(x));
  else
    static_assert(IsObservable<D>::value,
                  "SelectMany: the selector must return a stream or a task");
}

}  // namespace detail

template <typename F>
auto SelectMany(F selector) {
  return [selector = std::move(selector)]<typename T>(const Observable<T>& source) {
    using Selected = std::invoke_result_t<const F&, const T&>;
    using Inner = decltype(detail::AsStream(std::declval<Selected>()));
    using R = typename Inner::ValueType;
    return Observable<R>([source, selector](Observer<R> down) -> Disposable {
      struct State {
        std::mutex mu;
        int active = 1;  // the source and each running inner stream
        CompositeDisposable group;
      };
      auto state = std::make_shared<State>();
      auto finish_one = [state, down] {
        bool last;
        {
          std::lock_guard lock(state->mu);
          last = --state->active == 0;
        }
        if (last) down.OnCompleted();
      };
      state->group.Add(source.Subscribe(Observer<T>(
          [state, selector, down, finish_one](const T& v) {
            Inner inner = detail::AsStream(selector(v));
            {
              std::lock_guard lock(state->mu);
              ++state->active;
            }
            SerialDisposable slot;
            const auto key = state->group.Add(slot);
            slot.Set(inner.Subscribe(Observer<R>(
                [down](const R& r) { down.OnNext(r); },
                [down](std::exception_ptr e) { down.OnError(std::move(e)); },
                [state, key, finish_one] {
                  state->group.Remove(key);
                  finish_one();
                })));
          },
          [down](std::exception_ptr e) { down.OnError(std::move(e)); }, finish_one)));
      return state->group;
    });
  };
}

}  // namespace Platform::Rx
