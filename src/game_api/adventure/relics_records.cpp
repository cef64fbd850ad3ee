/*
 * Makes the JSON codecs of the shop's requests and replies. Requests are written in the order
 * listed here, which the tests compare as exact text.
 */
#include "game_api/adventure/relics_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(GenerateRelicsArg, BlockIdx, IsExploreBlock);
GAME_RECORD_DEFINE(GenerateRelicsReply, GeneratedRelics);
GAME_RECORD_DEFINE(PruchaseRelicsArg, RelicDataIDs, BlockIdx, IsExploreBlock);
GAME_RECORD_DEFINE(PruchaseRelicReply, Price);
GAME_RECORD_DEFINE(PruchaseItemArg, ItemIDs, BlockIdx, IsExploreBlock);
GAME_RECORD_DEFINE(PruchaseItemReply, Price);

}  // namespace Korvane::Services::Emberwake
