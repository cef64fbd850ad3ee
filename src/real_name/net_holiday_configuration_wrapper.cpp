/*
 * Fetches the holiday file, turns it into two lists of days, merges these into the shared tables
 * of RealNameConfigManager and saves the file for the next run. The request carries the digest of
 * the saved file; the reply is handled on the main thread in the order convert, merge, save.
 * Success, "not modified" and failure all leave through one subject as a Result. Days are compared
 * by their calendar date at UTC+8, so two instants within one such day count as the same.
 */
#include "real_name/net_holiday_configuration_wrapper.h"

#include <algorithm>
#include <set>

#include "agent_hub/util/file_util.h"
#include "platform/async/cancellation.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/rx/rx.h"
#include "real_name/idcheck_client_extension.h"
#include "real_name/idcheck_failure.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_settings.h"

namespace Korvane::RealName::Wrapper {
namespace {

namespace Rx = Platform::Rx;
using Config::RealNameConfigManager;
using Platform::DateTime;
using Result = Services::Core::Result<SyncNetHolidayConfigResult, SyncNetHolidayConfigError>;
using ApiFailure = Services::Core::Errors::ApiException<Services::Core::Errors::ErrorResponse>;

constexpr Model::IdcheckFailureTexts kTexts{.generic_key = "realname/unknown_error_sync_net_holiday_config",
                                            .generic_default = "获取网络假期配置失败，未知错误",
                                            .timeout_default = "网络超时"};
constexpr std::string_view kLogTag = "[AntiAddictionPolicy_ChinaMainLand] ";

// A calendar date at UTC+8, as a number that orders and compares dates.
int64_t DayKey(const DateTime& instant) { return RealNameConfigManager::ChinaDate(instant).Ticks(); }

// Expects a date already taken at UTC+8: an instant late on Friday in UTC can be Saturday there.
bool IsWeekend(const DateTime& chinaDate) {
  auto day = chinaDate.DayOfWeek();
  return day == Platform::DayOfWeek::Saturday || day == Platform::DayOfWeek::Sunday;
}

// The set starts with the table's own days and then takes each new one, so it stops repeats within
// days as well as against the table. With 10-10 in the table, adding 09-27 and 10-10 gives 09-27,
// 10-10.
void AddMissing(std::vector<DateTime>& table, const std::vector<DateTime>& days) {
  std::set<int64_t> held;
  for (const auto& day : table) held.insert(DayKey(day));
  for (const auto& day : days)
    if (held.insert(DayKey(day)).second) table.push_back(day);
  std::stable_sort(table.begin(), table.end(),
                   [](const DateTime& a, const DateTime& b) { return a.UtcTicks() < b.UtcTicks(); });
}

NetHolidayConfigurationWrapper::SyncResult Failed(const std::exception_ptr& error) {
  SyncNetHolidayConfigError outcome = Model::IdcheckFailure::Outcome<SyncNetHolidayConfigError>(error, kTexts);
  Platform::Log::Error(std::string(kLogTag) + "SyncNetHolidayConfig Fail, code:" + std::to_string(outcome.StatusCode) +
                       ", msg:" + outcome.RawMessage.value_or(""));
  return Result::Err(std::move(outcome));
}

// Not modified: the cached file is the current one.
bool IsUnchanged(const std::exception_ptr& error) {
  // The client reports every status but 200 as an exception, so a 304 arrives here as an error and
  // has to be picked out before Failed would log it and return it as one.
  try {
    std::rethrow_exception(error);
  } catch (const ApiFailure& e) {
    return e.StatusCode() == 304;
  } catch (...) {
  }
  return false;
}

}  // namespace

std::string NetHolidayConfigurationWrapper::NetHolidayConfigCachePath() {
  return Halvern::FileUtil::InternalPersistentPath() + "/AntiAddiction/VacationAndWorkdayConfig.data";
}

std::string NetHolidayConfigurationWrapper::SvrUrl() { return Config::RealNameSettings::ContentHost(); }

Platform::Rx::Observable<NetHolidayConfigurationWrapper::SyncResult>
NetHolidayConfigurationWrapper::GetVacationAndWorkdayConfigAsync(std::shared_ptr<Idcheck::V1::IdcheckClient> client,
                                                                 std::shared_ptr<Platform::Http::HttpClient> http) {
  Platform::MainThread::Require("NetHolidayConfigurationWrapper.GetVacationAndWorkdayConfigAsync");
  // An AsyncSubject holds its last value until completion and replays it to later subscribers. A
  // caller therefore still gets the outcome when it was set before this method returned, as in the
  // catch below.
  Rx::AsyncSubject<SyncResult> outcome;
  auto finish = [outcome](SyncResult result) {
    outcome.OnNext(result);
    outcome.OnCompleted();
  };
  Platform::Task<VacationAndWorkdayConfig> download;
  auto cancel = std::make_shared<Platform::CancellationTokenSource>();
  // Whatever is thrown while hashing the cached file or starting the request becomes an error
  // value in the stream, so callers have one place to look for failures.
  try {
    const std::string digest = Halvern::FileUtil::GetMD5HashFromFile(NetHolidayConfigCachePath());
    download = IdcheckClientExtension::GetVacationAndWorkdayConfigAsync(client.get(), std::move(http), SvrUrl(),
                                                                        digest, cancel->Token());
  } catch (...) {
    finish(Failed(std::current_exception()));
    return outcome.AsObservable();
  }

  // Subscribed here, not by the caller: the download runs on whether or not anyone waits.
  (Rx::FromTask(download) | Rx::ObserveOnMainThread() | Rx::Timeout(kDownloadTimeout) |
   Rx::Select([](const VacationAndWorkdayConfig& file) -> SyncResult {
     Platform::Log::Info(std::string(kLogTag) + "SyncNetHolidayConfig Success");
     // Both conversions finish before the first table is touched. A date that cannot be
     // represented throws here, and tables and cached file stay as they were.
     auto tiaoXiuDays = ConvertToTiaoXiuDays(file);
     auto workDays = ConvertToWorkDays(file);
     UpdateWorkDaysAndTiaoXiuDays(workDays, tiaoXiuDays);
     // Written to the path that the digest is computed from, so the next request describes exactly
     // this saved file.
     UpdateNetHolidayConfigCache(file);
     return Result::Ok({});
   }) |
   Rx::Catch([cancel](std::exception_ptr error) {
     cancel->Cancel();  // a reply after the time limit is dropped
     // Reported as Ok with nothing merged or saved; the cached file is not read here either.
     if (IsUnchanged(error)) return Rx::Return(Result::Ok({}));
     return Rx::Return(Failed(error));
   }))
      .Subscribe([finish](const SyncResult& result) { finish(result); });
  return outcome.AsObservable();
}

std::optional<std::vector<DateTime>> NetHolidayConfigurationWrapper::ConvertToTiaoXiuDays(
    const std::optional<VacationAndWorkdayConfig>& config) {
  // None means no file and is kept apart from an empty list, which means a file without such days.
  if (!config) return std::nullopt;
  const auto& holidays = RealNameConfigManager::Instance().Holidays;
  std::set<int64_t> skipped;
  // One set does two jobs: it starts with the built-in holidays and then also collects the days
  // already listed, so overlapping runs add nothing twice.
  for (const auto& holiday : holidays) skipped.insert(DayKey(holiday));
  std::vector<DateTime> days;
  for (const VacationDay& run : config->VacationDays) {
    const DateTime first = RealNameConfigManager::ChinaDateOfUnix(run.Item1);
    // Item1 is the first day in Unix seconds, Item2 the number of days. From 2026-10-01 with 8
    // this visits 10-01 to 10-08; 10-01 to 10-03 are built in and 10-04 is a Sunday, which leaves
    // 10-05 to 10-08. A count of 0 gives no day.
    for (uint32_t i = 0; i < run.Item2; ++i) {
      const DateTime day = first.AddDays(i);
      if (IsWeekend(day)) continue;
      if (skipped.insert(DayKey(day)).second) days.push_back(day);
    }
  }
  return days;
}

std::optional<std::vector<DateTime>> NetHolidayConfigurationWrapper::ConvertToWorkDays(
    const std::optional<VacationAndWorkdayConfig>& config) {
  if (!config) return std::nullopt;
  std::set<int64_t> seen;
  std::vector<DateTime> days;
  for (int64_t value : config->WorkingDays) {
    const DateTime day = RealNameConfigManager::ChinaDateOfUnix(value);
    // A listed weekday is a working day anyway and is dropped: of Sunday 09-27 and Tuesday 09-29
    // in 2026, just the Sunday is kept.
    if (IsWeekend(day) && seen.insert(DayKey(day)).second) days.push_back(day);
  }
  return days;
}

void NetHolidayConfigurationWrapper::UpdateWorkDaysAndTiaoXiuDays(
    const std::optional<std::vector<DateTime>>& workDays, const std::optional<std::vector<DateTime>>& tiaoXiuDays) {
  // The tables are changed without a lock, so the main thread is what keeps their readers and this
  // merge apart.
  Platform::MainThread::Require("NetHolidayConfigurationWrapper.UpdateWorkDaysAndTiaoXiuDays");
  auto& config = RealNameConfigManager::Instance();
  // A none leaves its table alone, so either list can be merged without the other.
  if (workDays) AddMissing(config.WorkDays, *workDays);
  if (tiaoXiuDays) AddMissing(config.TiaoXiuDays, *tiaoXiuDays);
}

void NetHolidayConfigurationWrapper::UpdateNetHolidayConfigCache(const std::optional<VacationAndWorkdayConfig>& config) {
  Config::RealNameCacheManager::Instance().SaveNetHolidayConfigCache(NetHolidayConfigCachePath(), config);
}

}  // namespace Korvane::RealName::Wrapper
