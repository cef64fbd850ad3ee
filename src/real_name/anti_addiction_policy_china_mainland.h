// The China-mainland anti-addiction rules for minors, on the server clock at UTC+8:
// - with the distro's CADPA age limit on, a user younger than it may not play at all (1011);
// - adults (18 and over) pass every check;
// - other minors may play only from 20:00:00 to 20:59:59 on play days: Fridays, Saturdays,
//   Sundays and public holidays; with the adjusted days on (useTiaoxiu), adjusted rest days
//   also and weekend days listed as work days not (505);
// - a minor's top-ups are limited per purchase and per calendar month by age band, the month
//   total being confirmed with the identity-check service at most once per 10 s.
// It also sends session heartbeats and reports purchased amounts for one game.
//
//   auto policy = std::make_shared<AntiAddictionPolicy_ChinaMainLand>();
//   policy->CanPurchase(5000, realName).Subscribe([](const CanPurchaseAnswer& a) { ... });  // 50 yuan
//
// Money is compared in whole hundredths of a yuan, so a price that brings the month exactly to
// its limit passes, and only amounts a double holds exactly are compared: a price that is not
// finite or is negative is refused for everyone (1006), a larger one is above every minor's
// limit (1004). A stored month total beyond that range counts as none (the service is asked); an
// answered one, or one beyond what the reply's float holds, is a total beyond every limit (1005):
// nothing of it is stored, it is held in memory for the throttle window its query opened, so
// tries within that window are refused as a stored total would refuse them. An answered total
// that is no amount (negative, not a number) passes as a failed query (1009, nothing stored).
// A birth date after now counts as age 0. Without a current identity, or with the placeholder of
// a skipped or failed lookup (no name, birth time 0) or a birth time that names no date (a time
// in milliseconds), every check refuses with 1016 (nobody is verified); a named identity born at
// 0 (1 January 1970) is of its age.
// A failed or throttled month-total query never blocks a purchase (1009, 1010). A month total
// that comes once the sign-in of its query has ended is not kept, and the check answers
// kSignInEnded. No check throws.
//
// Thread: main thread; answers arrive there.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/rx/disposable.h"
#include "real_name/anti_addiction_policy.h"
#include "real_name/real_name_cache_data.h"
#include "real_name/real_name_info.h"
#include "real_name/vacation_and_workday_config.h"

namespace Korvane::RealName::AntiAddictionPolicy {

using GetPurchasedAmountAnswer = Answer<Model::GetPurchasedAmountResult, Model::GetPurchasedAmountError>;
using SyncHolidayAnswer = Answer<Wrapper::SyncNetHolidayConfigResult, Wrapper::SyncNetHolidayConfigError>;

class AntiAddictionPolicy_ChinaMainLand : public AntiAddictionPolicy {
 public:
  static constexpr std::string_view kTag = "ChinaMainLand";
  static constexpr int kOffsetMinutes = 8 * 60;
  static constexpr double ThrottleDuration = 10;
  static constexpr double kPurchaseQueryTimeout = 10;
  static constexpr double kHolidayWait = 3;

  ~AntiAddictionPolicy_ChinaMainLand() override;

  const std::string& TypeName() const override {
    return Platform::TypeFullName<AntiAddictionPolicy_ChinaMainLand>();
  }
  std::string Tag() const { return std::string(kTag); }
  // <internal files>/AntiAddiction/Cache_ChinaMainLand
  static std::string AntiAddictionCachePath();

  void SwitchGatewayUrl(const RealNameClientPtr& realNameClient, const std::optional<std::string>& url) override;
  Platform::Rx::Observable<CanPurchaseAnswer> CanPurchase(double price, const RealNameClientPtr& realNameClient) override;
  Platform::Rx::Observable<CanPlayAnswer> CanPlay(const RealNameClientPtr& realNameClient,
                                                 const AntiAddictionClientPtr& antiAddictionClient) override;
  Platform::Rx::Observable<CanPlayAnswer> CanPlayCallFromLogin(const RealNameClientPtr& realNameClient,
                                                              const AntiAddictionClientPtr& antiAddictionClient) override;
  Platform::Rx::Observable<CanPlayAnswer> CanPlayNoStrict(const RealNameClientPtr& realNameClient,
                                                         const AntiAddictionClientPtr& antiAddictionClient) override;
  // The China rules keep no play-time records.
  void RemoveTargetStartTimeGameTimeCache(const std::string&, int64_t) override {}
  void UpdateGameTimeCache(const std::string&, int64_t, int64_t, bool) override {}
  void HeartBeat(const RealNameClientPtr& realNameClient, const std::string& uid, const std::string& deviceid) override;
  void UploadGameTime(const RealNameClientPtr& realNameClient) override;
  Platform::Rx::Observable<GetGameTimeAnswer> GetGameTimeObservable(const RealNameClientPtr& realNameClient) override;
  int64_t GetCaculatedDayGameTime(const std::string& uid, int64_t gameTimeFromServer) override;
  void UploadLoginInfo(const RealNameClientPtr& realNameClient) override;
  Platform::Rx::Observable<UploadPurchasedAmountAnswer> UploadPurchasedAmountObservable(
      const RealNameClientPtr& realNameClient, int64_t amount) override;

  // Whole years from the birth instant to the server clock's now, both at UTC+8; 0 for a birth
  // after now or one that names no date.
  uint32_t GetAge(int64_t birthUnixSeconds) const;
  bool IsAdult(uint32_t age) const { return age > 17; }
  // The user's cache item; none when there is none or it was written by a newer version.
  std::optional<Config::AntiAddictionCacheDataItem> GetCacheAntiAddictionCacheDataByUid(const std::string& uid) const;
  // Stores the month total the service gave (yuan) and when.
  void UpdateMonthPurchaseAmountCache(const std::string& uid, double amount, int64_t nowUnixTime);
  // Whether a month-total query may start now; opens a 10 s window when it may.
  bool CheckPurchasedAmountThrottled();
  // Merges the cached calendar file, then gives a stream that downloads the current one when
  // subscribed; the download runs to its end whoever still listens.
  Platform::Rx::Observable<SyncHolidayAnswer> SyncNetHolidayConfig(const RealNameClientPtr& realNameClient);
  // The service's month total, within 10 s.
  Platform::Rx::Observable<GetPurchasedAmountAnswer> GetPurchasedAmount(const RealNameClientPtr& realNameClient);

  // Today (the server clock at UTC+8) is a play day and the hour is 20.
  static bool IsInAllowedTime();

 private:
  enum class Check { Poller, Login, NoStrict };
  Platform::Rx::Observable<CanPlayAnswer> Judge(const RealNameClientPtr& realNameClient, Check check);

  bool _isThrottling = false;
  Platform::Rx::Disposable subscription;
  // Counts the throttle windows, so an answer knows whether the window of its query is still open.
  uint64_t window_ = 0;
  // A month total answered beyond every limit: whose, and when (unix seconds), for the rest of the
  // window its query opened.
  struct BeyondEveryLimit {
    std::string uid;
    int64_t answeredUnix = 0;
  };
  std::optional<BeyondEveryLimit> beyondEveryLimit_;
  // Answers and the throttle timer that arrive after the policy was replaced touch nothing.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Korvane::RealName::AntiAddictionPolicy
