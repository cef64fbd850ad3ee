/*
 * Decides whether a user may play from age and from the seconds played since midnight at UTC+7,
 * and keeps the records behind those seconds. UpdateGameTimeCache writes sessions to the cache,
 * GetCaculatedDayGameTime joins them with the service's count, and CanPlay holds the sum against
 * the two thresholds. UploadGameTime sends the unreported part and marks it on success, so that
 * the next sum does not add it on top of a count that already has it. GetGameTimeObservable
 * fetches the count and notes its day in countDay_, which GetCaculatedDayGameTime checks before
 * using one. Records are read through Load and written through Save, which prunes them first.
 */
#include "real_name/anti_addiction_policy_vietnam.h"

#include <algorithm>
#include <limits>
#include <map>

#include "accounts/sdk/state/account_state_manager.h"
#include "agent_hub/util/file_util.h"
#include "platform/async/cancellation.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/rx/rx.h"
#include "real_name/anti_addiction_client.h"
#include "real_name/anti_addiction_policy_support.h"
#include "real_name/idcheck_failure.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/real_name_settings.h"
#include "real_name/real_name_utils.h"
#include "real_name/server_time_poller.h"
#include "service_core/native_adapter.h"

namespace Korvane::RealName::AntiAddictionPolicy {
namespace {

namespace Rx = Platform::Rx;
using namespace detail;
using Config::AntiAddictionCacheDataItem;
using Config::AntiAddictionPlaytimeRecord;
using Model::CanPlayError;
using Model::CanPlayResult;
using Platform::DateTime;
using Platform::Log;
using Utils::RealNameUtils;
using ApiFailure = Model::IdcheckFailure::ApiException;
using Self = AntiAddictionPolicy_Vietnam;

constexpr std::string_view kLog = "[MT] AntiAddictionPolicy_Vietnam ";
constexpr int64_t kDaySeconds = 86400;
// Passed as the language of the refusals and the notice in CanPlay, so those texts are looked up
// in it whatever the current language is.
const std::string kVietnamese = "Vietnamese";

// Used on both failure paths of GetGameTimeObservable: a call that throws at once and a task that
// fails later.
constexpr Model::IdcheckFailureTexts kGameTimeTexts{.generic_key = "realname/unknown_error_get_game_time",
                                                    .generic_default = "获取当日累计游戏时间失败，未知错误"};
// Has a timeout text as well, since UploadLoginInfo puts a time limit on its request.
constexpr Model::IdcheckFailureTexts kLoginTexts{.generic_key = "realname/unknown_error_upload_login_info",
                                                 .generic_default = "上报登录信息失败，未知错误",
                                                 .timeout_default = "网络请求超时",
                                                 .certificate_default = "证书校验失败，请检查系统时是否设置正确"};

// Day boundaries, ages and pruning all read this clock, so changing the device's time does not
// move them.
DateTime ServerNow() { return Utils::ServerTimePoller::Instance()->GetCurrentTime(); }

// 00:00 at UTC+7 of the day the instant falls on there.
DateTime VietnamDay(const DateTime& instant) { return RealNameUtils::AtOffset(instant, Self::kOffsetMinutes).Date(); }
// The same for a record's start from the cache; none for a start that names no date, which
// then counts on no day.
std::optional<DateTime> VietnamDayOfUnix(int64_t unixSeconds) {
  auto local = RealNameUtils::TryAtOffset(unixSeconds, Self::kOffsetMinutes);
  // Example: 1700000000 is 22:13:20 UTC on 14 November 2023, which is 05:13:20 on the 15th at
  // UTC+7, so the day is the 15th.
  return local ? std::optional<DateTime>(local->Date()) : std::nullopt;
}

// Play-time sums from the cache's records, held where they cannot overflow and given back
// within int64.
int64_t Clamped(__int128 seconds) {
  // The bounds are widened to __int128 so that the comparison happens before the narrowing cast; a
  // sum 10 above the int64 maximum comes back as the maximum instead of wrapping to a negative
  // time.
  constexpr __int128 kMax = std::numeric_limits<int64_t>::max();
  constexpr __int128 kMin = std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::clamp(seconds, kMin, kMax));
}

// Works on its own copy of the item: prunes the records, then stores what is left. A failure to
// store is logged and goes no further, so callers carry on without learning of it.
void Save(AntiAddictionCacheDataItem item) {
  Log::Info(std::string(kLog) + "Start SetCacheAntiAddictionDataByUid");
  if (!item.PlaytimeRecords.empty()) {
    const DateTime now = ServerNow();
    const int64_t nowUnix = now.ToUnixSeconds();
    size_t marked = 0;
    std::erase_if(item.PlaytimeRecords, [&](const AntiAddictionPlaytimeRecord& record) {
      // Strictly later: a session that starts in the current second stays.
      if (record.StartUnix > nowUnix) {
        Log::Error(std::string(kLog) + "Find Record StartTime:" + std::to_string(record.StartUnix) +
                   " is later than nowVn:" + RealNameUtils::AtOffset(now, Self::kOffsetMinutes).ToIso8601());
        ++marked;
        return true;
      }
      // The subtraction is done in double because a damaged start near the int64 minimum would
      // overflow an integer one. The bound is exclusive: a record exactly 604800 s old stays, one
      // of 604801 s goes.
      if ((static_cast<double>(nowUnix) - static_cast<double>(record.StartUnix)) / kDaySeconds > Self::kRecordDays) {
        Log::Info(std::string(kLog) + "Find Record StartTime:" + std::to_string(record.StartUnix) +
                  " is more than 7 days ago, Remove it");
        ++marked;
        return true;
      }
      return false;
    });
    Log::Info(std::string(kLog) + "Remove Record playtimeRecordsRemoveList Count:" + std::to_string(marked));
  }
  try {
    Config::RealNameCacheManager::Instance().SaveAntiAddictionCacheData(item, Self::AntiAddictionCachePath());
  } catch (...) {
    Log::Error(std::string(kLog) + "SetCacheAntiAddictionDataByUid Fail " +
               Platform::DescribeException(std::current_exception()));
  }
}

// A missing item and one of an incompatible version both come back as none, so callers treat
// either as having no records; only the log tells them apart.
std::optional<AntiAddictionCacheDataItem> Load(const std::string& uid) {
  auto item = Config::RealNameCacheManager::Instance().LoadAntiAddictionCacheDataByUid(uid, Self::AntiAddictionCachePath());
  if (!item) {
    Log::Info(std::string(kLog) + "GetCacheAntiAddictionCacheDataByUid fail cacheData is null");
    return std::nullopt;
  }
  if (Config::IsIncompatibleVersion(item->Version)) {
    Log::Warning(std::string(kLog) + "GetCacheAntiAddictionCacheDataByUid Failed,This is an incompatible real-name cache");
    return std::nullopt;
  }
  return item;
}

// The text up to the digits of its first "/API-<digits>" (white space allowed after the
// slash) that comes before any line break; none without one. A scan, not a pattern: the text
// is the device's and of any length.
std::optional<std::string_view> ApiLevelPrefix(std::string_view text) {
  // Spelled out rather than taken from std::isspace, which depends on the locale and is undefined
  // for negative char values, as bytes of non-ASCII text can be.
  auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t slash = 0; slash < text.size(); ++slash) {
    // Ends the scan only for a line break met outside the white space after a slash; isSpace
    // accepts line breaks there, so "/\nAPI-33" still matches.
    if (text[slash] == '\n' || text[slash] == '\r') return std::nullopt;
    if (text[slash] != '/') continue;
    size_t at = slash + 1;
    while (at < text.size() && isSpace(text[at])) ++at;
    // at can equal text.size() here, which substr allows: it gives an empty view, and the scan
    // goes on.
    if (text.substr(at, 4) != "API-") continue;
    const size_t digits = at + 4;
    for (at = digits; at < text.size() && isDigit(text[at]);) ++at;
    // At least one digit is required; after a bare "/API-" the search moves on to the next slash.
    // "Android OS 13 / API-33 (X)" gives "Android OS 13 / API-33".
    if (at > digits) return text.substr(0, at);
  }
  return std::nullopt;
}

