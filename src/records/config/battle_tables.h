// The battle event, saga and challenge tables: battle events and their weight corrections,
// sagas, foretells, theater lines and challenges.
// One row record per table; columns in the backend's order, which is also the written order.
#pragma once

#include "records/game_record.h"

namespace Korvane::Services::Emberwake {

struct BattleEventEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t Weight = 0;
  Text AreaType{};
  Text AreaName{};
  Text Type{};
  Text MustRole{};
  Text ProbRole{};
  Text RoleNum{};
  Text Description{};
};
JSON_RECORD_DECLARE(BattleEventEntry);

struct BattleWeightCorrectionEntry {
  Text Id{};
  Text Type{};
  float C_Correction = 0;
  float B_Correction = 0;
  float A_Correction = 0;
  float S_Correction = 0;
  float SS_Correction = 0;
};
JSON_RECORD_DECLARE(BattleWeightCorrectionEntry);

struct SagaEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Step{};
  int32_t Weight = 0;
  Text AreaType{};
  Text AreaName{};
  Text Attr{};
  int32_t Require = 0;
  Text Description{};
  Text Choice{};
  Text Success{};
  Text WinIngre{};
  Text WinEquip{};
  Text WinRune{};
  Text WinChest{};
  Text Fail{};
};
JSON_RECORD_DECLARE(SagaEntry);

struct ForetellEntry {
  Text Id{};
  Text IDs{};
  Text Icon{};
  Text Name{};
  Text NameI2{};
  Text Step{};
  int32_t Weight = 0;
  Text AreaName{};
  Text Duration{};
  Text EffectDescription{};
  Text EffectDescriptionI2{};
  int32_t Value = 0;
  int32_t MinDiffi = 0;
};
JSON_RECORD_DECLARE(ForetellEntry);

struct TheaterEntry {
  Text Id{};
  Text IDs{};
  Text AreaName{};
  int32_t Difficulty = 0;
  Text Type{};
  Text SpeakingRole{};
  Text Content{};
};
JSON_RECORD_DECLARE(TheaterEntry);

struct ChallengeEntry {
  Text Id{};
  Text IDs{};
  Text Name{};
  Text Type{};
  Text Front{};
  Text Middle{};
  Text Back{};
  int32_t RoleNum = 0;
};
JSON_RECORD_DECLARE(ChallengeEntry);

}  // namespace Korvane::Services::Emberwake
