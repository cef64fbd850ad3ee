// Test support for the adventure-run clients: filled JSON of the shared records their replies
// carry (every value member present, since value members are always written back).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_api/testing/record_checks.h"

namespace Korvane::Services::Emberwake::Testing {

inline const std::string kKeyValue = R"({"key":"k1","value":"v1"})";
// Joined at run time, so kRewardBundle has to be initialised first. The final "}" closes the outer
// object, not the bundle, which brings its own braces.
inline const std::string kDungeonEvent =
    R"({"type":3,"blessChoice":["b1","b2"],"relicChoice":["rl1"],"rewardBundle":)" + kRewardBundle + "}";
// The numbers all differ, so two members swapped in a codec would show up as changed text.
inline const std::string kDungeonActionRecord =
    R"({"dungeonIndex":2,"isNewHighScore":true,"level":4,"stamina":5,"astralStone":6,"blessCount":7,)"
    R"("extraSkillCount":8,"finishedFight":9,"finishedRareFight":10,"finishedBossFight":11,"finishedChest":12,)"
    R"("finishedRareChest":13,"isCompleted":true,"scoreMultiplier":14,"gold":15})";
inline const std::string kDungeonWeeklyReward =
    R"({"dungeonWeeklyRewardLevel":1,"dungeonWeeklyScoreTotal":2,"dungeonWeeklyRewardTaken":3,)"
    R"("dungeonWeeklyHighScore":4,"dungeonWeeklyGoldReward":5})";
// The two maps differ in shape: dungeonBless is an array of objects, dungeonRelic a single object.
inline const std::string kExploreMap =
    R"({"areaName":"Ashfall","difficulty":2,"isPortalMap":true,"blockBoard":[0,1],"maxDungeonIndex":4,)"
    R"("dungeonIndex":3,"stamina":9,"staminaSupplyTimes":1,"astralStone":6,"dungeonDifficulty":2,"mists":[5],)"
    R"("dungeonBless":[{"b1":1}],"dungeonRelic":{"rl1":2},"dungeonHighScore":880})";
// The key "iDs" is deliberate spelling to keep: as with BlockIdx and "blockIdx", only the first
// letter is lowered.
inline const std::string kEventItem =
    R"({"iDs":"ev1","type":"Saga","showInBag":true,"equipStar":2,"equipHeritage":true,"blockSize":1,"num":3,)"
    R"("dice":4,"rerollTime":5,"isBossFight":true,"rewardBundle":)" + kRewardBundle + "}";
// The arrays hold two entries apiece, and refreshed covers both bool values.
inline const std::string kForetellInfo =
    R"({"options":["o1","o2"],"refreshed":[false,true],"maxPick":2,"durations":[30,60]})";
// An attrPercent of 0.5 is exact in binary floating point, so it can be written back as the same
// text.
inline const std::string kMapSkipInfo =
    R"({"blocks":[{"block":{"iDs":"blk1","teamIdx":1,"isFightingBlock":true,"attrPercent":0.5,"animationIndex":2},)"
    R"("difficulty":3,"isNew":true,"isResolved":true}]})";
// Like the event fixtures, this one ends in the shared bundle followed by the outer closing brace.
inline const std::string kChallengerTeam =
    R"({"areaName":"Ridge","step":"s2","difficulty":3,"blockSize":1,"dice":6,"rerollTime":2,"challengeTime":4,)"
    R"("rewardBundle":)" + kRewardBundle + "}";

}  // namespace Korvane::Services::Emberwake::Testing
