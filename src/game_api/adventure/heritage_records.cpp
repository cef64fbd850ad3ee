#include "game_api/adventure/heritage_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(PruchaseHeritageArg, SelectedEquipIDs, BlockIdx, IsExploreBlock);
GAME_RECORD_DEFINE(PruchaseHeritageReply, Price, HeritagePoints);

}  // namespace Korvane::Services::Emberwake
