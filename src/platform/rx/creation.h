// Streams made from values, errors or code. All are cold: the work happens per subscription, on
// the subscribing thread.
//
//   Create<T>(fn)   fn(observer) produces and returns a Disposable that stops it (or nothing
//                   when there is nothing to stop); a throw becomes the stream's error
//   Return(v)       v, then completion, at once; Just is the same
//   Throw<T>(e)     the error e (an exception_ptr or an exception object), at once
//   Empty<T>()      completion at once
//   Never<T>()      nothing, ever
//   Defer(factory)  factory() makes a new stream for each subscriber; a throw becomes the error
#pragma once

#include <exception>
#include <type_traits>
#include <utility>

#include "platform/rx/observable.h"

namespace Platform::Rx {

template <typename T, typename F>
Observable<T> Create(F produce) {
  return Observable<T>([produce = std::move(produce)](Observer<T> observer) -> Disposable {
    if constexpr (std::is_void_v<std::invoke_result_t<const F&, Observer<T>>>) {
      produce(std::move(observer));
      return {};
    } else {
      return Disposable(produce(std::move(observer)));
    }
  });
}

template <typename T>
Observable<std::decay_t<T>> Return(T&& value) {
  using V = std::decay_t<T>;
  return Observable<V>([value = V(std::forward<T>(value))](Observer<V> observer) {
    observer.OnNext(value);
    observer.OnCompleted();
    return Disposable();
  });
}

template <typename T>
Observable<std::decay_t<T>> Just(T&& value) {
  return Return(std::forward<T>(value));
}

template <typename T>
Observable<T> Throw(std::exception_ptr error) {
  return Observable<T>([error = std::move(error)](Observer<T> observer) {
    observer.OnError(error);
    return Disposable();
  });
}

template <typename T, typename E>
  requires std::derived_from<std::decay_t<E>, std::exception>
Observable<T> Throw(E&& error) {
  return Throw<T>(std::make_exception_ptr(std::forward<E>(error)));
}

template <typename T>
Observable<T> Empty() {
  return Observable<T>([](Observer<T> observer) {
    observer.OnCompleted();
    return Disposable();
  });
}

template <typename T>
Observable<T> Never() {
  return Observable<T>([](Observer<T>) { return Disposable(); });
}

template <typename F>
auto Defer(F factory) {
  using O = std::decay_t<std::invoke_result_t<const F&>>;
  static_assert(IsObservable<O>::value, "Defer: the factory must return an Observable");
  using T = typename O::ValueType;
  return Observable<T>([factory = std::move(factory)](Observer<T> observer) {
    return factory().Subscribe(std::move(observer));
  });
}

}  // namespace Platform::Rx
