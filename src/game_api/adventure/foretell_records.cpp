#include "game_api/adventure/foretell_records.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(InitForetellArg, BlockIdx, IsExploreBlock);
GAME_RECORD_DEFINE(InitForetellReply, ForetellInfo);
GAME_RECORD_DEFINE(RefreshForetellOptionArg, BlockIdx, OptionIdx, IsExploreBlock);
GAME_RECORD_DEFINE(RefreshForetellOptionReply, ForetellInfo);
GAME_RECORD_DEFINE(ChooseForetellArg, BlockIdx, SelectedIndices, IsExploreBlock);
GAME_RECORD_DEFINE(ChooseForetellReply, SelectedIDs);

}  // namespace Korvane::Services::Emberwake
