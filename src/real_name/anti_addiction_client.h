// The one object through which the rest of the system reaches the anti-addiction rules: it
// runs the anti-addiction check after each sign-in, is the payment feature's purchase gate,
// holds the installed policy and the current play record (its start on the server clock and
// on the engine's realtime clock), and carries out the poller's periodic work on the policy.
//
//   auto antiAddiction = std::make_shared<AntiAddictionClient>(realName);   // installs the gate
//   realName->CheckStatus(now) ... then, when it passed:
//   antiAddiction->CheckStatus(now).Subscribe([](const CheckAntiAddictionStatusAnswer& a) {
//     if (!a->IsOk()) ...;   // play refused: the notice is already shown
//   });
//
// CheckStatus installs the policy the distro assigns to the login type (none when
// anti-addiction is off: everything passes and the poller pauses), reports the login, opens a
// play record, fetches the day's play time the service counted (3 s at most, 0 without an
// answer) and runs the login-time play check: its answer may show the anti-addiction notice
// and start the poller. The value comes once the stream is subscribed.
//
// From its construction on, every purchase asks CanPurchaseWithUI, which shows a refusal's
// text as a notice. Before the first check installs a policy the gate, the play checks and the
// streams answer as nobody verified: Ok (purchase StatusCode -1) when anti-addiction is off,
// Err 1016 when it is on, so a minor cannot buy before the check. A policy that does not offer
// an operation answers 502 "NotImplemented" values (no pop-up, no poller) instead of throwing;
// a play or purchase check never throws: any other failure of the policy, at once or in its
// stream, is logged and answered as nobody verified (1016). The channel's own rules pass every
// purchase: the channel enforces its limits itself.
// The operations that address play records use the current identity's Uid; without an
// identity, or without a policy, they only log a warning.
// Each check is of the sign-in current when it is asked: an answer that comes once that sign-in
// has ended stores no time, shows no view, starts no poller and answers kSignInEnded (a poller's
// check keeps its answer; only the view it posts is dropped).
//
// Thread: the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/date_time.h"
#include "real_name/anti_addiction_policy.h"
#include "real_name/real_name_errors.h"

namespace Korvane::RealName::Model {

// The check after sign-in passed.
struct CheckAntiAddictionStatusResult {
  std::optional<std::string> RawMessage{};
  std::optional<std::string> LocalizationMessage{};
};
// The check after sign-in refused play: the play check's code and texts.
struct CheckAntiAddictionStatusError : RealNameError {};

}  // namespace Korvane::RealName::Model

namespace Korvane::RealName::Client {

using CheckAntiAddictionStatusAnswer = std::shared_ptr<
    Services::Core::IResult<Model::CheckAntiAddictionStatusResult, Model::CheckAntiAddictionStatusError>>;

class AntiAddictionClient : public std::enable_shared_from_this<AntiAddictionClient> {
 public:
  using Policy = AntiAddictionPolicy::AntiAddictionPolicy;

  // Installs CanPurchaseWithUI as RealNameStateManager's check (a later client replaces it).
  explicit AntiAddictionClient(std::shared_ptr<RealNameClient> realNameClient);
  ~AntiAddictionClient();
  AntiAddictionClient(const AntiAddictionClient&) = delete;
  AntiAddictionClient& operator=(const AntiAddictionClient&) = delete;

  std::shared_ptr<Policy> CurrenAntiAddictionPolicy;
  bool IsForceAntiAddictionPolicy = false;
  // The current play record: its start on the server clock (unix seconds) and on the engine's
  // realtime clock (seconds since start).
  int64_t StartUnixTime = 0;
  double StartRealtimeSinceStartup = 0;
  // The service's count of the day's play seconds, from the last login check; 0 when it failed.
  int64_t GetGameTimeFromServer = 0;

  const std::shared_ptr<RealNameClient>& RealName() const { return _realNameClient; }

  // The check after a passed real-name check, serverTime being the server clock's now. Raises
  // the policy selection's error when anti-addiction is on and the distro has no policy for the
  // login type (the previous policy stays).
  Platform::Rx::Observable<CheckAntiAddictionStatusAnswer> CheckStatus(const Platform::DateTime& serverTime);

