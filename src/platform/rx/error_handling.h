// Operators that recover from a stream's error.
//
//   Catch(h)             on any error, continues with the stream h(error) (an exception_ptr).
//   Catch<E>(h)          on an error of kind E (E or derived from it), continues with h(e) or
//                        h(e, error) when h also takes the exception_ptr; other errors pass on.
//                        A handler that throws ends the stream with that exception.
//   Retry(n)             subscribes again after an error, for at most n subscriptions in all
//                        (one when n is 1 or less); the last error passes on.
//   RetryWithDelay<E>(n, d, on_error, scheduler)
//                        the same with a pause of d before each new try, timed on scheduler
//                        (the time scheduler by default). Only errors of kind E are retried
//                        (every error when E is void), others pass on at once. on_error, when
//                        given, sees every such error, the last one included, before it is
//                        counted; a throwing on_error ends the stream with its exception.
//   RetryWithBackoff<E>(n, delay_for, on_error, scheduler)
//                        as RetryWithDelay, the pause being delay_for(failures so far).
//
// The count is kept per subscription: each subscriber has its own tries. Values a failed try
// delivered stay delivered. A pause of zero or less retries at once, on the failing thread,
// without growing the stack; after a pause the new try is subscribed on the scheduler's thread.
// Disposing during a pause cancels it.
#pragma once

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/rx/observable.h"
#include "platform/rx/schedulers.h"

namespace Platform::Rx {

namespace detail {

// Runs the handler of Catch: the stream to continue with, or none when the error is not of kind
// E (failure keeps it) or the handler threw (failure becomes its exception).
template <typename E, typename T, typename F>
std::optional<Observable<T>> Recover(const F& handler, const std::exception_ptr& error,
                                     std::exception_ptr& failure) {
  failure = error;
  try {
    if constexpr (std::is_void_v<E>) {
      return Observable<T>(handler(error));
    } else {
      try {
        std::rethrow_exception(error);
      } catch (const E& typed) {
        if constexpr (std::is_invocable_v<const F&, const E&, std::exception_ptr>)
          return Observable<T>(handler(typed, error));
        else
          return Observable<T>(handler(typed));
      } catch (...) {
        return std::nullopt;
      }
    }
  } catch (...) {
    failure = std::current_exception();
  }
  return std::nullopt;
}

template <typename E>
bool IsKind(const std::exception_ptr& error) {
  if constexpr (std::is_void_v<E>) {
    return true;
  } else {
    try {
      std::rethrow_exception(error);
    } catch (const E&) {
      return true;
    } catch (...) {
      return false;
    }
  }
}

// What to do about one failure: retry (after delay) or end with error.
struct RetryDecision {
  bool retry = false;
  std::chrono::nanoseconds delay{0};
  std::exception_ptr error;
};
using RetryPolicy = std::function<RetryDecision(const std::exception_ptr&)>;

template <typename T>
class RetryLoop : public std::enable_shared_from_this<RetryLoop<T>> {
 public:
  RetryLoop(Observable<T> source, Observer<T> down, RetryPolicy policy, SchedulerPtr scheduler)
      : source_(std::move(source)),
        down_(std::move(down)),
        policy_(std::move(policy)),
        scheduler_(std::move(scheduler)) {}

  Disposable Start() {
    Resubscribe();
    return current_;
  }

 private:
  // Trampolined: a try that fails while being subscribed makes the loop below go round again
  // instead of nesting.
  void Resubscribe() {
    if (pending_.fetch_add(1) > 0) return;
    auto self = this->shared_from_this();
    do {
      if (current_.IsDisposed()) return;
      // A try of its own slot: a try that fails while being subscribed may already have put
      // its successor (a pause) into current_, which must not be overwritten.
      SerialDisposable attempt;
      current_.Set(attempt);
      attempt.Set(source_.Subscribe(Observer<T>(
          [self](const T& v) { self->down_.OnNext(v); },
          [self](std::exception_ptr e) { self->OnFailure(std::move(e)); },
          [self] { self->down_.OnCompleted(); })));
    } while (pending_.fetch_sub(1) > 1);
  }

