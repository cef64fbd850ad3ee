// The Vietnam anti-addiction rules, on the server clock at UTC+7:
// - only users of 18 or more may play (1012);
// - play time counts per calendar day: at 9000 s (150 minutes) the user gets one notice that 30
//   minutes remain, at 10800 s (180 minutes) play is refused (1014);
// - purchases are never limited.
// The day's play time is the identity-check service's count for the day plus what the device
// recorded and has not reported yet. The policy keeps per-user play records in the encrypted
// anti-addiction cache (kept 7 days), reports the unreported time and reports each login.
//
//   auto policy = std::make_shared<AntiAddictionPolicy_Vietnam>();
//   policy->UpdateGameTimeCache(uid, start, now);          // a play record from start to now
//   int64_t today = policy->GetCaculatedDayGameTime(uid, countFromServer);
//
// Guarantees: the service's count is used only on the day (UTC+7) it was fetched by this
// policy; after midnight the day's time rests on the local records alone. The part of
// yesterday's record that lies after midnight and is unreported counts today. A report marks,
// on success, the records it reported (found again by their start) with the amount it sent, in
// the cache as it is then, so a repair or update saved meanwhile is kept; also when the sign-in
// has ended since, as the service counted the seconds for the account that sent them. A day's
// count that comes once the sign-in of its query has ended is kSignInEnded. Without a current
// identity, or with the placeholder of a skipped check (no name, birth time 0) or a birth time
// that names no date, the play check refuses with 1016 (a named identity born at 0 is of its
// age); it never throws, and a cached record whose start names no date counts on no day.
//
// Thread: main thread; report outcomes are observed there.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/base/date_time.h"
#include "real_name/anti_addiction_policy.h"
#include "real_name/real_name_cache_data.h"

namespace Korvane::RealName::AntiAddictionPolicy {

class AntiAddictionPolicy_Vietnam : public AntiAddictionPolicy {
 public:
  static constexpr std::string_view kTag = "Vietnam";
  static constexpr int kOffsetMinutes = 7 * 60;
  static constexpr int64_t kNoticeSeconds = 9000;
  static constexpr int64_t kLimitSeconds = 10800;
  static constexpr double kRecordDays = 7;
  static constexpr std::string_view kCountry = "VN";
  static constexpr double kLoginReportTimeout = 10;
  static constexpr size_t kOsTextLength = 30;

  const std::string& TypeName() const override { return Platform::TypeFullName<AntiAddictionPolicy_Vietnam>(); }
  std::string Tag() const { return std::string(kTag); }
  // <internal files>/AntiAddiction/Cache_Vietnam
  static std::string AntiAddictionCachePath();

  void SwitchGatewayUrl(const RealNameClientPtr& realNameClient, const std::optional<std::string>& url) override;
  Platform::Rx::Observable<CanPurchaseAnswer> CanPurchase(double price, const RealNameClientPtr& realNameClient) override;
  Platform::Rx::Observable<CanPlayAnswer> CanPlay(const RealNameClientPtr& realNameClient,
                                                 const AntiAddictionClientPtr& antiAddictionClient) override;
  Platform::Rx::Observable<CanPlayAnswer> CanPlayCallFromLogin(const RealNameClientPtr& realNameClient,
                                                              const AntiAddictionClientPtr& antiAddictionClient) override;
  Platform::Rx::Observable<CanPlayAnswer> CanPlayNoStrict(const RealNameClientPtr& realNameClient,
                                                         const AntiAddictionClientPtr& antiAddictionClient) override;
  void RemoveTargetStartTimeGameTimeCache(const std::string& uid, int64_t targetStartTime) override;
  void UpdateGameTimeCache(const std::string& uid, int64_t starUnixTime, int64_t nowUnixTime,
                           bool isEnd = true) override;
  void HeartBeat(const RealNameClientPtr& realNameClient, const std::string& uid, const std::string& deviceid) override;
  void UploadGameTime(const RealNameClientPtr& realNameClient) override;
  Platform::Rx::Observable<GetGameTimeAnswer> GetGameTimeObservable(const RealNameClientPtr& realNameClient) override;
  int64_t GetCaculatedDayGameTime(const std::string& uid, int64_t gameTimeFromServer) override;
  void UploadLoginInfo(const RealNameClientPtr& realNameClient) override;
  Platform::Rx::Observable<UploadPurchasedAmountAnswer> UploadPurchasedAmountObservable(
      const RealNameClientPtr& realNameClient, int64_t amount) override;

  // Whole years from the birth instant to the server clock's now, both at UTC+7; 0 for a birth
  // after now or one that names no date.
  uint32_t GetAge(int64_t timestamp) const;
  bool IsAdult(uint32_t age) const { return age > 17; }
  // The user's item; none when there is none or it was written by a newer version.
  std::optional<Config::AntiAddictionCacheDataItem> GetCacheAntiAddictionCacheDataByUid(const std::string& uid) const;
  // Drops records that start after now or more than 7 days before it, then saves the item
  // under its own Uid.
  void SetCacheAntiAddictionDataByUid(const std::string& uid, Config::AntiAddictionCacheDataItem cacheDataItem);
  // The text up to the API level ("Android OS 13 / API-33"), at most 30 characters; "Unknown OS
  // Version" for none.
  static std::string GetCleanOSInfo(const std::optional<std::string>& operatingSystem);

  bool HasNoticedVn150() const { return _hasNoticedVn150; }

 private:
  bool _hasNoticedVn150 = false;
  // The day (00:00 at UTC+7) of the service's count this policy fetched; shared with the
  // answer that sets it.
  std::shared_ptr<std::optional<Platform::DateTime>> countDay_ = std::make_shared<std::optional<Platform::DateTime>>();
};

}  // namespace Korvane::RealName::AntiAddictionPolicy