  // Installs the policy and lets it move the identity-check client to its gateway.
  void SetAntiAddictionPolicy(std::shared_ptr<Policy> addictionPolicy, bool isForce = false,
                              const std::optional<std::string>& url = std::nullopt);

  // The policy's play check, as it answers.
  Platform::Rx::Observable<AntiAddictionPolicy::CanPlayAnswer> CanPlay(
      const std::shared_ptr<RealNameClient>& realNameClient, const std::shared_ptr<AntiAddictionClient>& antiAddictionClient);
  // The poller's check: an answer that asks for it shows the notice (in a later frame).
  Platform::Rx::Observable<AntiAddictionPolicy::CanPlayAnswer> CanPlayWithUI(
      const std::shared_ptr<RealNameClient>& realNameClient, const std::shared_ptr<AntiAddictionClient>& antiAddictionClient);
  // The login-time check, without the reaction (CheckStatus applies it).
  Platform::Rx::Observable<AntiAddictionPolicy::CanPlayAnswer> CanPlayCallFromLogin(
      const std::shared_ptr<RealNameClient>& realNameClient);
  // The game logic's check, with the login reaction. Without an identity: Err 1016 at once,
  // nothing shown and no poller.
  Platform::Rx::Observable<AntiAddictionPolicy::CanPlayAnswer> CanPlayNoStrict(
      const std::shared_ptr<RealNameClient>& realNameClient);
  // price: as the purchase gives it (hundredths of a yuan for the China rules).
  Platform::Rx::Observable<AntiAddictionPolicy::CanPurchaseAnswer> CanPurchase(double price);
  // The purchase gate: CanPurchase, and a refusal's text shown as a notice (in a later frame).
  Platform::Rx::Observable<AntiAddictionPolicy::CanPurchaseAnswer> CanPurchaseWithUI(double price);

  // Opens a play record at startTime, begun now on the realtime clock.
  void StartNewPlayTimeRecord(int64_t startTime);
  // Opens a play record at startTime that began at startRealtime on the realtime clock (a
  // repaired record keeps the realtime at which its play really began).
  void StartNewPlayTimeRecord(int64_t startTime, double startRealtime);
  // The current record lasts until the server clock's now.
  void UpdateGameTimeCache();
  void RemoveTargetStartTimeGameTimeCache(int64_t targetStartTime);
  void UploadGameTime(const std::shared_ptr<RealNameClient>& realNameClient);
  // The session heartbeat with the account id and the device's unique id.
  void HeartBeat();
  Platform::Rx::Observable<AntiAddictionPolicy::GetGameTimeAnswer> GetGameTimeObservable(
      const std::shared_ptr<RealNameClient>& realNameClient);
  void UploadLoginInfo(const std::shared_ptr<RealNameClient>& realNameClient);
  Platform::Rx::Observable<AntiAddictionPolicy::UploadPurchasedAmountAnswer> UploadPurchasedAmountObservable(
      const std::shared_ptr<RealNameClient>& realNameClient, int64_t amount);
  // The day's play time by the policy, from GetGameTimeFromServer and the device's records.
  int64_t GetCaculatedDayGameTime();
  // With anti-addiction off: a login type the distro gives the Vietnam rules still reports the
  // login to the Vietnam service.
  void AdditionalOperations();

 private:
  std::optional<std::string> CurrentUid(const char* what) const;
  bool HasPolicy(const char* what) const;
  // Shows the notice and starts the poller as the answer asks (main thread).
  void ApplyLoginReaction(const AntiAddictionPolicy::CanPlayAnswer& answer);

  std::shared_ptr<RealNameClient> _realNameClient;
  // What the installed gate reaches this client through; empty once the client is gone.
  std::shared_ptr<AntiAddictionClient*> _gate;
};

// The signed-in account's id as decimal text; empty when nobody is signed in.
std::string SignedInAccountId();

}  // namespace Korvane::RealName::Client