// Empty when there is no manager, no state or no email; the login report is then sent with an
// empty user name.
std::string AccountEmail() {
  auto manager = Services::Accounts::Sdk::AccountStateManager::Instance();
  if (!manager || !manager->State()) return {};
  return manager->State()->User.Email.value_or("");
}

}  // namespace

// Static so that Load and Save, which have no policy object, build the same path; if the two
// differed, saved records would not be found again.
std::string AntiAddictionPolicy_Vietnam::AntiAddictionCachePath() {
  return Halvern::FileUtil::InternalPersistentPath() + "/AntiAddiction/Cache_Vietnam";
}

void AntiAddictionPolicy_Vietnam::SwitchGatewayUrl(const RealNameClientPtr& realNameClient,
                                                   const std::optional<std::string>& url) {
  SwitchGateway(realNameClient, url,
                {.production = Config::RealNameSettings::VietnamGateway(),
                 .internal = Config::RealNameSettings::InternalGateway(),
                 .test = Config::RealNameSettings::TestGateway(),
                 .logTag = "[AntiAddictionPolicy_Vietnam]",
                 .region = "Vietnam"});
}

// Neither the price nor the client is read; the answer is ready at once.
Rx::Observable<CanPurchaseAnswer> AntiAddictionPolicy_Vietnam::CanPurchase(double, const RealNameClientPtr&) {
  return Deliver(Ok<CanPurchaseResult, CanPurchaseError>({}));
}

