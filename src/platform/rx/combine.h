// Waiting for several streams at once (typically one-value requests run side by side).
//
//   WhenAll(std::vector<Observable<T>>)  subscribes to all at once; when every one has
//                                        completed, yields the vector of their last values in
//                                        list order, then completes. An empty list yields an
//                                        empty vector at once.
//   WhenAll(a, b, ...)                   the same for streams of different types, yielding a
//                                        std::tuple of the last values.
//
// The first error ends the result and disposes the others. When a stream completes without a
// value, the result completes without one as well (nothing to combine).
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/rx/observable.h"

namespace Platform::Rx {

template <typename T>
Observable<std::vector<T>> WhenAll(std::vector<Observable<T>> sources) {
  return Observable<std::vector<T>>([sources](Observer<std::vector<T>> down) -> Disposable {
    if (sources.empty()) {
      down.OnNext({});
      down.OnCompleted();
      return {};
    }
    struct State {
      std::mutex mu;
      std::vector<std::optional<T>> last;
      size_t remaining = 0;
      bool finished = false;
    };
    auto state = std::make_shared<State>();
    state->last.resize(sources.size());
    state->remaining = sources.size();
    CompositeDisposable group;
    for (size_t i = 0; i < sources.size(); ++i) {
      group.Add(sources[i].Subscribe(Observer<T>(
          [state, i](const T& v) {
            std::lock_guard lock(state->mu);
            state->last[i] = v;
          },
          [down](std::exception_ptr e) { down.OnError(std::move(e)); },
          [state, i, down] {
            std::optional<std::vector<T>> values;
            {
              std::lock_guard lock(state->mu);
              if (state->finished) return;
              if (state->last[i] && --state->remaining > 0) return;
              state->finished = true;
              if (state->last[i]) {  // the last one to complete: every slot has a value
                values.emplace();
                for (auto& v : state->last) values->push_back(std::move(*v));
              }
            }
            if (values) down.OnNext(*values);
            down.OnCompleted();
          })));
    }
    return group;
  });
}

namespace detail {

template <typename... Ts, size_t... I>
Observable<std::tuple<Ts...>> WhenAllOf(std::tuple<Observable<Ts>...> sources,
                                        std::index_sequence<I...>) {
  using Tuple = std::tuple<Ts...>;
  return Observable<Tuple>([sources](Observer<Tuple> down) -> Disposable {
    struct State {
      std::mutex mu;
      std::tuple<std::optional<Ts>...> last;
      size_t remaining = sizeof...(Ts);
      bool finished = false;
    };
    auto state = std::make_shared<State>();
    CompositeDisposable group;
    // had_value false: a source came up empty, so there is nothing to combine.
    auto complete_one = [state, down](bool had_value) {
      std::optional<Tuple> values;
      {
        std::lock_guard lock(state->mu);
        if (state->finished) return;
        if (had_value && --state->remaining > 0) return;
        state->finished = true;
        if (had_value) values.emplace(std::move(*std::get<I>(state->last))...);
      }
      if (values) down.OnNext(*values);
      down.OnCompleted();
    };
    (group.Add(std::get<I>(sources).Subscribe(Observer<Ts>(
         [state](const Ts& v) {
           std::lock_guard lock(state->mu);
           std::get<I>(state->last) = v;
         },
         [down](std::exception_ptr e) { down.OnError(std::move(e)); },
         [state, complete_one] {
           bool had_value;
           {
             std::lock_guard lock(state->mu);
             had_value = std::get<I>(state->last).has_value();
           }
           complete_one(had_value);
         }))),
     ...);
    return group;
  });
}

}  // namespace detail

template <typename A, typename B, typename... Rest>
Observable<std::tuple<A, B, Rest...>> WhenAll(Observable<A> a, Observable<B> b,
                                              Observable<Rest>... rest) {
  return detail::WhenAllOf(std::make_tuple(std::move(a), std::move(b), std::move(rest)...),
                           std::index_sequence_for<A, B, Rest...>{});
}

}  // namespace Platform::Rx
