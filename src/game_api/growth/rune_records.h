// Requests and replies of the "Rune" area. Rune ids are the text ids the save's Rune records
// carry in IDs.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct RuneUpgradeArg {
  Text RuneIDs{};
};
JSON_RECORD_DECLARE(RuneUpgradeArg);

struct RuneUpgradeReply {
  int32_t Star = 0;
};
JSON_RECORD_DECLARE(RuneUpgradeReply);

struct RuneUpgradeAllReply {
  int32_t GoldCost = 0;
};
JSON_RECORD_DECLARE(RuneUpgradeAllReply);

struct ExchangeRuneArg {
  Text RuneIDs{};
};
JSON_RECORD_DECLARE(ExchangeRuneArg);

// The bag crystal the exchange asks for, and how many.
struct ExchangeRuneReply {
  Text RequireBagCrystalIDs{};
  int32_t RequireNum = 0;
};
JSON_RECORD_DECLARE(ExchangeRuneReply);

}  // namespace Korvane::Services::Emberwake
