// The channels of the ShangYou aggregation, by channel number. The ShangYou ad agent names its
// channel's ad slots with the member name as suffix.
#pragma once

#include <cstdint>

#include "platform/json/enum_names.h"

namespace Halvern::Agent {

enum class ChannelInfo : int32_t {
  ShangYou = 2, OPPO = 11, VIVO = 12, HuaWei = 13, uc_dj = 14, xiaomi = 16, _360 = 17, Baidu = 18, MeiZu = 19,
  Lenovo = 20, CoolPad = 21, JinLi = 22, yyb_dj = 23, hezi4399 = 26, Nubia = 29, biligame = 30, HuaWeiTv = 31,
  mumuSimulator = 32, wdj_dj = 33, douyu = 34, huawei_car = 36, huawei_bmw_car = 37, honor = 52,
};
JSON_ENUM(ChannelInfo, ShangYou, OPPO, VIVO, HuaWei, uc_dj, xiaomi, _360, Baidu, MeiZu, Lenovo, CoolPad, JinLi,
          yyb_dj, hezi4399, Nubia, biligame, HuaWeiTv, mumuSimulator, wdj_dj, douyu, huawei_car, huawei_bmw_car,
          honor);

}  // namespace Halvern::Agent
