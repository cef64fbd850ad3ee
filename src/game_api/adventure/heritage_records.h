// The records of the "Heritage" area: the heritage purchase at a map block, on the explore map
// when IsExploreBlock is true. "Pruchase" is the wire's spelling.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct PruchaseHeritageArg {
  Text SelectedEquipIDs{};
  int32_t BlockIdx = 0;
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(PruchaseHeritageArg);

struct PruchaseHeritageReply {
  int32_t Price = 0;
  int32_t HeritagePoints = 0;
};
JSON_RECORD_DECLARE(PruchaseHeritageReply);

}  // namespace Korvane::Services::Emberwake
