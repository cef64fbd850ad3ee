// The pay service of the sandbox: "/v1/Pay/..." over an in-memory store of SKUs and orders,
// answering as the pay client reads it (64-bit numbers as decimal texts, GUID texts, dates with
// their offset, enumerations as numbers, error records on 400 with the pay service's numbers).
//
//   SandboxServer sandbox({});
//   auto& pay = sandbox.State().pay;
//   pay.SetSkus({{.id = "...", .name = "60 Gems", .price = 599, ...}});
//   ... the client purchases: a Placed order ...
//   pay.MarkPaid(order_id, "GPA.1");                  // the channel told the service it was paid
//   pay.script.FailNext("/v1/Pay/Claim", 500);         // scripts: service_script.h
//
// A purchase of a web-paid SKU (pay type PayerMax 18 or Vv 19) answers with its pay page as the
// order's extra, {"redirectUrl": "http://<host>/Sandbox/WebPay/<order id>?session=<secret>"}:
// the page (web_pay_routes.cpp) pays the order when the player presses its button.
//
// Orders go New/Placed -> Paid (MarkPaid: the channel's notification) -> Claimed. A claim of a
// Paid order claims it; of a New or Placed one answers the order as it is (the client tries
// again); of a Claimed one 400 with 20003 and the channel's order id under
// "third_party_order_id"; of an Expired, Canceled or Refunded one 400 with 20001; of an unknown
// one 400 with 2. A purchase of an unknown SKU or a quantity below 1 is 400 with 1, as is a body
// that is not the request's JSON. Order ids start above 2^53, so they survive only as texts.
//
// The demo scripts a sandbox in another process through two routes of its own:
//   POST /Sandbox/Pay/MarkPaid  {"order_id": "<id>", "third_party_order_id": "<id>"}
//   POST /Sandbox/Script        {"route": "/v1/Pay/Claim", "fail": {"status": 500, "body": ""}}
//                               or "delay_ms": n, or "duplicate": true
// Thread-safe.
#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "service_script.h"

namespace Korvane::Sandbox {

struct SandboxSku {
  std::string id{};  // a GUID, lower case
  int32_t type = 1;  // OneTime 0, Consumable 1, Subscription 2
  std::string name{};
  std::string desc{};
  int32_t price = 0;  // hundredths
  std::string loc_price{};
  std::optional<std::string> item_config{};
  int32_t pay_type = 0;  // 0: not sent
};

struct SandboxOrder {
  int64_t id = 0;
  std::string created_at{};  // ISO 8601 with offset
  std::string sku_id{};
  std::string sku_name{};
  int32_t sku_type = 1;
  int64_t player_id = 0;
  std::string currency{};
  int32_t charged = 0;
  int32_t status = 1;  // New 0, Placed 1, Paid 2, Claimed 3, Expired 4, Canceled 5, Refunded 6
  std::optional<std::string> extra{};
  std::optional<std::string> payload{};
  std::optional<std::string> third_party_order_id{};
  // What the claims of the order sent, oldest first.
  std::vector<std::string> claim_extras{};
  // The secret of its web pay page; none for orders paid elsewhere.
  std::optional<std::string> web_pay_session{};
};

class PayStore {
 public:
  static constexpr int64_t kFirstOrderId = 9007199254740993;  // 2^53 + 1
  static constexpr int64_t kPlayerId = 10001;

  // Starts with two consumable SKUs of 60 and 300 gems.
  PayStore();

  void SetSkus(std::vector<SandboxSku> skus);
  std::vector<SandboxSku> Skus() const;
  // An order made as a purchase would make it; returns it.
  SandboxOrder AddOrder(const std::string& skuId, int32_t qty = 1, std::optional<std::string> extra = std::nullopt);
  // The channel's notification: the order is Paid, with the channel's order id. False for an
  // unknown order or one that is not New or Placed.
  bool MarkPaid(int64_t orderId, const std::string& thirdPartyOrderId);
  // Sets an order's status as the service would (expiry, refund...). False for an unknown order.
  bool SetStatus(int64_t orderId, int32_t status);
  std::optional<SandboxOrder> Order(int64_t orderId) const;
  std::vector<SandboxOrder> Orders() const;

  CallScript script;

 private:
  friend struct PayHandlers;
  mutable std::mutex mu_;
  std::vector<SandboxSku> skus_;
  std::vector<SandboxOrder> orders_;
  int64_t next_id_ = kFirstOrderId;
};

}  // namespace Korvane::Sandbox
