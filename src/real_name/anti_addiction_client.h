// The one object through which the rest of the system reaches the anti-addiction rules: it
// holds the installed policy and the current play record (its start on the server clock and
// on the engine's realtime clock), and carries out the poller's periodic work on the policy.
//
//   auto antiAddiction = std::make_shared<AntiAddictionClient>(realName);
//   antiAddiction->SetAntiAddictionPolicy(policy);
//   antiAddiction->StartNewPlayTimeRecord(serverNow);
//   AntiAddictionPoller::Instance()->StartPolling(realName, antiAddiction);
//
// The operations that address play records use the current identity's Uid; without an
// identity they only log a warning. Without an installed policy every forwarder logs a warning
// and does nothing (a stream answers the 1016 refusal: nobody is verified yet).
//
// Thread: the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "real_name/anti_addiction_policy.h"

namespace Korvane::RealName::Client {

class AntiAddictionClient : public std::enable_shared_from_this<AntiAddictionClient> {
 public:
  using Policy = AntiAddictionPolicy::AntiAddictionPolicy;

  explicit AntiAddictionClient(std::shared_ptr<RealNameClient> realNameClient);

  std::shared_ptr<Policy> CurrenAntiAddictionPolicy;
  bool IsForceAntiAddictionPolicy = false;
  // The current play record: its start on the server clock (unix seconds) and on the engine's
  // realtime clock (seconds since start).
  int64_t StartUnixTime = 0;
  double StartRealtimeSinceStartup = 0;
  // The service's count of the day's play seconds, from the last login check; 0 when it failed.
  int64_t GetGameTimeFromServer = 0;

  const std::shared_ptr<RealNameClient>& RealName() const { return _realNameClient; }

  // Installs the policy and lets it move the identity-check client to its gateway.
  void SetAntiAddictionPolicy(std::shared_ptr<Policy> addictionPolicy, bool isForce = false,
                              const std::optional<std::string>& url = std::nullopt);

  Platform::Rx::Observable<AntiAddictionPolicy::CanPlayAnswer> CanPlay(
      const std::shared_ptr<RealNameClient>& realNameClient, const std::shared_ptr<AntiAddictionClient>& antiAddictionClient);
  // The poller's check.
  Platform::Rx::Observable<AntiAddictionPolicy::CanPlayAnswer> CanPlayWithUI(
      const std::shared_ptr<RealNameClient>& realNameClient, const std::shared_ptr<AntiAddictionClient>& antiAddictionClient);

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

 private:
  std::optional<std::string> CurrentUid(const char* what) const;
  bool HasPolicy(const char* what) const;

  std::shared_ptr<RealNameClient> _realNameClient;
};

// The signed-in account's id as decimal text; empty when nobody is signed in.
std::string SignedInAccountId();

}  // namespace Korvane::RealName::Client
