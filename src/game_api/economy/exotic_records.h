// Records of the "Exotic" area: the exotic merchant's offer and purchase, and the portal gate
// (generate, start, lower its difficulty, take its difficulty reward).
#pragma once

#include "records/explore_map.h"
#include "records/explore_team.h"
#include "records/summon_and_shop.h"

namespace Korvane::Services::Emberwake {

struct FreshProductArg {
  Text ExoticMapName{};
};
JSON_RECORD_DECLARE(FreshProductArg);

struct FreshProductReply {
  // Keys as the server sends them.
  Map<List<ExoticProduct>> ExoticProducts{};
};
JSON_RECORD_DECLARE(FreshProductReply);

// The identifier members are single texts, not lists.
struct ExoticPurchaseArg {
  Text ExoticUniqueIDs{};
  Text ProductIDs{};
  bool ProductHeritage = false;
  int32_t CurrentExoticNum = 0;
};
JSON_RECORD_DECLARE(ExoticPurchaseArg);

struct ExoticPurchaseReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  Text ExoticTokenIDs{};
  int32_t TotalPrice = 0;
};
JSON_RECORD_DECLARE(ExoticPurchaseReply);

struct StartExoticGateArg {
  int32_t CurrentTeam = 0;
  int32_t PortalOptionIndex = 0;
};
JSON_RECORD_DECLARE(StartExoticGateArg);

struct StartExoticGateReply {
  std::optional<Emberwake::ExploreMap> ExploreMap{};
};
JSON_RECORD_DECLARE(StartExoticGateReply);

struct GenerateExoticGateReply {
  std::optional<Emberwake::PortalEvent> PortalEvent{};
};
JSON_RECORD_DECLARE(GenerateExoticGateReply);

struct DowngradePortalDifficultyArg {
  int32_t CurrentTeam = 0;
};
JSON_RECORD_DECLARE(DowngradePortalDifficultyArg);

struct DowngradePortalDifficultyReply {
  std::optional<Emberwake::PortalEvent> PortalEvent{};
};
JSON_RECORD_DECLARE(DowngradePortalDifficultyReply);

struct TakePortalDifficultyRewardReply {
  std::optional<Emberwake::RewardBundle> RewardBundle{};
  int32_t RewardTakenDiffi = 0;
};
JSON_RECORD_DECLARE(TakePortalDifficultyRewardReply);

}  // namespace Korvane::Services::Emberwake
