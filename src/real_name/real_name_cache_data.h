// The records of the real-name module's encrypted per-user caches (RealNameCacheManager): one
// file per kind, holding a map from user id to that user's entry. Their JSON is the stored
// format: member names as declared, absent members written as null, numbers as numbers and
// DataFrom by name.
//
// Readers ignore an entry whose Version, read as a decimal integer, is above kCacheVersion
// (IsIncompatibleVersion); nothing removes it, and the next save of that user replaces it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/ordered_map.h"
#include "platform/json/record.h"
#include "real_name/real_name_info.h"

namespace Korvane::RealName::Config {

// The version every entry is written with.
inline constexpr std::string_view kCacheVersion = "5";
// True for a version above kCacheVersion, and for one that is not a decimal integer (written
// by no version of this code).
bool IsIncompatibleVersion(const std::optional<std::string>& version);

// The identity last established for a user. Holds a name, a birthday and (Vietnam) an
// identity number: never logged.
struct RealNameCacheDataItem {
  // Vietnam entries only.
  std::optional<std::string> IdCardNumber{};
  std::optional<std::string> Version{};
  // The writer: "KorvaneServer" or "Vietnam".
  std::optional<std::string> Tag{};
  Model::DataFrom DataFrom = Model::DataFrom::Local;
  // Unix seconds; 0 when unknown.
  int64_t BirthDay = 0;
  std::optional<std::string> Name{};
  // The map key.
  std::optional<std::string> Uid{};
  // When the entry was written, Unix seconds of the server clock.
  int64_t LastUpdateTime = 0;
  // Vietnam entries only.
  std::optional<std::string> Extra{};
};
JSON_RECORD(RealNameCacheDataItem, IdCardNumber, Version, Tag, (DataFrom, ByName), BirthDay, Name, Uid,
            LastUpdateTime, Extra);

struct RealNameCacheDataDict {
  Platform::OrderedMap<std::string, std::optional<RealNameCacheDataItem>> Datas{};
};
JSON_RECORD(RealNameCacheDataDict, Datas);

// One play session (Vietnam).
struct AntiAddictionPlaytimeRecord {
  // Seconds of the session already reported.
  int64_t HasReportedTimes = 0;
  int64_t StartUnix = 0;
  int64_t EndUnix = 0;
  int64_t Playtime = 0;
};
JSON_RECORD(AntiAddictionPlaytimeRecord, HasReportedTimes, StartUnix, EndUnix, Playtime);

struct AntiAddictionPurchaseRecord {
  int64_t PurchaseTime = 0;
  double PurchaseAmount = 0;
  std::optional<std::string> Extra{};
};
JSON_RECORD(AntiAddictionPurchaseRecord, PurchaseTime, PurchaseAmount, Extra);

// A user's play time and spending.
struct AntiAddictionCacheDataItem {
  std::optional<std::string> Version{};
  // The writer: "ChinaMainLand" or "Vietnam".
  std::optional<std::string> Tag{};
  // The map key.
  std::optional<std::string> Uid{};
  // China mainland: spent in the month of PurchaseMonthUnix.
  double MonthPurchaseAmount = 0;
  int64_t PurchaseMonthUnix = 0;
  // Vietnam.
  std::vector<AntiAddictionPlaytimeRecord> PlaytimeRecords{};
  // Written empty.
  std::vector<AntiAddictionPurchaseRecord> PurchaseRecords{};
};
JSON_RECORD(AntiAddictionCacheDataItem, Version, Tag, Uid, MonthPurchaseAmount, PurchaseMonthUnix, PlaytimeRecords,
            PurchaseRecords);

struct AntiAddictionCacheDataDict {
  Platform::OrderedMap<std::string, std::optional<AntiAddictionCacheDataItem>> Datas{};
};
JSON_RECORD(AntiAddictionCacheDataDict, Datas);

}  // namespace Korvane::RealName::Config
