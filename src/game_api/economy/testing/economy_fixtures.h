// Test support for the shop and economy clients: filled JSON of the shared records their
// replies carry, and what an operation makes of a scripted reply body.
//
//   CheckReadings({
//       {Row(&StoreClient::ClaimAllGrowthFundAsync, "Store", "ClaimAllGrowthFund", "{}"),
//        Reads(R"({"dexLevel":0,"dexExtraRewardUnlocked":false})")},
//       {Row(&StoreClient::ClaimAllGrowthFundAsync, "Store", "ClaimAllGrowthFund", R"({"dexLevel":null})"),
//        Undecodable("ClaimAllGrowthFundReply")},
//   });
//
// Value members are always written back, so every fixture carries them all.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game_api/testing/operation_table.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/error_response.h"

namespace Korvane::Services::Emberwake::Testing {

inline const std::string kBundle =
    R"({"ingreList":[{"iDs":"ingre_1","num":2}],"equipList":[{"iDs":"eq_1","star":3,"enhance":4,"heritage":true,"num":1}],)"
    R"("roleList":[{"iDs":"role_1","level":5,"experience":6,"star":2,"isPlayer":false,"isBoss":true,"team":1}],)"
    R"("gemList":[30,40],"extraEnergyList":[5]})";

inline const std::string kSummonResults =
    R"([{"roleIDs":"role_7","isNew":true,"initialStepInt":2},{"roleIDs":"role_8","isNew":false,"initialStepInt":-1}])";

inline const std::string kTimeLimitGifts =
    R"([{"iDs":"gift_1","endTime":"2026-12-28T00:00:00+08:00","purchased":1}])";

inline const std::string kPoolInfomation =
    R"({"summonPoint":40,"upRoles":["role_1","role_2"],)"
    R"("summonRecord":[{"summonType":2,"roleIDs":"role_1","timeStamp":"2026-12-01 10:00:00"}]})";

inline const std::string kPortalEvent =
    R"({"portalBattleOptions":[{"difficultyOffset":-1,"difficulty":7,"rewardMultiplier":3,)"
    R"("battleTeam":{"areaName":"Dunes","difficulty":7,"blockSize":9,"dice":2,"rerollTime":1,"challengeTime":4}}],)"
    R"("baseDifficulty":8,"selectedOptionIndex":1,"refreshCount":2,"refreshDate":"2026-12-27",)"
    R"("difficultyRecord":9,"rewardTakenDiffi":6})";

// A portal map with one block that holds shops and a gamble result.
inline const std::string kExploreMap =
    R"({"areaName":"Dunes","areaType":"portal","difficulty":7,"isPortalMap":true,)"
    R"("blockList":[{"iDs":"block_1","teamIdx":1,"isFightingBlock":false,"attrPercent":0.5,"animationIndex":2,)"
    R"("gamble":[{"dataIDs":"d1","itemIDs":"i1","num":3,"equipHeritage":true}],"shop":[{"iDs":"m1","purchased":true}]}],)"
    R"("blockBoard":[1,0,1],"maxDungeonIndex":3,"dungeonIndex":2,"stamina":11,"staminaSupplyTimes":1,)"
    R"("astralStone":4,"dungeonDifficulty":2,"dungeonHighScore":120})";

// The record the operation gave, written back as JSON (compared as a value), or the first line of its
// failure's message.
struct Outcome {
  std::string text;
  bool operator==(const Outcome& other) const {
    const bool json = !text.empty() && (text[0] == '{' || text[0] == '[');
    if (!json) return text == other.text;
    return nlohmann::json::parse(text, nullptr, false) == nlohmann::json::parse(other.text, nullptr, false);
  }
  friend std::ostream& operator<<(std::ostream& out, const Outcome& o) { return out << o.text; }
};

inline Outcome Reads(std::string json) { return {std::move(json)}; }
inline Outcome Fails(std::string message) { return {std::move(message)}; }
inline Outcome Undecodable(const std::string& record) {
  return Fails("Could not deserialize the response body stream as Korvane.Services.Emberwake." + record + ".");
}

// Scripts the row's reply for its route and runs the operation with the row's request.
inline Outcome ReplyOutcome(OperationTable& table, const OperationRow& row) {
  table.backend.Reply("POST", "/" + row.area + "/" + row.operation, {.body = row.reply});
  try {
    return Reads(row.run(table, row.request));
  } catch (const Core::Errors::ApiException<Core::Errors::ErrorResponse>& e) {
    const std::string message = e.what();
    return Fails(message.substr(0, message.find("\n\n")));
  }
}

struct Reading {
  OperationRow row;
  Outcome expected;
};

// Each row's operation on one table, its outcome compared with the expected one.
inline void CheckReadings(const std::vector<Reading>& readings) {
  OperationTable table;
  for (const Reading& reading : readings) {
    SCOPED_TRACE(reading.row.operation + " <- " + reading.row.reply);
    EXPECT_EQ(ReplyOutcome(table, reading.row), reading.expected);
  }
}

}  // namespace Korvane::Services::Emberwake::Testing
