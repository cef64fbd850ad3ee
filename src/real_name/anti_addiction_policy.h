// The play-time and spending rules that apply to a signed-in player: China mainland, Vietnam,
// the channel's own, or none when anti-addiction is off. RealNameConfigManager's
// GetAntiAddictionPolicy makes a new one for the login type of each anti-addiction check; the
// anti-addiction client installs it and routes every play check, purchase check, heartbeat and
// upload through it.
//
//   auto policy = RealNameConfigManager::Instance().GetAntiAddictionPolicy(loginBy);
//   policy->SwitchGatewayUrl(realName, std::nullopt);
//   policy->CanPlay(realName, antiAddiction).Subscribe([](const CanPlayAnswer& answer) { ... });
//
// A stream here gives exactly one result value and completes; refusals and failures travel as
// error values. The operations a policy does not offer throw NotImplementedException at once
// (no stream is returned). Every operation belongs to the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "payment/service/real_name_state_manager.h"
#include "platform/json/type_name.h"
#include "platform/rx/observable.h"
#include "real_name/real_name_errors.h"
#include "service_core/errors/result.h"

namespace Korvane::RealName::Client {
class RealNameClient;
class AntiAddictionClient;
}  // namespace Korvane::RealName::Client

namespace Korvane::RealName::Model {

// A play check's pass. The flags tell the anti-addiction client what to do: show the
// anti-addiction view with LocalizationMessage, as a notice the player may dismiss (JustNotice)
// or as a block; start the poller that keeps checking.
struct CanPlayResult {
  bool NeedShowAntiAddictionPopUp = false;
  bool NeedAntiAddictionPoller = false;
  bool JustNotice = true;
  std::optional<std::string> RawMessage{};
  std::optional<std::string> LocalizationMessage{};
};

// A play check's refusal, with the same flags.
struct CanPlayError {
  bool NeedShowAntiAddictionPopUp = true;
  bool JustNotice = false;
  int32_t StatusCode = 0;
  std::optional<std::string> RawMessage{};
  std::optional<std::string> LocalizationMessage{};
  bool NeedAntiAddictionPoller = true;
};

// Play seconds the identity-check service holds for the user's current day.
struct GetGameTimeResult {
  int64_t Time = 0;
};
struct GetGameTimeError : RealNameError {};
struct UploadLoginInfoResult {};
struct UploadLoginInfoError : RealNameError {};
// The amount that was reported.
struct UploadPurchasedAmountResult {
  int64_t Amount = 0;
};
struct UploadPurchasedAmountError : RealNameError {};
// Yuan spent in the current month as the service counts it.
struct GetPurchasedAmountResult {
  double PurchasedAmount = 0;
};
struct GetPurchasedAmountError : RealNameError {};

}  // namespace Korvane::RealName::Model

namespace Korvane::RealName::AntiAddictionPolicy {

using RealNameClientPtr = std::shared_ptr<Client::RealNameClient>;
using AntiAddictionClientPtr = std::shared_ptr<Client::AntiAddictionClient>;
template <typename T, typename TE>
using Answer = std::shared_ptr<Services::Core::IResult<T, TE>>;
using CanPlayAnswer = Answer<Model::CanPlayResult, Model::CanPlayError>;
using CanPurchaseAnswer = Answer<CanPurchaseResult, CanPurchaseError>;
using GetGameTimeAnswer = Answer<Model::GetGameTimeResult, Model::GetGameTimeError>;
using UploadPurchasedAmountAnswer = Answer<Model::UploadPurchasedAmountResult, Model::UploadPurchasedAmountError>;

class AntiAddictionPolicy {
 public:
  virtual ~AntiAddictionPolicy() = default;
  // The policy's full type name, for the log lines that say which policy is installed.
  virtual const std::string& TypeName() const = 0;

