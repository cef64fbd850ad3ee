// The identity the real-name module holds for the signed-in player, and where it came from.
// The real-name client keeps the current one; the anti-addiction rules read its birth date and
// user id. It carries a name and an identity number: it is never logged.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/enum_names.h"

namespace Korvane::RealName::Model {

// Written and read as the member name wherever it is stored.
enum class DataFrom : int32_t { Local = 0, Channel = 1, KorvaneServer = 2 };
JSON_ENUM(DataFrom, Local, Channel, KorvaneServer);

class RealNameInfo {
 public:
  // The signed-in account's id as decimal text.
  std::string Uid{};
  std::string Name{};
  // As the China-mainland service spells it; empty on the Vietnam and cache paths.
  std::string Gender{};
  // China: the number the player submitted; Vietnam: the service's or the submitted one.
  std::string IdCardNumber{};
  // Unix seconds; 0 when unknown.
  int64_t BirthDateUnixTime = 0;
  Model::DataFrom DataFrom = Model::DataFrom::Local;
  // Free text kept with Vietnam cache entries.
  std::string Extra{};
};

// A skipped or failed lookup leaves only the user id: no name and birth time 0. Only such an
// identity has no birth date; a named one born at 0 (1 January 1970, 00:00 UTC) is dated.
inline bool IsPlaceholder(std::string_view name, int64_t birthUnixSeconds) {
  return name.empty() && birthUnixSeconds == 0;
}
inline bool IsPlaceholder(const RealNameInfo& info) { return IsPlaceholder(info.Name, info.BirthDateUnixTime); }

}  // namespace Korvane::RealName::Model
