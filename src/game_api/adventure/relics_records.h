// The records of the "Relics" area: the relic and item shop of a map block, on the explore map
// when IsExploreBlock is true. "Pruchase" is the wire's spelling.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct GenerateRelicsArg {
  int32_t BlockIdx = 0;
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(GenerateRelicsArg);

struct GenerateRelicsReply {
  List<std::string> GeneratedRelics{};
};
JSON_RECORD_DECLARE(GenerateRelicsReply);

// The request of PruchaseRelicAsync; its reply is PruchaseRelicReply.
struct PruchaseRelicsArg {
  Text RelicDataIDs{};
  int32_t BlockIdx = 0;
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(PruchaseRelicsArg);

struct PruchaseRelicReply {
  int32_t Price = 0;
};
JSON_RECORD_DECLARE(PruchaseRelicReply);

struct PruchaseItemArg {
  Text ItemIDs{};
  int32_t BlockIdx = 0;
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(PruchaseItemArg);

struct PruchaseItemReply {
  int32_t Price = 0;
};
JSON_RECORD_DECLARE(PruchaseItemReply);

}  // namespace Korvane::Services::Emberwake