  // Moves the real-name client's identity-check client to this policy's gateway; a non-empty
  // url wins over it.
  virtual void SwitchGatewayUrl(const RealNameClientPtr& realNameClient, const std::optional<std::string>& url) = 0;
  // price: hundredths of the currency unit, as the purchase gives it.
  virtual Platform::Rx::Observable<CanPurchaseAnswer> CanPurchase(double price,
                                                                 const RealNameClientPtr& realNameClient) = 0;
  // The poller's check.
  virtual Platform::Rx::Observable<CanPlayAnswer> CanPlay(const RealNameClientPtr& realNameClient,
                                                         const AntiAddictionClientPtr& antiAddictionClient) = 0;
  // The check after login.
  virtual Platform::Rx::Observable<CanPlayAnswer> CanPlayCallFromLogin(
      const RealNameClientPtr& realNameClient, const AntiAddictionClientPtr& antiAddictionClient) = 0;
  // The game logic's check, which only notifies unless the distro is strict.
  virtual Platform::Rx::Observable<CanPlayAnswer> CanPlayNoStrict(
      const RealNameClientPtr& realNameClient, const AntiAddictionClientPtr& antiAddictionClient) = 0;
  // The play record that began at targetStartTime (unix seconds) leaves the cache.
  virtual void RemoveTargetStartTimeGameTimeCache(const std::string& uid, int64_t targetStartTime) = 0;
  // The play record that began at starUnixTime now lasts until nowUnixTime.
  virtual void UpdateGameTimeCache(const std::string& uid, int64_t starUnixTime, int64_t nowUnixTime,
                                   bool isEnd = true) = 0;
  // Runs to its end on its own; failures are only logged.
  virtual void HeartBeat(const RealNameClientPtr& realNameClient, const std::string& uid,
                         const std::string& deviceid) = 0;
  // Reports unreported play time; runs to its end on its own.
  virtual void UploadGameTime(const RealNameClientPtr& realNameClient) = 0;
  virtual Platform::Rx::Observable<GetGameTimeAnswer> GetGameTimeObservable(
      const RealNameClientPtr& realNameClient) = 0;
  // The day's play time in seconds, from the service's count and what the device recorded.
  virtual int64_t GetCaculatedDayGameTime(const std::string& uid, int64_t gameTimeFromServer) = 0;
  // Reports the login; runs to its end on its own.
  virtual void UploadLoginInfo(const RealNameClientPtr& realNameClient) = 0;
  virtual Platform::Rx::Observable<UploadPurchasedAmountAnswer> UploadPurchasedAmountObservable(
      const RealNameClientPtr& realNameClient, int64_t amount) = 0;
};

// Installed when anti-addiction is off: everything passes. The play-record, heartbeat and
// day-time operations are never called then and are not offered.
class AntiAddictionPolicy_NoLimit : public AntiAddictionPolicy {
 public:
  const std::string& TypeName() const override { return Platform::TypeFullName<AntiAddictionPolicy_NoLimit>(); }
  void SwitchGatewayUrl(const RealNameClientPtr&, const std::optional<std::string>&) override {}
  Platform::Rx::Observable<CanPurchaseAnswer> CanPurchase(double price, const RealNameClientPtr&) override;
  Platform::Rx::Observable<CanPlayAnswer> CanPlay(const RealNameClientPtr&, const AntiAddictionClientPtr&) override;
  Platform::Rx::Observable<CanPlayAnswer> CanPlayCallFromLogin(const RealNameClientPtr&,
                                                               const AntiAddictionClientPtr&) override;
  Platform::Rx::Observable<CanPlayAnswer> CanPlayNoStrict(const RealNameClientPtr&,
                                                          const AntiAddictionClientPtr&) override;
  void RemoveTargetStartTimeGameTimeCache(const std::string&, int64_t) override;
  void UpdateGameTimeCache(const std::string&, int64_t, int64_t, bool) override;
  void HeartBeat(const RealNameClientPtr&, const std::string&, const std::string&) override;
  void UploadGameTime(const RealNameClientPtr&) override {}
  Platform::Rx::Observable<GetGameTimeAnswer> GetGameTimeObservable(const RealNameClientPtr&) override;
  int64_t GetCaculatedDayGameTime(const std::string&, int64_t) override;
  void UploadLoginInfo(const RealNameClientPtr&) override {}
  Platform::Rx::Observable<UploadPurchasedAmountAnswer> UploadPurchasedAmountObservable(const RealNameClientPtr&,
                                                                                        int64_t) override;
};

// For channels that bring their own anti-addiction: only the gateway switch, the purchase check
// (the channel's limits apply: it passes, logged), the login report and the purchased-amount
// upload (both just logged) are offered.
class AntiAddictionPolicy_Channel : public AntiAddictionPolicy {
 public:
  const std::string& TypeName() const override { return Platform::TypeFullName<AntiAddictionPolicy_Channel>(); }
  void SwitchGatewayUrl(const RealNameClientPtr&, const std::optional<std::string>&) override {}
  Platform::Rx::Observable<CanPurchaseAnswer> CanPurchase(double, const RealNameClientPtr&) override;
  Platform::Rx::Observable<CanPlayAnswer> CanPlay(const RealNameClientPtr&, const AntiAddictionClientPtr&) override;
  Platform::Rx::Observable<CanPlayAnswer> CanPlayCallFromLogin(const RealNameClientPtr&,
                                                               const AntiAddictionClientPtr&) override;
  Platform::Rx::Observable<CanPlayAnswer> CanPlayNoStrict(const RealNameClientPtr&,
                                                          const AntiAddictionClientPtr&) override;
  void RemoveTargetStartTimeGameTimeCache(const std::string&, int64_t) override;
  void UpdateGameTimeCache(const std::string&, int64_t, int64_t, bool) override;
  void HeartBeat(const RealNameClientPtr&, const std::string&, const std::string&) override;
  void UploadGameTime(const RealNameClientPtr&) override;
  Platform::Rx::Observable<GetGameTimeAnswer> GetGameTimeObservable(const RealNameClientPtr&) override;
  int64_t GetCaculatedDayGameTime(const std::string&, int64_t) override;
  void UploadLoginInfo(const RealNameClientPtr&) override;
  Platform::Rx::Observable<UploadPurchasedAmountAnswer> UploadPurchasedAmountObservable(const RealNameClientPtr&,
                                                                                        int64_t) override;
};

}  // namespace Korvane::RealName::AntiAddictionPolicy
