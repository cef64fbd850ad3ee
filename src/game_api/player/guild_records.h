// The records of the game backend's "Guild" area: the guild-hall customisations to apply or
// purchase, named by one text of ids (the "GuildCustomize" table's IDs).
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct ApplyGuildCustomizeArg {
  Text IDs{};
};
JSON_RECORD_DECLARE(ApplyGuildCustomizeArg);

struct PurchaseGuildCustomizeArg {
  Text IDs{};
};
JSON_RECORD_DECLARE(PurchaseGuildCustomizeArg);

}  // namespace Korvane::Services::Emberwake
