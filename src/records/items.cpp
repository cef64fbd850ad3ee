#include "records/items.h"

#include "platform/json/record.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(Ingredient, IDs, Num);
GAME_RECORD_DEFINE(Equip, IDs, Star, Enhance, Heritage, Num);
GAME_RECORD_DEFINE(Rune, IDs, Star, Num);
GAME_RECORD_DEFINE(ChestItem, IDs, Step, Num);
GAME_RECORD_DEFINE(SpecialItem, IDs, Num);
GAME_RECORD_DEFINE(LimeDataItem, IDs, Name, Step, Weight, AreaType, Block, Background, Type, Description, RewardIDs,
                   RewardNum);
GAME_RECORD_DEFINE(ItemPayload, Id, Count, ProductId, PropId);
GAME_RECORD_DEFINE(Bonus);

}  // namespace Korvane::Services::Emberwake
