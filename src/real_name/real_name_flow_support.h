// Helpers the real-name check's policies and client share: one identity-check call limited in
// time, its value moved to the main thread and every failure turned into the step's outcome
// error. Internal to the real-name module.
#pragma once

#include <exception>
#include <functional>
#include <memory>

#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "platform/async/cancellation.h"
#include "platform/rx/rx.h"
#include "real_name/anti_addiction_policy_support.h"
#include "real_name/idcheck_failure.h"
#include "service_core/errors/result.h"

namespace Korvane::RealName::detail {

using AntiAddictionPolicy::detail::Deliver;
using AntiAddictionPolicy::detail::Err;
using AntiAddictionPolicy::detail::ForSignIn;
using AntiAddictionPolicy::detail::Ok;
using AntiAddictionPolicy::detail::SignIn;
using AntiAddictionPolicy::detail::SignInEnded;
using AntiAddictionPolicy::detail::Seconds;
using AntiAddictionPolicy::detail::Text;

// The SDK canvas's object as the toast and loading hubs take a parent; none (logged) when the
// canvas cannot be made.
Services::Accounts::Utils::UiParent SdkCanvasParent();

template <typename T, typename TE>
using Answer = std::shared_ptr<Services::Core::IResult<T, TE>>;

// Starts the call now (start gets the cancellation token), waits at most timeoutSeconds and
// answers onReply(reply) on the main thread; a time limit, a service error or anything thrown
// (also by onReply) becomes the IdcheckFailure outcome with texts. A call given up on is
// cancelled.
template <typename T, typename TE, typename TReply>
Platform::Rx::Observable<Answer<T, TE>> IdcheckCall(
    const std::function<Platform::Task<TReply>(Platform::CancellationToken)>& start, double timeoutSeconds,
    std::function<Answer<T, TE>(const TReply&)> onReply, Model::IdcheckFailureTexts texts) {
  namespace Rx = Platform::Rx;
  auto cancel = std::make_shared<Platform::CancellationTokenSource>();
  Platform::Task<TReply> call;
  try {
    call = start(cancel->Token());
  } catch (...) {
    return Deliver(Err<T, TE>(Model::IdcheckFailure::Outcome<TE>(std::current_exception(), texts)));
  }
  return Rx::FromTask(call) | Rx::ObserveOnMainThread() | Rx::Timeout(Seconds(timeoutSeconds)) | Rx::Take(1) |
         Rx::Select(std::move(onReply)) | Rx::Catch([cancel, texts](std::exception_ptr error) {
           cancel->Cancel();
           return Rx::Return(Err<T, TE>(Model::IdcheckFailure::Outcome<TE>(error, texts)));
         });
}

}  // namespace Korvane::RealName::detail
