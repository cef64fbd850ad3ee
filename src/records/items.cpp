#include "records/items.h"

#include "records/record_codec.h"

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

JSON_MEMBER_TYPE_DEFINE(int32_t);
JSON_MEMBER_TYPE_DEFINE(bool);
JSON_MEMBER_TYPE_DEFINE(float);
JSON_MEMBER_TYPE_DEFINE(KorvaneRecords::Text);
JSON_MEMBER_TYPE_DEFINE(KorvaneRecords::List<std::string>);
JSON_MEMBER_TYPE_DEFINE(KorvaneRecords::List<int32_t>);
JSON_MEMBER_TYPE_DEFINE(KorvaneRecords::List<bool>);
JSON_MEMBER_TYPE_DEFINE(KorvaneRecords::Map<int32_t>);
JSON_MEMBER_TYPE_DEFINE(KorvaneRecords::List<KorvaneRecords::Ingredient>);
JSON_MEMBER_TYPE_DEFINE(KorvaneRecords::List<KorvaneRecords::Equip>);
JSON_MEMBER_TYPE_DEFINE(KorvaneRecords::List<KorvaneRecords::Rune>);
JSON_MEMBER_TYPE_DEFINE(KorvaneRecords::List<KorvaneRecords::ChestItem>);
JSON_MEMBER_TYPE_DEFINE(KorvaneRecords::List<KorvaneRecords::SpecialItem>);