// CanPlay goes through ReadableAge instead, because a 0 from here can mean a newborn as well as a
// birth time that names no date.
uint32_t AntiAddictionPolicy_Vietnam::GetAge(int64_t timestamp) const {
  return RealNameUtils::AgeAt(timestamp, ServerNow(), kOffsetMinutes);
}

// The checks run in a fixed order and the first that applies answers: identity, age, daily limit,
// notice. Nothing is requested from the service here; the count comes from antiAddictionClient.
Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_Vietnam::CanPlay(const RealNameClientPtr& realNameClient,
                                                                   const AntiAddictionClientPtr& antiAddictionClient) {
  auto info = CurrentInfo(realNameClient);
  const auto age = info ? ReadableAge(*info, kOffsetMinutes, kLog) : std::nullopt;
  if (!age) return Deliver(Err<CanPlayResult, CanPlayError>(NotVerified()));
  // Comes before the play time is worked out, so a user of 17 gets 1012 however little was played.
  if (!IsAdult(*age)) {
    return Deliver(Err<CanPlayResult, CanPlayError>(
        {.StatusCode = 1012,
         .RawMessage = "Can not play, Vietnam age limit",
         .LocalizationMessage = Text("realname/only_18_can_play", kVietnamese, "游戏仅限18岁以上玩家，无法完成注册"),
         .NeedAntiAddictionPoller = false}));
  }
  // Without a client there is no count from the service, and the 0 makes the local records count
  // in full.
  const int64_t t = antiAddictionClient ? antiAddictionClient->GetCaculatedDayGameTime()
                                        : GetCaculatedDayGameTime(info->Uid, 0);
  // Inclusive: 10799 s still passes, 10800 s is refused. Tested before the notice, so a user who
  // jumps from below 9000 s to past the limit gets the refusal and no notice.
  if (t >= kLimitSeconds) {
    return Deliver(Err<CanPlayResult, CanPlayError>(
        {.NeedShowAntiAddictionPopUp = true,
         .JustNotice = false,
         .StatusCode = 1014,
         .RawMessage = "Can not play, Vietnam PlayTime limit 180 minutes",
         .LocalizationMessage =
             Text("realname/vn_play_time_limit_180_minutes", kVietnamese,
                  "Bạn đã đạt giới hạn 180 phút một ngày chơi game, không thể tiếp tục trò chơi."),
         .NeedAntiAddictionPoller = true}));
  }
  // The flag is raised as the notice is handed out, so it comes once. Calls at 8990, 9010 and 9100
  // s give a plain answer, the notice, then a plain answer; CanPlayCallFromLogin lowers the flag
  // again.
  if (t >= kNoticeSeconds && !_hasNoticedVn150) {
    _hasNoticedVn150 = true;
    return Deliver(Ok<CanPlayResult, CanPlayError>(
        {.NeedShowAntiAddictionPopUp = true,
         .NeedAntiAddictionPoller = true,
         .JustNotice = true,
         .RawMessage = "Can not play, Vietnam PlayTime limit 150 minutes",
         .LocalizationMessage = Text("realname/vn_play_time_limit_150_minutes", kVietnamese,
                                     "Bạn đã đạt 150 phút chơi game trong ngày, chỉ còn có thể chơi thêm 30 phút sẽ "
                                     "không thể tiếp tục trò chơi.")}));
  }
  return Deliver(Ok<CanPlayResult, CanPlayError>({.NeedAntiAddictionPoller = true, .JustNotice = true}));
}

Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_Vietnam::CanPlayCallFromLogin(
    const RealNameClientPtr& realNameClient, const AntiAddictionClientPtr& antiAddictionClient) {
  // Must come before CanPlay, which reads the flag; a user already past 9000 s is thus told again
  // at this login.
  _hasNoticedVn150 = false;
  return CanPlay(realNameClient, antiAddictionClient);
}

