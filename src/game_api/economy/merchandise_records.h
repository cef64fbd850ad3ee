// Records of the "Merchandise" area: the shops of map blocks. Init and refresh name a block by
// BlockIdx, the two purchases by FunctionBlockIdx; IsExploreBlock tells an explore map's block.
#pragma once

#include "records/explore_map.h"

namespace Korvane::Services::Emberwake {

struct InitMerchandiseArg {
  int32_t BlockIdx = 0;
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(InitMerchandiseArg);

struct InitMerchandiseReply {
  List<Emberwake::Merchandise> MerchandiseList{};
};
JSON_RECORD_DECLARE(InitMerchandiseReply);

struct FreshMerchandiseArg {
  int32_t BlockIdx = 0;
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(FreshMerchandiseArg);

struct FreshMerchandiseReply {
  List<Emberwake::Merchandise> MerchandiseList{};
};
JSON_RECORD_DECLARE(FreshMerchandiseReply);

struct PurchaseMerchandiseArg {
  // The IDs text of the Merchandise bought.
  Text MerchandiseIDs{};
  int32_t FunctionBlockIdx = 0;
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(PurchaseMerchandiseArg);

struct PurchaseMerchandiseReply {
  std::optional<RewardBundle> Bundle{};
  int32_t PriceNum = 0;
};
JSON_RECORD_DECLARE(PurchaseMerchandiseReply);

struct GambleShopPurchaseArg {
  int32_t FunctionBlockIdx = 0;
  bool IsExploreBlock = false;
};
JSON_RECORD_DECLARE(GambleShopPurchaseArg);

struct GambleShopPurchaseReply {
  std::optional<RewardBundle> Bundle{};
  List<GambleResult> GambleResultList{};
  int32_t PriceNum = 0;
};
JSON_RECORD_DECLARE(GambleShopPurchaseReply);

}  // namespace Korvane::Services::Emberwake
