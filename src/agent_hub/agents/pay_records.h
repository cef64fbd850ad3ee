// Records that pass between the payment feature and the pay agents, besides ParamPay.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/enum_names.h"
#include "platform/json/record.h"

namespace Halvern::Agent {

// The pay type of a SKU on the pay service.
enum class SkuPayType : int32_t {
  PingXX = 1, HuluXia = 2, Steam = 3, _4399 = 4, ShangYou = 5, GooglePlay = 6, AppleIAP = 7, BiliBili = 8,
  _233 = 9, XiaoMi = 10, MoMoYu = 11, HeZi4399 = 12, UC = 13, _7723 = 14, ByteDance = 15, KuaiShou = 16,
  BaiDu = 17, PayerMax = 18, Vv = 19, MuMu = 20, HuaWei = 21, Oppo = 22, Vivo = 23, XiaoMiGlobal = 24,
};
JSON_ENUM(SkuPayType, PingXX, HuluXia, Steam, _4399, ShangYou, GooglePlay, AppleIAP, BiliBili, _233, XiaoMi,
          MoMoYu, HeZi4399, UC, _7723, ByteDance, KuaiShou, BaiDu, PayerMax, Vv, MuMu, HuaWei, Oppo, Vivo,
          XiaoMiGlobal);

// The argument of the pre-pay step.
struct PrePayExtraInfo {
  std::string ProductId{};  // store product id
  std::string SkuId{};      // the pay service's SKU, a GUID in its canonical text form
};

// Read by the aggregation agent from the server's agent extra.
struct PayAgentExtra {
  std::vector<SkuPayType> supportedPayTypes{};
};
JSON_RECORD(PayAgentExtra, supportedPayTypes);

}  // namespace Halvern::Agent
