// Combinators over streams of success-or-error results, so that a flow of several service calls
// reads as one pipeline that stops at the first error result, and a retry with doubling pauses
// for streams that do fail.
//
//   using Login = std::shared_ptr<IResult<Session, Failure<Kind>>>;
//   Observable<Login> login = ObservableResultExtension::AndThen(
//       CheckAccount(name), [=](const Account& a) { return SignIn(a, password); });
//   auto recovered = ObservableResultExtension::OrElse(login, [](const Failure<Kind>& f) { ... });
//
// What they guarantee:
// - An error result passes on as the same error value, and an error result never becomes a
//   stream failure nor the reverse; only OnErrorExponentialRetry deals with stream failures.
// - AndThen and OrElse run the selector's streams side by side when the source yields several
//   results and pass their results on as they arrive; they complete when the source and all of
//   them have. Map and MapErr keep the source's order.
// - An absent (null) result in the source fails the output stream: AndThen and MapErr log
//   their text and fail with ArgumentException, Map and OrElse with NullReferenceException.
// - Selectors and onError run on the thread where the source yields or fails; the retry's
//   pauses run on the scheduler given.
#pragma once

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/json/type_name.h"
#include "platform/rx/creation.h"
#include "platform/rx/error_handling.h"
#include "platform/rx/observable.h"
#include "platform/rx/schedulers.h"
#include "platform/rx/transform.h"
#include "service_core/errors/result.h"

namespace Korvane::Services::Accounts::Utils {

template <typename T, typename TE>
using ResultOf = std::shared_ptr<Core::IResult<T, TE>>;

namespace detail {

template <typename P>
struct ResultTraits;
template <typename T, typename TE>
struct ResultTraits<std::shared_ptr<Core::IResult<T, TE>>> {
  using Value = T;
  using Error = TE;
};

// The result type of the streams a selector returns.
template <typename F, typename Arg>
using SelectedResult = typename std::invoke_result_t<const F&, const Arg&>::ValueType;

[[noreturn]] inline void AbsentResult() {
  throw Platform::NullReferenceException("Object reference not set to an instance of an object.");
}

}  // namespace detail

class ObservableResultExtension {
 public:
  // Ok(v): every result of selector(v). Err(e): Err(e), selector not called.
  template <typename T, typename TE, typename F>
  static auto AndThen(const Platform::Rx::Observable<ResultOf<T, TE>>& source, F selector) {
    using Out = detail::SelectedResult<F, T>;
    using TR = typename detail::ResultTraits<Out>::Value;
    static_assert(std::is_same_v<typename detail::ResultTraits<Out>::Error, TE>,
                  "AndThen: the selector's results must have the source's error type");
    return source | Platform::Rx::SelectMany([selector](const ResultOf<T, TE>& r) -> Platform::Rx::Observable<Out> {
             if (!r) {
               Platform::Log::Error("AndThen: source is null + " + Platform::TypeFullName<T>());
               throw Platform::ArgumentException("AndThen: source is null");
             }
             if (r->IsOk()) return selector(r->Unwrap());
             return Platform::Rx::Return(Out(Core::Result<TR, TE>::Err(r->Error())));
           });
  }

  // Ok(v): Ok(selector(v)). Err(e): Err(e).
  template <typename T, typename TE, typename F>
  static auto Map(const Platform::Rx::Observable<ResultOf<T, TE>>& source, F selector) {
    using TR = std::decay_t<std::invoke_result_t<const F&, const T&>>;
    return source | Platform::Rx::Select([selector](const ResultOf<T, TE>& r) -> ResultOf<TR, TE> {
             if (!r) detail::AbsentResult();
             if (r->IsOk()) return Core::Result<TR, TE>::Ok(selector(r->Data()));
             return Core::Result<TR, TE>::Err(r->Error());
           });
  }

  // Ok(v): Ok(v). Err(e): every result of selector(e).
  template <typename T, typename TE, typename F>
  static auto OrElse(const Platform::Rx::Observable<ResultOf<T, TE>>& source, F selector) {
    using Out = detail::SelectedResult<F, TE>;
    using TR = typename detail::ResultTraits<Out>::Error;
    static_assert(std::is_same_v<typename detail::ResultTraits<Out>::Value, T>,
                  "OrElse: the selector's results must have the source's value type");
    return source | Platform::Rx::SelectMany([selector](const ResultOf<T, TE>& r) -> Platform::Rx::Observable<Out> {
             if (!r) detail::AbsentResult();
             if (r->IsOk()) return Platform::Rx::Return(Out(Core::Result<T, TR>::Ok(r->Data())));
             return selector(r->Error());
           });
  }

  // Ok(v): Ok(v). Err(e): Err(selector(e)). Logs "MapErr: result is null? False" for each.
  template <typename T, typename TE, typename F>
  static auto MapErr(const Platform::Rx::Observable<ResultOf<T, TE>>& source, F selector) {
    using TR = std::decay_t<std::invoke_result_t<const F&, const TE&>>;
    return source | Platform::Rx::Select([selector](const ResultOf<T, TE>& r) -> ResultOf<T, TR> {
             if (!r) {
               Platform::Log::Error("MapErr: source is null + " + Platform::TypeFullName<T>());
               throw Platform::ArgumentException("MapErr: source is null");
             }
             ResultOf<T, TR> mapped =
                 r->IsOk() ? Core::Result<T, TR>::Ok(r->Data()) : Core::Result<T, TR>::Err(selector(r->Error()));
             Platform::Log::Info(std::string("MapErr: result is null? ") + (mapped ? "False" : "True"));
             return mapped;
           });
  }

  // The source, subscribed again after each failure of kind TException, retryCount tries in
  // all (one when retryCount is 1 or less), with pauses of d, 2d, 4d ... between them (d is
  // initialDelay, zero when negative) timed on delayScheduler. onError sees every such
  // failure, the last one included, which then fails the stream; failures of other kinds pass
  // on at once. Each subscriber has its own count; values of a failed try stay delivered.
  template <typename TException, typename TSource, typename OnError>
  static Platform::Rx::Observable<TSource> OnErrorExponentialRetry(const Platform::Rx::Observable<TSource>& source,
                                                                   OnError onError, int32_t retryCount,
                                                                   std::chrono::nanoseconds initialDelay,
                                                                   Platform::Rx::SchedulerPtr delayScheduler) {
    const double base_ms =
        std::chrono::duration<double, std::milli>(std::max(initialDelay, std::chrono::nanoseconds(0))).count();
    auto pause = [base_ms](int failures) {
      // A pause this long never ends in practice; the cap keeps the arithmetic finite.
      constexpr double kLongestMs = 100.0 * 365 * 24 * 3600 * 1000;
      const double ms = std::min(base_ms * std::pow(2.0, failures - 1), kLongestMs);
      return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double, std::milli>(ms));
    };
    return source | Platform::Rx::RetryWithBackoff<TException>(retryCount, pause, std::move(onError),
                                                               std::move(delayScheduler));
  }
};

}  // namespace Korvane::Services::Accounts::Utils
