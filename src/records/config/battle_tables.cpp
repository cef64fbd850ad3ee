/*
 * Ties the columns of the battle, saga, foretell, theater and challenge rows to their JSON form,
 * in the order they are written.
 */
#include "records/config/battle_tables.h"

#include "records/record_codec.h"

namespace Korvane::Services::Emberwake {

GAME_CONFIG_RECORD_DEFINE(BattleEventEntry, Id, IDs, Name, Step, Weight, AreaType, AreaName, Type, MustRole, ProbRole,
                          RoleNum, Description);
GAME_CONFIG_RECORD_DEFINE(BattleWeightCorrectionEntry, Id, Type, C_Correction, B_Correction, A_Correction,
                          S_Correction, SS_Correction);
// An empty row shows the rule for absent cells: it is written as Weight 0 and Require 0, without
// the text columns.
GAME_CONFIG_RECORD_DEFINE(SagaEntry, Id, IDs, Name, Step, Weight, AreaType, AreaName, Attr, Require, Description,
                          Choice, Success, WinIngre, WinEquip, WinRune, WinChest, Fail);
GAME_CONFIG_RECORD_DEFINE(ForetellEntry, Id, IDs, Icon, Name, NameI2, Step, Weight, AreaName, Duration,
                          EffectDescription, EffectDescriptionI2, Value, MinDiffi);
GAME_CONFIG_RECORD_DEFINE(TheaterEntry, Id, IDs, AreaName, Difficulty, Type, SpeakingRole, Content);
// RoleNum is a number here but text in BattleEventEntry.
GAME_CONFIG_RECORD_DEFINE(ChallengeEntry, Id, IDs, Name, Type, Front, Middle, Back, RoleNum);

}  // namespace Korvane::Services::Emberwake
