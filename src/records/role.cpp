#include "records/role.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_RECORD_DEFINE(UpgradeRecord, Ingredients, Gold, RoleHeart);
GAME_RECORD_DEFINE(Talent, TalentIDs, TalentLock);
GAME_RECORD_DEFINE(Role, IDs, Level, Experience, Star, Prefix, EquipList, EquipGuidList, RuneList, RuneGuidList,
                   UpgradeRecord, Talent, ExtraRoleIDs, IsPlayer, IsBoss, Team);
GAME_RECORD_DEFINE(EquipTracking, TrackingEquips, TrackingRunes);
GAME_RECORD_DEFINE(DexItem, IDs, Metadatas, Star);
GAME_RECORD_DEFINE(StringInt32Tuple, Item1, Item2);
GAME_RECORD_DEFINE(StringStringKeyValuePair, Key, Value);

}  // namespace Korvane::Services::Emberwake

JSON_MEMBER_TYPE_DEFINE(KorvaneRecords::List<Platform::Guid>);
JSON_MEMBER_TYPE_DEFINE(KorvaneRecords::List<KorvaneRecords::Role>);
