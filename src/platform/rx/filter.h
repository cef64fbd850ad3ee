// Operators that pass on part of a stream.
//
//   Where(p)        the values for which p(v) holds; a throwing predicate ends the stream with
//                   its exception.
//   First()         the first value, then completion (the source is disposed); a source that
//                   completes empty gives InvalidOperationException "Sequence contains no
//                   elements.".
//   Take(n)         the first n values, then completion; n of zero or less completes at once
//                   without subscribing.
//   TakeUntil(o)    the source's notifications until o yields a value (then completion) or
//                   fails (then its error); o completing empty changes nothing.
#pragma once

#include <memory>

#include "platform/rx/creation.h"
#include "platform/rx/observable.h"

namespace Platform::Rx {

template <typename P>
auto Where(P predicate) {
  return [predicate = std::move(predicate)]<typename T>(const Observable<T>& source) {
    return Observable<T>([source, predicate](Observer<T> down) {
      return source.Subscribe(detail::Relay<T>(down, [predicate](const Observer<T>& d, const T& v) {
        if (predicate(v)) d.OnNext(v);
      }));
    });
  };
}

inline auto First() {
  return []<typename T>(const Observable<T>& source) {
    return Observable<T>([source](Observer<T> down) {
      return source.Subscribe(Observer<T>(
          [down](const T& v) {
            down.OnNext(v);
            down.OnCompleted();
          },
          [down](std::exception_ptr e) { down.OnError(std::move(e)); },
          [down] {
            down.OnError(std::make_exception_ptr(
                InvalidOperationException("Sequence contains no elements.")));
          }));
    });
  };
}

inline auto Take(int64_t count) {
  return [count]<typename T>(const Observable<T>& source) {
    if (count <= 0) return Empty<T>();
    return Observable<T>([source, count](Observer<T> down) {
      // Notifications reach this observer one at a time, so a plain counter will do.
      auto left = std::make_shared<int64_t>(count);
      return source.Subscribe(detail::Relay<T>(down, [left](const Observer<T>& d, const T& v) {
        d.OnNext(v);
        if (--*left == 0) d.OnCompleted();
      }));
    });
  };
}

template <typename U>
auto TakeUntil(Observable<U> other) {
  return [other = std::move(other)]<typename T>(const Observable<T>& source) {
    return Observable<T>([source, other](Observer<T> down) -> Disposable {
      CompositeDisposable group;
      group.Add(other.Subscribe(Observer<U>([down](const U&) { down.OnCompleted(); },
                                            [down](std::exception_ptr e) { down.OnError(e); })));
      group.Add(source.Subscribe(down));
      return group;
    });
  };
}

}  // namespace Platform::Rx