// Same rules as CanPlay, with the same flag: a notice handed out through this call is the one
// notice.
Rx::Observable<CanPlayAnswer> AntiAddictionPolicy_Vietnam::CanPlayNoStrict(
    const RealNameClientPtr& realNameClient, const AntiAddictionClientPtr& antiAddictionClient) {
  return CanPlay(realNameClient, antiAddictionClient);
}

// Adds the local records to the service's count without counting reported seconds twice. Example:
// with a count of 5000, a record from today of 1200 s with 300 s reported gives 5000 + 900 = 5900;
// with no count it gives 1200.
int64_t AntiAddictionPolicy_Vietnam::GetCaculatedDayGameTime(const std::string& uid, int64_t gameTimeFromServer) {
  const DateTime today = VietnamDay(ServerNow());
  // countDay_ holds no day until a first count has arrived; until then a count passed in is used
  // as it is.
  if (*countDay_ && **countDay_ != today && gameTimeFromServer > 0) {
    // The count was for another day: today's time is what the device recorded.
    Log::Info(std::string(kLog) + "GetCaculatedDayGameTime the server count is from " + (*countDay_)->ToIso8601() +
              ", not used today");
    // Zero also switches the sums below to whole records: reported seconds may be left out only
    // when a count that holds them is added.
    gameTimeFromServer = 0;
  }
  auto item = GetCacheAntiAddictionCacheDataByUid(uid);
  if (!item) {
    Log::Info(std::string(kLog) + "GetCaculatedDayGameTime Not Find CacheData");
    return gameTimeFromServer;
  }
  const DateTime yesterday = today.AddDays(-1);
  // The instant at which today began, on the same Unix scale as the record starts and ends.
  const __int128 midnight = today.ToUnixSeconds();
  __int128 sum = 0;
  for (const auto& record : item->PlaytimeRecords) {
    const auto day = VietnamDayOfUnix(record.StartUnix);
    // A start that names no date leaves day empty, which equals neither today nor yesterday, so
    // the record is passed over.
    if (day == today) {
      // HasReportedTimes is an amount of seconds, not a number of reports. The operands are
      // widened first, so extreme values from the cache cannot overflow.
      sum += gameTimeFromServer <= 0 ? __int128{record.Playtime} : __int128{record.Playtime} - record.HasReportedTimes;
    } else if (day == yesterday) {
      // The end is derived from Playtime, the figure that is reported; the stored EndUnix only
      // goes to the log.
      const __int128 end = __int128{record.StartUnix} + record.Playtime;
      if (end <= midnight) continue;
      Log::Info("[MT] recordEndTime:" + std::to_string(Clamped(end)) + " and EndUnix:" + std::to_string(record.EndUnix));
      // With a count, what was reported is in it; the unreported part after midnight is not.
      const __int128 from = gameTimeFromServer <= 0
                                ? midnight
                                : std::max(midnight, __int128{record.StartUnix} + record.HasReportedTimes);
      // Example: a record starts 600 s before midnight, lasts 1500 s and has 900 s reported. It
      // ends 900 s after midnight and its reported part 300 s after, so 600 s are added with a
      // count and 900 s without. The floor of 0 covers a record whose reported time exceeds its
      // play time.
      sum += std::max<__int128>(0, end - from);
    }
  }
  return Clamped(__int128{gameTimeFromServer} + sum);
}

