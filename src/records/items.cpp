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

KORVANE_MAKE_MEMBER_TYPE(int32_t);
KORVANE_MAKE_MEMBER_TYPE(bool);
KORVANE_MAKE_MEMBER_TYPE(float);
KORVANE_MAKE_MEMBER_TYPE(KorvaneRecords::Text);
KORVANE_MAKE_MEMBER_TYPE(KorvaneRecords::List<std::string>);
KORVANE_MAKE_MEMBER_TYPE(KorvaneRecords::List<int32_t>);
KORVANE_MAKE_MEMBER_TYPE(KorvaneRecords::List<bool>);
KORVANE_MAKE_MEMBER_TYPE(KorvaneRecords::Map<int32_t>);
KORVANE_MAKE_MEMBER_TYPE(KorvaneRecords::List<KorvaneRecords::Ingredient>);
KORVANE_MAKE_MEMBER_TYPE(KorvaneRecords::List<KorvaneRecords::Equip>);
KORVANE_MAKE_MEMBER_TYPE(KorvaneRecords::List<KorvaneRecords::Rune>);
KORVANE_MAKE_MEMBER_TYPE(KorvaneRecords::List<KorvaneRecords::ChestItem>);
KORVANE_MAKE_MEMBER_TYPE(KorvaneRecords::List<KorvaneRecords::SpecialItem>);