  void OnFailure(std::exception_ptr error) {
    RetryDecision decision;
    try {
      decision = policy_(error);
    } catch (...) {
      decision = {false, {}, std::current_exception()};
    }
    if (!decision.retry) {
      down_.OnError(std::move(decision.error));
    } else if (decision.delay.count() <= 0) {
      Resubscribe();
    } else {
      auto self = this->shared_from_this();
      current_.Set(scheduler_->Schedule(decision.delay, [self] { self->Resubscribe(); }));
    }
  }

  Observable<T> source_;
  Observer<T> down_;
  RetryPolicy policy_;
  SchedulerPtr scheduler_;
  SerialDisposable current_;  // the running try, or the pause before the next
  std::atomic<int> pending_{0};
};

// Wraps a source into a retrying stream; make_policy() gives each subscription its own count.
template <typename MakePolicy>
auto Retrying(MakePolicy make_policy, SchedulerPtr scheduler) {
  return [make_policy, scheduler]<typename T>(const Observable<T>& source) {
    return Observable<T>([source, make_policy, scheduler](Observer<T> down) {
      return std::make_shared<RetryLoop<T>>(source, std::move(down), make_policy(), scheduler)
          ->Start();
    });
  };
}

template <typename E, typename OnError>
RetryPolicy BackoffPolicy(int attempts, std::function<std::chrono::nanoseconds(int)> delay_for,
                          OnError on_error) {
  const int tries = std::max(1, attempts);
  auto failures = std::make_shared<int>(0);  // failures reach the policy one at a time
  return [tries, delay_for, on_error, failures](const std::exception_ptr& error) -> RetryDecision {
    if (!IsKind<E>(error)) return {false, {}, error};
    if constexpr (!std::is_null_pointer_v<OnError>) {
      if constexpr (std::is_void_v<E>) {
        on_error(error);
      } else {
        try {
          std::rethrow_exception(error);
        } catch (const E& typed) {
          on_error(typed);
        }
      }
    }
    if (++*failures >= tries) return {false, {}, error};
    return {true, delay_for ? delay_for(*failures) : std::chrono::nanoseconds(0), nullptr};
  };
}

}  // namespace detail

template <typename E = void, typename F>
auto Catch(F handler) {
  return [handler = std::move(handler)]<typename T>(const Observable<T>& source) {
    return Observable<T>([source, handler](Observer<T> down) -> Disposable {
      SerialDisposable current;
      SerialDisposable first;  // stays out of the way of a handler that runs during Subscribe
      current.Set(first);
      first.Set(source.Subscribe(Observer<T>(
          [down](const T& v) { down.OnNext(v); },
          [down, handler, current](std::exception_ptr error) {
            std::exception_ptr failure;
            auto next = detail::Recover<E, T>(handler, error, failure);
            if (next)
              current.Set(next->Subscribe(down));
            else
              down.OnError(std::move(failure));
          },
          [down] { down.OnCompleted(); })));
      return current;
    });
  };
}

inline auto Retry(int attempts) {
  return detail::Retrying(
      [attempts] { return detail::BackoffPolicy<void>(attempts, nullptr, nullptr); },
      CurrentThreadScheduler());
}

template <typename E = void, typename OnError = std::nullptr_t>
auto RetryWithBackoff(int attempts, std::function<std::chrono::nanoseconds(int)> delay_for,
                      OnError on_error = nullptr, SchedulerPtr scheduler = TimeScheduler()) {
  return detail::Retrying(
      [attempts, delay_for, on_error] {
        return detail::BackoffPolicy<E>(attempts, delay_for, on_error);
      },
      std::move(scheduler));
}

template <typename E = void, typename OnError = std::nullptr_t>
auto RetryWithDelay(int attempts, std::chrono::nanoseconds delay, OnError on_error = nullptr,
                    SchedulerPtr scheduler = TimeScheduler()) {
  return RetryWithBackoff<E>(
      attempts, [delay](int) { return delay; }, std::move(on_error), std::move(scheduler));
}

}  // namespace Platform::Rx