// A session is known by its start, so repeated calls with the same start extend one record: (uid,
// 1000, 1060) and then (uid, 1000, 1120) leave a single record of 120 s. The last argument is not
// read.
void AntiAddictionPolicy_Vietnam::UpdateGameTimeCache(const std::string& uid, int64_t starUnixTime,
                                                      int64_t nowUnixTime, bool) {
  auto item = GetCacheAntiAddictionCacheDataByUid(uid);
  if (!item) {
    Log::Info(std::string(kLog) + "UpdateGameTimeCache Not Find CacheData, Create New CacheData");
    item = AntiAddictionCacheDataItem{};
  }
  // Stamped on every update, as a new item has none of these and Save stores the item under the
  // Uid it carries.
  item->Version = std::string(Config::kCacheVersion);
  item->Tag = std::string(kTag);
  item->Uid = uid;
  auto& records = item->PlaytimeRecords;
  auto record = std::find_if(records.begin(), records.end(),
                             [&](const AntiAddictionPlaytimeRecord& r) { return r.StartUnix == starUnixTime; });
  if (record == records.end()) {
    Log::Info(std::string(kLog) + "UpdateGameTimeCache Not Find PlaytimeRecord, Create New Record");
    records.push_back({.HasReportedTimes = 0, .StartUnix = starUnixTime});
    // push_back may have moved the records, so the iterator is taken afresh.
    record = records.end() - 1;
  }
  record->EndUnix = nowUnixTime;
  // Set from the start, not added to, so calling twice with the same times changes nothing.
  // HasReportedTimes keeps its value, which leaves just the growth since the last report to be
  // sent.
  record->Playtime = nowUnixTime - starUnixTime;
  // The item is pruned on the way, so a session whose start lies after the server clock is dropped
  // here instead of stored.
  SetCacheAntiAddictionDataByUid(uid, std::move(*item));
}

// Unreported seconds of the removed record go with it: they no longer count towards the day and
// are not uploaded.
void AntiAddictionPolicy_Vietnam::RemoveTargetStartTimeGameTimeCache(const std::string& uid, int64_t targetStartTime) {
  auto item = GetCacheAntiAddictionCacheDataByUid(uid);
  if (!item) return;
  auto& records = item->PlaytimeRecords;
  auto record = std::find_if(records.begin(), records.end(),
                             [&](const AntiAddictionPlaytimeRecord& r) { return r.StartUnix == targetStartTime; });
  if (record == records.end()) {
    Log::Info(std::string(kLog) + "Not Find TargetStartTime:" + std::to_string(targetStartTime) + " GameTime Cache");
  } else {
    Log::Info(std::string(kLog) + "Remove TargetStartTime:" + std::to_string(targetStartTime) + " GameTime Cache");
    records.erase(record);
  }
  // Saved even when no record matched, which still prunes the old ones.
  SetCacheAntiAddictionDataByUid(uid, std::move(*item));
}

void AntiAddictionPolicy_Vietnam::SetCacheAntiAddictionDataByUid(const std::string&,
                                                                 AntiAddictionCacheDataItem cacheDataItem) {
  Save(std::move(cacheDataItem));
}

std::optional<AntiAddictionCacheDataItem> AntiAddictionPolicy_Vietnam::GetCacheAntiAddictionCacheDataByUid(
    const std::string& uid) const {
  return Load(uid);
}

// Sends nothing; the arguments are not read.
void AntiAddictionPolicy_Vietnam::HeartBeat(const RealNameClientPtr&, const std::string&, const std::string&) {
  Log::Info(std::string(kLog) + "HeartBeat Default");
}

