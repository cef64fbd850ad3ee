/*
 * Runs every anti-addiction question through one installed policy and turns the policy's answers
 * into notices, polling and plain values for the caller. Most operations share one path: HasPolicy
 * guards the pointer, Offered or Quietly runs the policy call and absorbs its exceptions, and a
 * sign-in stamp taken when the question was asked decides whether a late answer still counts.
 * CheckStatus must come first, because it installs the policy, opens the play record and fetches
 * the server's play time that later calls read. Until then the PlayWithoutPolicy and
 * PurchaseWithoutPolicy fallbacks answer from the configuration switch alone.
 */
#include "real_name/anti_addiction_client.h"

#include "accounts/sdk/state/account_state_manager.h"
#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/time.h"
#include "platform/rx/rx.h"
#include "real_name/anti_addiction_policy_support.h"
#include "real_name/anti_addiction_policy_vietnam.h"
#include "real_name/anti_addiction_poller.h"
#include "real_name/anti_addiction_view.h"
#include "real_name/real_name_client.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/server_time_poller.h"
#include "service_core/native_adapter.h"

namespace Korvane::RealName::Client {
namespace {

namespace Rx = Platform::Rx;
namespace Rules = AntiAddictionPolicy;
using Config::RealNameConfigManager;
using Model::CanPlayError;
using Model::CanPlayResult;
using Platform::Log;
using Rules::detail::Deliver;
using Rules::detail::Err;
using Rules::detail::NotVerified;
using Rules::detail::Ok;
using Rules::detail::SignIn;
using Rules::detail::Text;
using CheckResult = Services::Core::Result<Model::CheckAntiAddictionStatusResult, Model::CheckAntiAddictionStatusError>;

// In seconds: the longest the login check waits for the server's play time before it goes on with
// 0.
constexpr double kGameTimeWait = 3;
constexpr double kPollingInterval = 30;

const char* BoolText(bool value) { return value ? "True" : "False"; }

// Read from the configuration on each call and not cached, so the answers given without a policy
// follow the switch as it stands at that moment.
bool AntiAddictionOn() { return RealNameConfigManager::Instance().IsAntiAddictionEnabled(); }

// Without an account manager or state the type is Unknown, and the policy lookups are then made
// with Unknown instead of being skipped.
Halvern::Config::UniversalSdkType LoginBy() {
  auto manager = Services::Accounts::Sdk::AccountStateManager::Instance();
  if (!manager || !manager->State()) return Halvern::Config::UniversalSdkType::Unknown;
  return manager->State()->Session.LoginBy;
}

// A policy that does not offer an operation: a refusal that neither shows anything nor polls,
// so the caller hears of it and the player is not blocked by it.
Rules::CanPlayAnswer PlayNotImplemented() {
  return Err<CanPlayResult, CanPlayError>(
      {.NeedShowAntiAddictionPopUp = false,
       .JustNotice = true,
       .StatusCode = 502,
       .RawMessage = "NotImplemented",
       .LocalizationMessage = Text("antiaddiction/unknown_error", "防沉迷检查失败，未知错误"),
       .NeedAntiAddictionPoller = false});
}

Rules::CanPurchaseAnswer PurchaseNotImplemented() {
  return Err<CanPurchaseResult, CanPurchaseError>(
      {.StatusCode = 502,
       .RawMessage = "NotImplemented",
       .LocalizationMessage = Text("antiaddiction/unknown_error", "防沉迷检查失败，未知错误")});
}

Rules::CanPurchaseAnswer PurchaseNotVerified() {
  // NotVerified is shaped for play answers, with optional texts and pop-up flags. The purchase
  // error has plain strings and no flags, so a missing text becomes "" and the flags are dropped.
  const auto refusal = NotVerified();
  return Err<CanPurchaseResult, CanPurchaseError>({.StatusCode = refusal.StatusCode,
                                                    .RawMessage = refusal.RawMessage.value_or(""),
                                                    .LocalizationMessage = refusal.LocalizationMessage.value_or("")});
}

// Passes the refusal on with whatever flags NotVerified sets, so the pop-up and poller reactions
// read them as for an answer of the policy itself.
Rules::CanPlayAnswer PlayNotVerified() { return Err<CanPlayResult, CanPlayError>(NotVerified()); }

// An answer for a sign-in that has ended: nothing shown, no poller.
Rules::CanPlayAnswer PlaySignInEnded() {
  const auto ended = Rules::detail::SignInEndedError();
  return Err<CanPlayResult, CanPlayError>({.NeedShowAntiAddictionPopUp = false,
                                           .JustNotice = true,
                                           .StatusCode = ended.StatusCode,
                                           .RawMessage = ended.RawMessage,
                                           .LocalizationMessage = ended.LocalizationMessage,
                                           .NeedAntiAddictionPoller = false});
}

Rules::CanPurchaseAnswer PurchaseSignInEnded() {
  const auto ended = Rules::detail::SignInEndedError();
  return Err<CanPurchaseResult, CanPurchaseError>({.StatusCode = ended.StatusCode,
                                                    .RawMessage = ended.RawMessage.value_or(""),
                                                    .LocalizationMessage = ended.LocalizationMessage.value_or("")});
}

CheckAntiAddictionStatusAnswer CheckSignInEnded() {
  return CheckResult::Err(Rules::detail::SignInEnded<Model::CheckAntiAddictionStatusError>());
}

// Before the first check there is no policy: the gate passes as with no gate at all while
// anti-addiction is off, and refuses as for nobody verified while it is on.
Rules::CanPurchaseAnswer PurchaseWithoutPolicy() {
  if (!AntiAddictionOn()) return Ok<CanPurchaseResult, CanPurchaseError>({.StatusCode = -1, .RemainingAmount = 0});
  return PurchaseNotVerified();
}

Rules::CanPlayAnswer PlayWithoutPolicy() {
  if (!AntiAddictionOn()) return Ok<CanPlayResult, CanPlayError>({});
  return PlayNotVerified();
}

// The policy's stream, or what answers for an operation it does not offer. A check never
// throws: anything else the policy raises, at once or in its stream, is logged and answered
// with failed() (notImplemented() when there is none).
template <typename Answer, typename F>
Rx::Observable<Answer> Offered(const char* what, F call, Answer (*notImplemented)(), Answer (*failed)() = nullptr) {
  // Callers with no separate failure answer give one function for both cases;
  // GetGameTimeObservable does so.
  if (!failed) failed = notImplemented;
  // Captures by value because the stream can fail long after this function has returned. Only the
  // pointer of what is copied, so callers must pass text that outlives the stream, such as a
  // string literal.
  auto fail = [what, failed](const std::exception_ptr& error) {
    Log::Error(std::string("[MT] AntiAddictionClient ") + what + " failed: " + Platform::DescribeException(error));
    return failed();
  };
  try {
    // call() runs right here and is not stored, which is why callers may hand in lambdas that
    // capture by reference. The Catch covers errors raised later in the stream, while the handlers
    // below cover what call() throws at once.
    return call() | Rx::Catch([fail](std::exception_ptr error) { return Rx::Return(fail(error)); });
  } catch (const Platform::NotImplementedException& e) {
    // Only a NotImplementedException thrown at once gets the notImplemented() answer. The same
    // exception raised inside the stream goes through fail and is answered with failed().
    Log::Warning(std::string("[MT] AntiAddictionClient ") + what + ": " + e.what());
    return Deliver(notImplemented());
  } catch (...) {
    return Deliver(fail(std::current_exception()));
  }
}

// Runs an operation that answers nothing; one the policy does not offer is only logged.
template <typename F>
void Quietly(const char* what, F call) {
  // Any exception other than NotImplementedException passes through to the caller. As in Offered,
  // the call finishes before this returns, so lambdas that capture by reference are fine.
  try {
    call();
  } catch (const Platform::NotImplementedException& e) {
    Log::Warning(std::string("[MT] AntiAddictionClient ") + what + ": " + e.what());
  }
}

// The reaction part of a play answer in one shape for Ok and Err, so the code that shows notices
// and starts the poller need not tell the two apart.
struct PlayFlags {
  bool popUp = false;
  bool justNotice = false;
  bool poller = false;
  std::string text;
};

// An Ok answer can ask for a pop-up or the poller just as a refusal can, so both sides are read.
// The answer must not be null; a missing text becomes "".
PlayFlags FlagsOf(const Rules::CanPlayAnswer& answer) {
  if (answer->IsOk()) {
    const auto& data = answer->Data();
    return {data.NeedShowAntiAddictionPopUp, data.JustNotice, data.NeedAntiAddictionPoller,
            data.LocalizationMessage.value_or("")};
  }
  const auto& error = answer->Error();
  return {error.NeedShowAntiAddictionPopUp, error.JustNotice, error.NeedAntiAddictionPoller,
          error.LocalizationMessage.value_or("")};
}

// The view belongs to the main thread; a reaction on another one posts it there, for the sign-in
// of the answer only.
void ShowLater(std::string text, bool justNotice, SignIn signIn) {
  Platform::MainThread::Post([text = std::move(text), justNotice, signIn] {
    // Tested when the posted task runs, not when it is posted, so a sign-out in between still
    // suppresses the notice.
    if (signIn.Holds("the anti-addiction notice")) UI::AntiAddictionView::Show(text, justNotice);
  });
}

}  // namespace

std::string SignedInAccountId() {
  auto manager = Services::Accounts::Sdk::AccountStateManager::Instance();
  // Empty text, not "0", marks the absence of an account; an id of 42 gives "42".
  if (!manager || !manager->State()) return {};
  return std::to_string(manager->State()->User.Id);
}

AntiAddictionClient::AntiAddictionClient(std::shared_ptr<RealNameClient> realNameClient)
    : _realNameClient(std::move(realNameClient)), _gate(std::make_shared<AntiAddictionClient*>(this)) {
  // The gate holds a weak pointer to _gate, since weak_from_this cannot serve inside the
  // constructor. The client owns the only lasting reference, so once it is destroyed lock() fails
  // and the function, which may still be installed, answers by the configuration switch instead of
  // touching a dead client.
  RealNameStateManager::Instance().SetCanPurchaseFunc(
      [gate = std::weak_ptr<AntiAddictionClient*>(_gate)](double price) -> Rx::Observable<RealNameStateManager::Answer> {
        if (auto client = gate.lock()) return (*client)->CanPurchaseWithUI(price);
        return Deliver(PurchaseWithoutPolicy());
      });
}

AntiAddictionClient::~AntiAddictionClient() = default;

// Gives nullopt both when there is no real-name client and when that client has no current
// identity. Callers must then stop, as a play record cannot be addressed without a Uid.
std::optional<std::string> AntiAddictionClient::CurrentUid(const char* what) const {
  auto info = _realNameClient ? _realNameClient->GetCurrentRealNameInfo() : std::nullopt;
  if (!info) {
    Log::Warning(std::string("[MT] AntiAddictionClient ") + what + " skipped: no current real-name information");
    return std::nullopt;
  }
  return info->Uid;
}

// Must precede each use of CurrenAntiAddictionPolicy, which is null until one is installed. The
// name passed in serves only the log.
bool AntiAddictionClient::HasPolicy(const char* what) const {
  if (CurrenAntiAddictionPolicy) return true;
  Log::Warning(std::string("[MT] AntiAddictionClient ") + what + " skipped: no anti-addiction policy installed");
  return false;
}

// ---- the check after sign-in ----

Rx::Observable<CheckAntiAddictionStatusAnswer> AntiAddictionClient::CheckStatus(const Platform::DateTime& serverTime) {
  Log::Info("[MT] Check RealName Success Start Detect AntiAddiction");
  auto& config = RealNameConfigManager::Instance();
  if (!config.IsAntiAddictionEnabled()) {
    // The extra login report goes first, because it also calls SwitchGatewayUrl on the shared
    // real-name client. Installing the NoLimit policy afterwards gives that policy the last call
    // on the gateway.
    AdditionalOperations();
    Utils::AntiAddictionPoller::Instance()->PausePolling();
    Log::Info("[MT] AntiAddiction Is Not Open,Default Pass AntiAddiction Detect,Set AntiAddiction Policy With NoLimit");
    SetAntiAddictionPolicy(std::make_shared<Rules::AntiAddictionPolicy_NoLimit>(), false, std::nullopt);
    return Rx::Return(CheckResult::Ok({.RawMessage = "AntiAddiction Is Not Open,Default Pass AntiAddiction Detect",
                                       .LocalizationMessage = Text("realname/anti_addiction_pass", "防沉迷检查通过")}));
  }

  // The check is of this sign-in: the answers that come once it has ended are dropped.
  const auto signIn = SignIn::Current();
  // Installation has to come before the next steps: the login report, the play record and the
  // play-time request all go through the installed policy, and would otherwise be skipped or reach
  // the previous one.
  SetAntiAddictionPolicy(config.GetAntiAddictionPolicy(LoginBy()), false, std::nullopt);
  UploadLoginInfo(_realNameClient);
  StartNewPlayTimeRecord(serverTime.ToUnixSeconds());
  // The request leaves now; its answer is waited for once the caller subscribes.
  auto gameTime = GetGameTimeObservable(_realNameClient);

  // The streams hold the client weakly, so a check still waiting for its answer does not keep the
  // client alive.
  std::weak_ptr<AntiAddictionClient> weak = weak_from_this();
  // Defer starts the wait at subscription, not at the call above. If the caller subscribes two
  // seconds after CheckStatus, the request has had about five seconds in all before the timeout
  // strikes.
  return Rx::Defer([weak, gameTime, signIn] {
    // The switch to the main thread comes first because the steps below write the client's fields.
    // Only a timeout is replaced by Time = 0 here; failures of the policy have already become Err
    // answers in GetGameTimeObservable.
    auto timed = gameTime | Rx::ObserveOnMainThread() | Rx::Timeout(Rules::detail::Seconds(kGameTimeWait)) |
                 Rx::Take(1) | Rx::Catch<Platform::TimeoutException>([](const Platform::TimeoutException&) {
                   Log::Info("[MT] CheckStatus Get Game Time Timeout");
                   return Rx::Return(Rules::GetGameTimeAnswer(
                       Ok<Model::GetGameTimeResult, Model::GetGameTimeError>({.Time = 0})));
                 });
    return timed | Rx::SelectMany([weak, signIn](const Rules::GetGameTimeAnswer& answer)
                                      -> Rx::Observable<CheckAntiAddictionStatusAnswer> {
             auto self = weak.lock();
             // A destroyed client ends the check with an exception, whereas an ended sign-in gets
             // an ordinary Err answer.
             if (!self) throw Platform::ObjectDisposedException("AntiAddictionClient");
             if (!signIn.Holds("the anti-addiction check's game time")) return Rx::Return(CheckSignInEnded());
             if (answer->IsOk()) {
               Log::Info("[MT] Get Game Time Success");
               // Stored before the play check starts, so that GetCaculatedDayGameTime already
               // works with this sign-in's figure. A failed request stores 0 and does not refuse
               // play by itself.
               self->GetGameTimeFromServer = answer->Data().Time;
             } else {
               Log::Info("[MT] Get Game Time Fail");
               self->GetGameTimeFromServer = 0;
             }
             return self->CanPlayCallFromLogin(self->_realNameClient) | Rx::ObserveOnMainThread() |
                    Rx::Select([weak, signIn](const Rules::CanPlayAnswer& play) {
                      // Tested a second time because the sign-in can end while the play check is
                      // under way; without this, the notice and the poller would be applied to the
                      // next account.
                      if (!signIn.Holds("the anti-addiction check")) return CheckSignInEnded();
                      // If the client is gone by now the reaction is left out, but the caller
                      // still receives the result of the check.
                      if (auto client = weak.lock()) client->ApplyLoginReaction(play);
                      if (play->IsOk())
                        return CheckAntiAddictionStatusAnswer(CheckResult::Ok(
                            {.RawMessage = "AntiAddiction Check Success",
                             .LocalizationMessage = Text("realname/anti_addiction_pass", "防沉迷检查通过")}));
                      // The two error types differ, so the code and texts are copied one by one.
                      // The pop-up and poller flags are left behind, as ApplyLoginReaction has
                      // already acted on them.
                      Model::CheckAntiAddictionStatusError error;
                      error.StatusCode = play->Error().StatusCode;
                      error.RawMessage = play->Error().RawMessage;
                      error.LocalizationMessage = play->Error().LocalizationMessage;
                      return CheckAntiAddictionStatusAnswer(CheckResult::Err(std::move(error)));
                    });
           });
  });
}

// The two reactions are independent: an answer with popUp false and poller true starts polling
// silently, and the 502 answer, with both false, does nothing. It shows the view directly, so it
// must run on the main thread, and it needs the client to be owned by a shared_ptr for
// shared_from_this.
void AntiAddictionClient::ApplyLoginReaction(const Rules::CanPlayAnswer& answer) {
  const PlayFlags flags = FlagsOf(answer);
  if (flags.popUp) {
    Log::Info(std::string(answer->IsOk() ? "[MT] Can play,Show AntiAddiction Dialog,JustNotice："
                                         : "[MT] Can not play,Show AntiAddiction Dialog,JustNotice：") +
              BoolText(flags.justNotice));
    UI::AntiAddictionView::Show(flags.text, flags.justNotice);
  }
  if (flags.poller) {
    Log::Info("[MT] Start Polling AntiAddiction Status ");
    Utils::AntiAddictionPoller::Instance()->StartPolling(_realNameClient, shared_from_this(), kPollingInterval);
  }
}

void AntiAddictionClient::AdditionalOperations() {
  // An empty entry is an expected outcome here, meaning there is nothing to report, and is only
  // logged.
  auto entry = RealNameConfigManager::Instance().GetAntiAddictionPolicyPermissive(LoginBy());
  if (!entry) {
    Log::Info("[MT] AntiAddiction AdditionalOperations Not Need");
    return;
  }
  if (entry->antiAddictionCheckPolicy != Halvern::Config::AntiAddictionCheckPolicy::KorvaneVietnam) return;
  // A policy of its own, not installed: it only sends the login report.
  Rules::AntiAddictionPolicy_Vietnam vietnam;
  // The gateway is switched before the report because both work on the same real-name client. The
  // policy object ends with this function, and CurrenAntiAddictionPolicy is not touched.
  vietnam.SwitchGatewayUrl(_realNameClient, std::nullopt);
  vietnam.UploadLoginInfo(_realNameClient);
}

void AntiAddictionClient::SetAntiAddictionPolicy(std::shared_ptr<Policy> addictionPolicy, bool isForce,
                                                 const std::optional<std::string>& url) {
  // The new policy is in place before its SwitchGatewayUrl runs, so that call already belongs to
  // the new rules. A null policy is accepted: it leaves the gateway alone and puts the client back
  // to its answers without a policy.
  CurrenAntiAddictionPolicy = std::move(addictionPolicy);
  IsForceAntiAddictionPolicy = isForce;
  if (CurrenAntiAddictionPolicy) CurrenAntiAddictionPolicy->SwitchGatewayUrl(_realNameClient, url);
}

// ---- play checks ----

Rx::Observable<Rules::CanPlayAnswer> AntiAddictionClient::CanPlay(
    const std::shared_ptr<RealNameClient>& realNameClient, const std::shared_ptr<AntiAddictionClient>& antiAddictionClient) {
  // Having no policy is answered here, before Offered, because the lambda below dereferences the
  // policy.
  if (!HasPolicy("CanPlay")) return Deliver(PlayWithoutPolicy());
  return Offered(
      "CanPlay", [&] { return CurrenAntiAddictionPolicy->CanPlay(realNameClient, antiAddictionClient); },
      &PlayNotImplemented, &PlayNotVerified);
}

Rx::Observable<Rules::CanPlayAnswer> AntiAddictionClient::CanPlayWithUI(
    const std::shared_ptr<RealNameClient>& realNameClient, const std::shared_ptr<AntiAddictionClient>& antiAddictionClient) {
  // Taken when the check is asked, not when it is subscribed or answered, so a change of account
  // at any point in between is noticed.
  const auto signIn = SignIn::Current();
  return CanPlay(realNameClient, antiAddictionClient) | Rx::Select([signIn](const Rules::CanPlayAnswer& answer) {
           if (!signIn.Holds("the poller's play check")) return PlaySignInEnded();
           const PlayFlags flags = FlagsOf(answer);
           if (answer->IsOk())
             Log::Info(Platform::Text::FormatIndexed(
                 "[MT] Can play, NeedAntiAddictionPoller:{0} JustNotice:{1} NeedShowAntiAddictionPopUp:{2}",
                 {BoolText(flags.poller), BoolText(flags.justNotice), BoolText(flags.popUp)}));
           // This chain does not move to the main thread as CanPlayNoStrict does, so the view is
           // posted and not shown directly.
           if (flags.popUp) ShowLater(flags.text, flags.justNotice, signIn);
           return answer;
         });
}

Rx::Observable<Rules::CanPlayAnswer> AntiAddictionClient::CanPlayCallFromLogin(
    const std::shared_ptr<RealNameClient>& realNameClient) {
  if (!HasPolicy("CanPlayCallFromLogin")) return Deliver(PlayWithoutPolicy());
  return Offered(
      "CanPlayCallFromLogin",
      [&] { return CurrenAntiAddictionPolicy->CanPlayCallFromLogin(realNameClient, shared_from_this()); },
      &PlayNotImplemented, &PlayNotVerified);
}

Rx::Observable<Rules::CanPlayAnswer> AntiAddictionClient::CanPlayNoStrict(
    const std::shared_ptr<RealNameClient>& realNameClient) {
  const bool strict = RealNameConfigManager::Instance().IsStrictAntiAddictionEnabled();
  // The identity is tested before the policy, so a player without one is refused here even while
  // no policy is installed.
  if (!Rules::detail::CurrentInfo(realNameClient)) {
    auto refusal = NotVerified();
    // With strict mode on, the refusal carries poller true and JustNotice false; with it off, the
    // reverse. These are only values for the caller: this branch returns before
    // ApplyLoginReaction, so nothing acts on them here.
    refusal.NeedAntiAddictionPoller = strict;
    refusal.JustNotice = !strict;
    return Deliver(Err<CanPlayResult, CanPlayError>(std::move(refusal)));
  }
  if (!HasPolicy("CanPlayNoStrict")) return Deliver(PlayWithoutPolicy());
  std::weak_ptr<AntiAddictionClient> weak = weak_from_this();
  const auto signIn = SignIn::Current();
  return Offered(
             "CanPlayNoStrict",
             [&] { return CurrenAntiAddictionPolicy->CanPlayNoStrict(realNameClient, shared_from_this()); },
             &PlayNotImplemented, &PlayNotVerified) |
         Rx::ObserveOnMainThread() | Rx::Select([weak, signIn](const Rules::CanPlayAnswer& answer) {
           if (!signIn.Holds("the game logic's play check")) return PlaySignInEnded();
           // The move to the main thread above is what allows this direct call, which may show the
           // view.
           if (auto self = weak.lock()) self->ApplyLoginReaction(answer);
           return answer;
         });
}

// ---- purchase gate ----

Rx::Observable<Rules::CanPurchaseAnswer> AntiAddictionClient::CanPurchase(double price) {
  if (!HasPolicy("CanPurchase")) return Deliver(PurchaseWithoutPolicy());
  // The policy call is made at once, with the client's own _realNameClient. A failure becomes the
  // not-verified refusal, so an error in the rules blocks the purchase instead of letting it
  // through.
  return Offered(
      "CanPurchase", [&] { return CurrenAntiAddictionPolicy->CanPurchase(price, _realNameClient); },
      &PurchaseNotImplemented, &PurchaseNotVerified);
}

Rx::Observable<Rules::CanPurchaseAnswer> AntiAddictionClient::CanPurchaseWithUI(double price) {
  const auto signIn = SignIn::Current();
  return CanPurchase(price) | Rx::Select([signIn](const Rules::CanPurchaseAnswer& answer) {
           if (!signIn.Holds("the purchase check")) return PurchaseSignInEnded();
           // An Ok answer is passed on untouched and shows nothing; only refusals go on to the
           // notice.
           if (answer->IsOk()) return answer;
           // Purchase errors carry no JustNotice flag, so true is given here for every refusal.
           ShowLater(answer->Error().LocalizationMessage, true, signIn);
           Log::Info("[MT] Can not purchase,Show");
           return answer;
         });
}

// ---- play records and reports ----

void AntiAddictionClient::StartNewPlayTimeRecord(int64_t startTime) {
  StartNewPlayTimeRecord(startTime, Platform::Time::RealtimeSinceStartup());
}

void AntiAddictionClient::StartNewPlayTimeRecord(int64_t startTime, double startRealtime) {
  // Both clocks are stored before the checks below, so the start is kept even when no identity or
  // policy lets the record be written. A later UpdateGameTimeCache can then still use it.
  StartRealtimeSinceStartup = startRealtime;
  StartUnixTime = startTime;
  auto uid = CurrentUid("StartNewPlayTimeRecord");
  if (!uid || !HasPolicy("StartNewPlayTimeRecord")) return;
  // Start and end are the same, so the record opens with no length: a start of 1000 is written as
  // 1000 to 1000, and UpdateGameTimeCache later moves the end.
  Quietly("StartNewPlayTimeRecord",
          [&] { CurrenAntiAddictionPolicy->UpdateGameTimeCache(*uid, startTime, startTime, false); });
}

void AntiAddictionClient::UpdateGameTimeCache() {
  auto uid = CurrentUid("UpdateGameTimeCache");
  if (!uid || !HasPolicy("UpdateGameTimeCache")) return;
  // The end comes from the server clock, the same clock as StartUnixTime, so changing the device's
  // time does not stretch or shrink the record. A start of 1000 and a now of 1090 give a record of
  // 90 seconds.
  const int64_t now = Utils::ServerTimePoller::Instance()->GetCurrentTime().ToUnixSeconds();
  Quietly("UpdateGameTimeCache", [&] { CurrenAntiAddictionPolicy->UpdateGameTimeCache(*uid, StartUnixTime, now, false); });
}

void AntiAddictionClient::RemoveTargetStartTimeGameTimeCache(int64_t targetStartTime) {
  // Records are addressed by Uid and start time together, so the start passed in has to be the one
  // the record was opened with.
  auto uid = CurrentUid("RemoveTargetStartTimeGameTimeCache");
  if (!uid || !HasPolicy("RemoveTargetStartTimeGameTimeCache")) return;
  Quietly("RemoveTargetStartTimeGameTimeCache",
          [&] { CurrenAntiAddictionPolicy->RemoveTargetStartTimeGameTimeCache(*uid, targetStartTime); });
}

void AntiAddictionClient::UploadGameTime(const std::shared_ptr<RealNameClient>& realNameClient) {
  if (HasPolicy("UploadGameTime"))
    Quietly("UploadGameTime", [&] { CurrenAntiAddictionPolicy->UploadGameTime(realNameClient); });
}

void AntiAddictionClient::HeartBeat() {
  if (!HasPolicy("HeartBeat")) return;
  Quietly("HeartBeat", [&] {
    // The account id is read afresh on each beat and is empty when nobody is signed in; the beat
    // is sent to the policy even then.
    CurrenAntiAddictionPolicy->HeartBeat(_realNameClient, SignedInAccountId(), Services::Core::NativeAdapter::GetUniqueId());
  });
}

Rx::Observable<Rules::GetGameTimeAnswer> AntiAddictionClient::GetGameTimeObservable(
    const std::shared_ptr<RealNameClient>& realNameClient) {
  using GameTime = Services::Core::Result<Model::GetGameTimeResult, Model::GetGameTimeError>;
  // Without a policy this is an Ok of 0 seconds, not an error, so a caller that adds up play time
  // simply starts from nothing.
  if (!HasPolicy("GetGameTimeObservable")) return Deliver(Rules::GetGameTimeAnswer(GameTime::Ok({.Time = 0})));
  // The plus sign before the lambda turns it into a plain function pointer, which Offered needs to
  // deduce its Answer type. As no second function is given, any failure of the policy yields this
  // same 502 error, which CheckStatus counts as 0 seconds.
  return Offered(
      "GetGameTimeObservable", [&] { return CurrenAntiAddictionPolicy->GetGameTimeObservable(realNameClient); },
      +[] {
        Model::GetGameTimeError error;
        error.StatusCode = 502;
        error.RawMessage = "NotImplemented";
        return Rules::GetGameTimeAnswer(GameTime::Err(std::move(error)));
      });
}

void AntiAddictionClient::UploadLoginInfo(const std::shared_ptr<RealNameClient>& realNameClient) {
  if (HasPolicy("UploadLoginInfo")) Quietly("UploadLoginInfo", [&] { CurrenAntiAddictionPolicy->UploadLoginInfo(realNameClient); });
}

Rx::Observable<Rules::UploadPurchasedAmountAnswer> AntiAddictionClient::UploadPurchasedAmountObservable(
    const std::shared_ptr<RealNameClient>& realNameClient, int64_t amount) {
  if (!HasPolicy("UploadPurchasedAmountObservable")) {
    // Takes the code and texts of the common refusal into the upload's own error type; the play
    // flags have no place there.
    auto refusal = NotVerified();
    Model::UploadPurchasedAmountError error;
    error.StatusCode = refusal.StatusCode;
    error.RawMessage = refusal.RawMessage;
    error.LocalizationMessage = refusal.LocalizationMessage;
    return Deliver(Err<Model::UploadPurchasedAmountResult, Model::UploadPurchasedAmountError>(std::move(error)));
  }
  return CurrenAntiAddictionPolicy->UploadPurchasedAmountObservable(realNameClient, amount);
}

int64_t AntiAddictionClient::GetCaculatedDayGameTime() {
  // With no policy to combine it with the device's records, the server's figure is returned as it
  // is: 1800 stored gives 1800.
  if (!HasPolicy("GetCaculatedDayGameTime")) return GetGameTimeFromServer;
  return CurrenAntiAddictionPolicy->GetCaculatedDayGameTime(SignedInAccountId(), GetGameTimeFromServer);
}

}  // namespace Korvane::RealName::Client
