// Roles (characters) with their upgrade record and talents, the tracked equipment, dex entries
// and the two pair records.
#pragma once

#include "records/items.h"

namespace Korvane::Services::Emberwake {

struct UpgradeRecord {
  List<int32_t> Ingredients{};
  int32_t Gold = 0;
  int32_t RoleHeart = 0;
};
JSON_RECORD_DECLARE(UpgradeRecord);

// Talent identifiers and their lock flags, by key.
struct Talent {
  Map<List<std::string>> TalentIDs{};
  Map<List<bool>> TalentLock{};
};
JSON_RECORD_DECLARE(Talent);

// The equipment and runes a role carries come as records and as identifiers.
struct Role {
  Text IDs{};
  int32_t Level = 0;
  int32_t Experience = 0;
  int32_t Star = 0;
  Text Prefix{};
  List<Emberwake::Equip> EquipList{};
  List<Platform::Guid> EquipGuidList{};
  List<Emberwake::Rune> RuneList{};
  List<Platform::Guid> RuneGuidList{};
  std::optional<Emberwake::UpgradeRecord> UpgradeRecord{};
  std::optional<Emberwake::Talent> Talent{};
  List<std::string> ExtraRoleIDs{};
  bool IsPlayer = false;
  bool IsBoss = false;
  int32_t Team = 0;
};
JSON_RECORD_DECLARE(Role);

struct EquipTracking {
  List<std::string> TrackingEquips{};
  List<std::string> TrackingRunes{};
};
JSON_RECORD_DECLARE(EquipTracking);

struct DexItem {
  Text IDs{};
  int32_t Metadatas = 0;
  int32_t Star = 0;
};
JSON_RECORD_DECLARE(DexItem);

struct StringInt32Tuple {
  Text Item1{};
  int32_t Item2 = 0;
};
JSON_RECORD_DECLARE(StringInt32Tuple);

struct StringStringKeyValuePair {
  Text Key{};
  Text Value{};
};
JSON_RECORD_DECLARE(StringStringKeyValuePair);

}  // namespace Korvane::Services::Emberwake
