// The adjusted days of the China-mainland calendar: weekdays that become days off (rest days,
// RealNameConfigManager::TiaoXiuDays) and weekend days that become working days (work days,
// WorkDays). They come from the holiday file of the content host, cached in the app's files; at
// each login check of a minor the China rules merge the cached file into the tables, then
// download the current one, which is merged and cached in its turn.
//
//   auto cached = RealNameCacheManager::Instance().LoadNetHolidayConfigCache(
//       NetHolidayConfigurationWrapper::NetHolidayConfigCachePath());
//   NetHolidayConfigurationWrapper::UpdateWorkDaysAndTiaoXiuDays(
//       NetHolidayConfigurationWrapper::ConvertToWorkDays(cached),
//       NetHolidayConfigurationWrapper::ConvertToTiaoXiuDays(cached));
//   NetHolidayConfigurationWrapper::GetVacationAndWorkdayConfigAsync(client, http)
//       .Subscribe([](const auto& result) { ... });
//
// The download starts at the call and runs to its own 10 s limit whoever still listens: a
// file that arrives after the caller stopped waiting is still merged and cached. The stream
// gives one value, on the main thread, and completes:
//   Ok     a file arrived and was merged and cached, or the host said it is unchanged (304)
//   Error  31 "NetWork TimeOut" after 10 s; the identity-check failure mapping of the host's
//          failure (code 35 for a file that is not the file's JSON); 502 for anything else
// On every error the tables and the cached file stay as they were: a broken file never
// replaces the last good calendar. The tables only grow; nothing is ever removed from them.
//
// Threads: call on the main thread; the merge and the cache write run there.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/http/http_client.h"
#include "platform/rx/observable.h"
#include "real_name/idcheck/idcheck_client.h"
#include "real_name/vacation_and_workday_config.h"
#include "service_core/errors/result.h"

namespace Korvane::RealName::Wrapper {

class NetHolidayConfigurationWrapper {
 public:
  using SyncResult = std::shared_ptr<Services::Core::IResult<SyncNetHolidayConfigResult, SyncNetHolidayConfigError>>;

  static constexpr std::chrono::seconds kDownloadTimeout{10};

  // <internal files>/AntiAddiction/VacationAndWorkdayConfig.data
  static std::string NetHolidayConfigCachePath();
  // The content host's base URL (RealNameSettings::ContentHost).
  static std::string SvrUrl();

  // Downloads (If-None-Match: the MD5 of the cached file, when there is one), merges and
  // caches; see above.
  static Platform::Rx::Observable<SyncResult> GetVacationAndWorkdayConfigAsync(
      std::shared_ptr<Idcheck::V1::IdcheckClient> client, std::shared_ptr<Platform::Http::HttpClient> http);

  // The weekdays (at UTC+8) of the file's runs of days off that are not built-in public
  // holidays, each once, in the file's order; none for no file.
  static std::optional<std::vector<Platform::DateTime>> ConvertToTiaoXiuDays(
      const std::optional<VacationAndWorkdayConfig>& config);
  // The Saturdays and Sundays (at UTC+8) among the file's work days, each once, in the file's
  // order; none for no file.
  static std::optional<std::vector<Platform::DateTime>> ConvertToWorkDays(
      const std::optional<VacationAndWorkdayConfig>& config);
  // Adds the days the tables do not hold yet, then sorts each table by date.
  static void UpdateWorkDaysAndTiaoXiuDays(const std::optional<std::vector<Platform::DateTime>>& workDays,
                                           const std::optional<std::vector<Platform::DateTime>>& tiaoXiuDays);
  // Replaces the cached file with config.
  static void UpdateNetHolidayConfigCache(const std::optional<VacationAndWorkdayConfig>& config);
};

}  // namespace Korvane::RealName::Wrapper
