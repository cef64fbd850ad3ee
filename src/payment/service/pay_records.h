// The pay service's records and numbers: the products for sale (SKU), the player's orders
// (Order), the requests and replies of PayClient's operations, and the pay service's error
// numbers.
//
//   PurchaseRequest{.Sku_id = sku.Id, .Qty = 1, .Extra = prePay.Extra}
//   // {"sku_id":"6f1c2a3b-...","qty":1,"extra":"..."}
//
// JSON (PAY_RECORD): names are the member names with the first letter lower-cased ("sku_id");
// 64-bit integers are written as decimal texts and read from texts or numbers; GUIDs as
// 8-4-4-4-12 texts; dates as ISO 8601 with their offset; enumerations as numbers. Members the
// JSON does not carry keep their start values and unknown ones (a "$type" as well) are skipped.
// Three member rules:
//   required   absent or null fails the document; always written
//   not null   may be absent (start value), a JSON null fails; always written
//   optional   may be absent or null; left out when absent
// Each member below says which it is.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/date_time.h"
#include "platform/base/guid.h"
#include "platform/json/enum_names.h"
#include "platform/json/guid_json.h"
#include "platform/json/record.h"
#include "service_core/rest/service_record.h"

namespace Korvane::Payment::V1 {

inline constexpr Platform::Json::Rules kPayRecordRules{
    Platform::Json::NameStyle::LowerFirst, Platform::Json::AbsentMembers::Omit, Platform::Json::Int64Form::String,
    Platform::Json::EnumForm::Number};

enum class OrderStatus : int32_t { New = 0, Placed = 1, Paid = 2, Claimed = 3, Expired = 4, Canceled = 5, Refunded = 6 };
JSON_ENUM(OrderStatus, New, Placed, Paid, Claimed, Expired, Canceled, Refunded);

enum class SKUType : int32_t { OneTime = 0, Consumable = 1, Subscription = 2 };
JSON_ENUM(SKUType, OneTime, Consumable, Subscription);

// The pay channel of a SKU; numbered as the pay agents' SkuPayType. 0 has no name: a SKU the
// service sends without one.
enum class PayType : int32_t {
  PingXX = 1, HuluXia = 2, Steam = 3, _4399 = 4, ShangYou = 5, GooglePlay = 6, AppleIAP = 7, BiliBili = 8,
  _233 = 9, XiaoMi = 10, MoMoYu = 11, HeZi4399 = 12, UC = 13, _7723 = 14, ByteDance = 15, KuaiShou = 16,
  BaiDu = 17, PayerMax = 18, Vv = 19, MuMu = 20, HuaWei = 21, Oppo = 22, Vivo = 23, XiaoMiGlobal = 24,
};
JSON_ENUM(PayType, PingXX, HuluXia, Steam, _4399, ShangYou, GooglePlay, AppleIAP, BiliBili, _233, XiaoMi, MoMoYu,
          HeZi4399, UC, _7723, ByteDance, KuaiShou, BaiDu, PayerMax, Vv, MuMu, HuaWei, Oppo, Vivo, XiaoMiGlobal);

// What the pay service puts into its error record's Error, besides the shared CommonErrorCodes.
// With OrderAlreadyClaimed the record's details may hold "third_party_order_id", the channel's
// order id of the claimed order.
enum class PaymentErrorCodes : int32_t {
  OrderClosed = 20001,
  OrderNotClaimable = 20002,
  OrderAlreadyClaimed = 20003,
  PurchaseNeedLogin = 20004,
  RegionNotSupported = 20005,
};
JSON_ENUM(PaymentErrorCodes, OrderClosed, OrderNotClaimable, OrderAlreadyClaimed, PurchaseNeedLogin,
          RegionNotSupported);

// One order of the player.
struct Order {
  int64_t Id = 0;                       // required: the order number other requests name
  Platform::DateTime Created_at{};      // required
  Platform::Guid Sku_id{};              // not null
  std::optional<std::string> Sku_name{};
  SKUType Sku_type = SKUType::OneTime;  // not null
  int64_t Player_id = 0;                // required
  std::string Currency{};               // required
  int32_t Charged = 0;                  // required
  OrderStatus Status = OrderStatus::New;  // required
  std::optional<std::string> Extra{};
  // The SKU's item configuration JSON ({"productId", "propId"}).
  std::optional<std::string> Payload{};
  // The channel's own order id of the payment.
  std::optional<std::string> Third_party_order_id{};
  // Not the service's: the user id of the sign-in this device stored the order for, in the
  // device's order store. Absent in the service's records and in entries stored before it was kept.
  std::optional<int64_t> Stored_for{};
};

// A product for sale.
struct SKU {
  Platform::Guid Id{};             // required
  SKUType Type = SKUType::OneTime;  // required
  std::string Name{};              // required
  std::string Desc{};              // required
  int32_t Price = 0;               // required
  std::string Loc_price{};         // required: the localised price text
  // The item configuration JSON ({"productId", "propId"}).
  std::optional<std::string> Item_config{};
  V1::PayType Pay_type{};  // not null
};

// Written as {}.
struct ListSKURequest {};
struct ListSKUReply {
  std::vector<SKU> Skus{};  // required
};

// Written as {}.
struct ListOrderRequest {};
// Also the reply of the two operations on unshipped orders.
struct ListOrderReply {
  std::vector<V1::Order> Orders{};  // required
};

struct PurchaseRequest {
  Platform::Guid Sku_id{};  // required
  int32_t Qty = 0;          // required
  // The channel's pre-pay extra.
  std::optional<std::string> Extra{};
};
struct PurchaseReply {
  std::optional<V1::Order> Order{};
};

struct QueryOrderRequest {
  int64_t Order_id = 0;  // required
};
struct QueryOrderReply {
  std::optional<V1::Order> Order{};
};

struct ClaimRequest {
  int64_t Order_id = 0;  // required
  // What the payment feature sends with a claim (the channel's data of the payment).
  std::optional<std::string> Claim_extra{};
};
struct ClaimReply {
  std::optional<V1::Order> Order{};
};

}  // namespace Korvane::Payment::V1

#define PAY_RECORD(T, ...) JSON_RECORD_WITH(T, ::Korvane::Payment::V1::kPayRecordRules, __VA_ARGS__)

namespace Korvane::Payment::V1 {

using Services::Core::NonNull;

PAY_RECORD(Order, (Id, Required), (Created_at, Required), Sku_id, Sku_name, Sku_type, (Player_id, Required),
           (Currency, With<NonNull>, Required), (Charged, Required), (Status, Required), Extra, Payload,
           Third_party_order_id, Stored_for);
PAY_RECORD(SKU, (Id, Required), (Type, Required), (Name, With<NonNull>, Required), (Desc, With<NonNull>, Required),
           (Price, Required), (Loc_price, With<NonNull>, Required), Item_config, Pay_type);
PAY_RECORD(ListSKURequest);
PAY_RECORD(ListSKUReply, (Skus, With<NonNull>, Required));
PAY_RECORD(ListOrderRequest);
PAY_RECORD(ListOrderReply, (Orders, With<NonNull>, Required));
PAY_RECORD(PurchaseRequest, (Sku_id, Required), (Qty, Required), Extra);
PAY_RECORD(PurchaseReply, Order);
PAY_RECORD(QueryOrderRequest, (Order_id, Required));
PAY_RECORD(QueryOrderReply, Order);
PAY_RECORD(ClaimRequest, (Order_id, Required), Claim_extra);
PAY_RECORD(ClaimReply, Order);

}  // namespace Korvane::Payment::V1