// Sends the unreported seconds of today's and yesterday's records as one sum, then marks each
// record once the service has accepted it. It returns before the outcome is known; success and
// failure are handled in the subscription.
void AntiAddictionPolicy_Vietnam::UploadGameTime(const RealNameClientPtr& realNameClient) {
  const DateTime now = ServerNow();
  Log::Info(std::string(kLog) + "UploadGameTime VN Now: " + RealNameUtils::AtOffset(now, kOffsetMinutes).ToIso8601());
  // A null realNameClient gives none too, so the call further down is reached only with a client.
  auto info = CurrentInfo(realNameClient);
  if (!info) {
    Log::Warning(std::string(kLog) + "UploadGameTime skipped: no current real-name information");
    return;
  }
  auto item = GetCacheAntiAddictionCacheDataByUid(info->Uid);
  if (!item) {
    Log::Info(std::string(kLog) + "UploadGameTime No Record Need Upload");
    return;
  }
  const DateTime today = VietnamDay(now);
  // Yesterday is included so that seconds still unreported at midnight are sent the next day;
  // older records are not.
  const DateTime yesterday = today.AddDays(-1);
  // Start of each selected record -> the play time reported for it.
  std::map<int64_t, int64_t> reported;
  __int128 sum = 0;
  for (const auto& record : item->PlaytimeRecords) {
    const auto day = VietnamDayOfUnix(record.StartUnix);
    if ((day != today && day != yesterday) || record.HasReportedTimes >= record.Playtime) continue;
    // A second record with the same start is left out of the sum, as the map, and the marking
    // after it, go by start alone.
    if (!reported.emplace(record.StartUnix, record.Playtime).second) continue;
    // Example: with 1500 s played and 900 s reported, 600 s go into the sum while the map keeps
    // 1500, the mark the record is to carry afterwards.
    const int64_t need = Clamped(__int128{record.Playtime} - record.HasReportedTimes);
    Log::Info(std::string(kLog) + "UploadGameTime PlaytimeRecord StartUnix:" + std::to_string(record.StartUnix) +
              " TimeNeedUpload:" + std::to_string(need));
    sum += need;
  }
  // Nothing new to report, so no request is made.
  if (sum <= 0) return;

  Platform::Task<void> report;
  try {
    report = realNameClient->Client->GameTimeReportAsync(
        Idcheck::V1::GameTimeReportRequest{.Seconds = Clamped(sum), .Country = std::string(kCountry)});
  } catch (...) {
    // Covers a call that throws before it returns a task; a task that fails later ends in the
    // error handler below.
    Log::Error(std::string(kLog) + "UploadGameTime Fail UnknownError," +
               Platform::ExceptionMessage(std::current_exception()));
    return;
  }
  // The handler captures copies and not the policy, so it can run after the policy is gone and
  // still marks the records of the user who was reported, even if the current identity has
  // changed.
  const std::string uid = info->Uid;
  (Rx::FromTask(report) | Rx::ObserveOnMainThread())
      .Subscribe(
          [uid, reported](const Rx::Unit&) {
            Log::Info(std::string(kLog) + "UploadGameTime Success");
            // The cache as it is now: a repair or an update saved since the report began stays.
            // So also when the sign-in has ended since: the service counted these seconds for the
            // account whose session sent them, and unmarked they would be counted again.
            auto current = Load(uid);
            // The cache has gone since the report began; there is nothing to mark, and no item is
            // created for it.
            if (!current) return;
            for (auto& record : current->PlaytimeRecords) {
              auto sent = reported.find(record.StartUnix);
              // Only ever raises the mark, so a late answer to an earlier, smaller report cannot
              // undo a later one. If 1500 s were sent and the record has grown to 1560 s, 60 s
              // stay unreported for the next upload.
              if (sent != reported.end()) record.HasReportedTimes = std::max(record.HasReportedTimes, sent->second);
            }
            Save(std::move(*current));
          },
          [](std::exception_ptr error) {
            // Rethrown to tell failures by type, as only ApiFailure carries a status code. Nothing
            // is marked on failure, so the same seconds are part of the next upload while their
            // records are from today or yesterday.
            try {
              std::rethrow_exception(error);
            } catch (const ApiFailure& e) {
              Log::Error(std::string(kLog) + "UploadGameTime Fail " + Model::IdcheckFailure::FailureLogText(e) +
                         ",statusCode:" + std::to_string(e.StatusCode()));
            } catch (...) {
              Log::Error(std::string(kLog) + "UploadGameTime Fail UnknownError," + Platform::ExceptionMessage(error));
            }
          });
}

// The request is made when the method is called, not when the stream is subscribed to. Failures
// arrive as Err answers in the stream and not as stream errors. realNameClient must not be null.
Rx::Observable<GetGameTimeAnswer> AntiAddictionPolicy_Vietnam::GetGameTimeObservable(
    const RealNameClientPtr& realNameClient) {
  using Result = Model::GetGameTimeResult;
  using Error = Model::GetGameTimeError;
  Platform::Task<Idcheck::V1::GetGameTimeResponse> query;
  try {
    query = realNameClient->Client->GetGameTimeAsync(Idcheck::V1::GetGameTimeRequest{.Country = std::string(kCountry)});
  } catch (...) {
    return Deliver(Err<Result, Error>(Model::IdcheckFailure::Outcome<Error>(std::current_exception(), kGameTimeTexts)));
  }
  // A copy of the shared pointer keeps the day alive for the answer without capturing the policy,
  // which may be destroyed first.
  auto countDay = countDay_;
  const auto signIn = SignIn::Current();
  // Moved to the main thread before Select, so countDay is written on the thread where
  // GetCaculatedDayGameTime reads it.
  return Rx::FromTask(query) | Rx::ObserveOnMainThread() |
         Rx::Select([countDay, signIn](const Idcheck::V1::GetGameTimeResponse& reply) {
           // Checked before the day is stored: a count for an ended sign-in must not leave its day
           // behind.
           if (!signIn.Holds("the day's game time")) return Err<Result, Error>(SignInEnded<Error>());
           *countDay = VietnamDay(ServerNow());
           return Ok<Result, Error>({.Time = reply.Seconds});
         }) |
         Rx::Catch([](std::exception_ptr error) {
           return Rx::Return(Err<Result, Error>(Model::IdcheckFailure::Outcome<Error>(error, kGameTimeTexts)));
         });
}

