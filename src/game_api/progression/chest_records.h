// The records of the "Chest" area: opening one chest or all of them and upgrading one or all.
// A chest is named by ChestIDs and ChestStep, the IDs and Step of a ChestItem. The three
// two-text requests have one shape and stay three types, as the backend names them.
#pragma once

#include "records/reward_bundle.h"

namespace Korvane::Services::Emberwake {

struct OpenChestArg {
  Text ChestIDs{};
  Text ChestStep{};
};
JSON_RECORD_DECLARE(OpenChestArg);

struct OpenChestReply {
  std::optional<RewardBundle> Bundle{};
};
JSON_RECORD_DECLARE(OpenChestReply);

struct OpenAllChestArg {
  Text ChestIDs{};
  Text ChestStep{};
};
JSON_RECORD_DECLARE(OpenAllChestArg);

struct OpenAllChestReply {
  int32_t OpenNum = 0;
  std::optional<RewardBundle> Bundle{};
};
JSON_RECORD_DECLARE(OpenAllChestReply);

// The single upgrade sends the count and is answered with a bare boolean.
struct UpgradeChestArg {
  Text ChestIDs{};
  Text ChestStep{};
  int32_t AfterChestNum = 0;
};
JSON_RECORD_DECLARE(UpgradeChestArg);

struct UpgradeAllChestArg {
  Text ChestIDs{};
  Text ChestStep{};
};
JSON_RECORD_DECLARE(UpgradeAllChestArg);

// The batch upgrade is answered with the count.
struct UpgradeAllChestReply {
  int32_t AfterChestNum = 0;
};
JSON_RECORD_DECLARE(UpgradeAllChestReply);

}  // namespace Korvane::Services::Emberwake
