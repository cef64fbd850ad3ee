/*
 * Implements the two policies that apply no rules of their own: NoLimit passes every play and
 * purchase check, while Channel passes purchases and offers no play check. Answers are built by
 * Pass as a stream with one Ok value; operations a policy does not offer go through NotOffered,
 * which throws before any stream exists. Neither class holds state or reads its arguments, so the
 * calls need no particular order. Code that may meet the Channel policy must expect the exception
 * at the call itself, not as an error in the stream.
 */
#include "real_name/anti_addiction_policy.h"

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/rx/rx.h"
#include "real_name/anti_addiction_policy_support.h"

namespace Korvane::RealName::AntiAddictionPolicy {
namespace {

namespace Rx = Platform::Rx;

// Both types are spelled out at each call: a braced argument gives the compiler nothing to deduce
// T from, and TE appears only in the return type.
template <typename T, typename TE>
Rx::Observable<Answer<T, TE>> Pass(T value) {
  return detail::Deliver(detail::Ok<T, TE>(std::move(value)));
}

// The attribute lets functions that return a stream or a number end with this call and have no
// return statement.
[[noreturn]] void NotOffered(const char* what) {
  throw Platform::NotImplementedException(std::string(what) + " is not offered by this anti-addiction policy.");
}

}  // namespace

// ---- AntiAddictionPolicy_NoLimit ----

Rx::Observable<CanPurchaseAnswer> AntiAddictionPolicy_NoLimit::CanPurchase(double, const RealNameClientPtr&) {
  // Passes whatever the price. The purchase gate's test expects status code 0 from this default
  // result.
  return Pass<CanPurchaseResult, CanPurchaseError>({});
}
Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_NoLimit::CanPlay(const RealNameClientPtr&,
                                                                   const AntiAddictionClientPtr&) {
  // The default result has both the pop-up and the poller flag false, so a pass from here neither
  // shows a view nor starts polling.
  return Pass<Model::CanPlayResult, Model::CanPlayError>({});
}
Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_NoLimit::CanPlayCallFromLogin(const RealNameClientPtr&,
                                                                                const AntiAddictionClientPtr&) {
  return Pass<Model::CanPlayResult, Model::CanPlayError>({});
}
Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_NoLimit::CanPlayNoStrict(const RealNameClientPtr&,
                                                                           const AntiAddictionClientPtr&) {
  return Pass<Model::CanPlayResult, Model::CanPlayError>({});
}
// Throws, whereas UploadGameTime and UploadLoginInfo silently do nothing in this policy, so
// callers must not touch play records while it is installed.
void AntiAddictionPolicy_NoLimit::RemoveTargetStartTimeGameTimeCache(const std::string&, int64_t) {
  NotOffered("RemoveTargetStartTimeGameTimeCache");
}
void AntiAddictionPolicy_NoLimit::UpdateGameTimeCache(const std::string&, int64_t, int64_t, bool) {
  NotOffered("UpdateGameTimeCache");
}
void AntiAddictionPolicy_NoLimit::HeartBeat(const RealNameClientPtr&, const std::string&, const std::string&) {
  NotOffered("HeartBeat");
}
Rx::Observable<GetGameTimeAnswer> AntiAddictionPolicy_NoLimit::GetGameTimeObservable(const RealNameClientPtr&) {
  return Pass<Model::GetGameTimeResult, Model::GetGameTimeError>({.Time = 0});
}
// Not symmetric with GetGameTimeObservable, which answers 0 seconds here instead of throwing.
int64_t AntiAddictionPolicy_NoLimit::GetCaculatedDayGameTime(const std::string&, int64_t) {
  NotOffered("GetCaculatedDayGameTime");
}
Rx::Observable<UploadPurchasedAmountAnswer> AntiAddictionPolicy_NoLimit::UploadPurchasedAmountObservable(
    const RealNameClientPtr&, int64_t) {
  // The result's amount is what was reported, and nothing was: an upload of 600 also answers 0.
  return Pass<Model::UploadPurchasedAmountResult, Model::UploadPurchasedAmountError>({.Amount = 0});
}

// ---- AntiAddictionPolicy_Channel ----

// A channel that brings its own anti-addiction enforces its own spending limits: the purchase
// goes on, as with no limit here.
Rx::Observable<CanPurchaseAnswer> AntiAddictionPolicy_Channel::CanPurchase(double, const RealNameClientPtr&) {
  // The purchase gate's test looks for this exact text, so the two change together.
  Platform::Log::Info("[AntiAddictionPolicy_Channel] CanPurchase the channel's own anti-addiction decides");
  return Pass<CanPurchaseResult, CanPurchaseError>({});
}
// The throw happens before there is anything to subscribe to, so an error handler on the stream
// would not see it. After a login the client's answer is 502.
Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_Channel::CanPlay(const RealNameClientPtr&,
                                                                   const AntiAddictionClientPtr&) {
  NotOffered("CanPlay");
}
Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_Channel::CanPlayCallFromLogin(const RealNameClientPtr&,
                                                                                const AntiAddictionClientPtr&) {
  NotOffered("CanPlayCallFromLogin");
}
Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_Channel::CanPlayNoStrict(const RealNameClientPtr&,
                                                                           const AntiAddictionClientPtr&) {
  NotOffered("CanPlayNoStrict");
}
void AntiAddictionPolicy_Channel::RemoveTargetStartTimeGameTimeCache(const std::string&, int64_t) {
  NotOffered("RemoveTargetStartTimeGameTimeCache");
}
void AntiAddictionPolicy_Channel::UpdateGameTimeCache(const std::string&, int64_t, int64_t, bool) {
  NotOffered("UpdateGameTimeCache");
}
void AntiAddictionPolicy_Channel::HeartBeat(const RealNameClientPtr&, const std::string&, const std::string&) {
  NotOffered("HeartBeat");
}
// Throws here although the NoLimit version is an empty call, so code that works with one policy
// may not work with the other.
void AntiAddictionPolicy_Channel::UploadGameTime(const RealNameClientPtr&) { NotOffered("UploadGameTime"); }
Rx::Observable<GetGameTimeAnswer> AntiAddictionPolicy_Channel::GetGameTimeObservable(const RealNameClientPtr&) {
  NotOffered("GetGameTimeObservable");
}
int64_t AntiAddictionPolicy_Channel::GetCaculatedDayGameTime(const std::string&, int64_t) {
  NotOffered("GetCaculatedDayGameTime");
}
void AntiAddictionPolicy_Channel::UploadLoginInfo(const RealNameClientPtr&) {
  Platform::Log::Info("[AntiAddictionPolicy_Channel] UploadLoginInfo just a log");
}
Rx::Observable<UploadPurchasedAmountAnswer> AntiAddictionPolicy_Channel::UploadPurchasedAmountObservable(
    const RealNameClientPtr&, int64_t) {
  Platform::Log::Info("[AntiAddictionPolicy_Channel] UploadPurchasedAmountObservable just a log");
  // A pass with amount 0, whatever amount was given, because the call is only logged and nothing
  // is sent.
  return Pass<Model::UploadPurchasedAmountResult, Model::UploadPurchasedAmountError>({.Amount = 0});
}

}  // namespace Korvane::RealName::AntiAddictionPolicy