// Nothing is returned to the caller: success, failure and timeout only reach the log.
// realNameClient must not be null.
void AntiAddictionPolicy_Vietnam::UploadLoginInfo(const RealNameClientPtr& realNameClient) {
  Log::Info(std::string(kLog) + "UploadLoginInfo Start ");
  // Shared with the error handler, which runs after this method has returned.
  auto cancel = std::make_shared<Platform::CancellationTokenSource>();
  Platform::Task<void> upload;
  try {
    // The request is filled in inside the try, so an exception while reading the device's details
    // is logged like a failed call.
    upload = realNameClient->Client->LoginHistoryVNAsync(
        Idcheck::V1::LoginHistoryVNRequest{.UserName = AccountEmail(),
                                           .DeviceId = Services::Core::NativeAdapter::GetUniqueId(),
                                           .DeviceName = Platform::Device::Model(),
                                           .Os = GetCleanOSInfo(Platform::Device::OperatingSystem())},
        cancel->Token());
  } catch (...) {
    auto outcome = Model::IdcheckFailure::Outcome<Model::UploadLoginInfoError>(std::current_exception(), kLoginTexts);
    Log::Error(std::string(kLog) + "UploadLoginInfo Fail code:" + std::to_string(outcome.StatusCode) +
               ",msg:" + outcome.RawMessage.value_or(""));
    return;
  }
  (Rx::FromTask(upload) | Rx::ObserveOnMainThread() | Rx::Timeout(Seconds(kLoginReportTimeout)))
      .Subscribe([](const Rx::Unit&) { Log::Info(std::string(kLog) + "UploadLoginInfo Success"); },
                 [cancel](std::exception_ptr error) {
                   // The timeout only ends the wait after 10 s; the request itself would run on
                   // without this. For other failures the request is already over.
                   cancel->Cancel();
                   auto outcome = Model::IdcheckFailure::Outcome<Model::UploadLoginInfoError>(error, kLoginTexts);
                   Log::Error(std::string(kLog) + "UploadLoginInfo Fail code:" + std::to_string(outcome.StatusCode) +
                              ",msg:" + outcome.RawMessage.value_or(""));
                 });
}

// The amount is neither sent nor stored, and the answer gives 0 whatever was passed.
Rx::Observable<UploadPurchasedAmountAnswer> AntiAddictionPolicy_Vietnam::UploadPurchasedAmountObservable(
    const RealNameClientPtr&, int64_t) {
  Log::Info(std::string(kLog) + "UploadPurchasedAmountObservable Just A Log");
  return Deliver(Ok<Model::UploadPurchasedAmountResult, Model::UploadPurchasedAmountError>({.Amount = 0}));
}

std::string AntiAddictionPolicy_Vietnam::GetCleanOSInfo(const std::optional<std::string>& operatingSystem) {
  try {
    // Thrown to reach the handler below, so a missing text is logged and answered like any other
    // failure.
    if (!operatingSystem) throw Platform::ArgumentNullException("The operating system text is missing.", "operatingSystem");
    std::string text = *operatingSystem;
    // prefix is a view into text, so a full copy is made before text is replaced.
    if (auto prefix = ApiLevelPrefix(text)) text = std::string(*prefix);
    // Applied after the API-level cut and counted in UTF-16 units, not bytes: "Android OS 13 /
    // API-33" has 22 and stays whole, while a long text without an API level is cut to 30.
    if (Platform::Text::Utf16Length(text) > kOsTextLength) text = std::string(Platform::Text::Utf16Prefix(text, kOsTextLength));
    return text;
  } catch (...) {
    Log::Error(std::string(kLog) + "GetCleanOSInfo Fail " + Platform::DescribeException(std::current_exception()));
    return "Unknown OS Version";
  }
}

}  // namespace Korvane::RealName::AntiAddictionPolicy
