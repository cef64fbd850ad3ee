#include "pay_routes.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/base/date_time.h"
#include "routes.h"

namespace Korvane::Sandbox {

namespace {

using Json = nlohmann::ordered_json;

constexpr int kInvalidInput = 1;
constexpr int kNotFound = 2;
constexpr int kOrderClosed = 20001;
constexpr int kOrderAlreadyClaimed = 20003;
constexpr int kNew = 0, kPlaced = 1, kPaid = 2, kClaimed = 3;
constexpr int kPayerMax = 18, kVv = 19;

// What the handlers refuse a request with.
struct Refusal {
  int status;
  int error;
  std::string msg;
  std::map<std::string, std::string> details{};
};

Json SkuJson(const SandboxSku& sku) {
  Json json = {{"id", sku.id},       {"type", sku.type},   {"name", sku.name}, {"desc", sku.desc},
               {"price", sku.price}, {"loc_price", sku.loc_price}};
  if (sku.item_config) json["item_config"] = *sku.item_config;
  if (sku.pay_type != 0) json["pay_type"] = sku.pay_type;
  return json;
}

Json OrderJson(const SandboxOrder& order) {
  Json json = {{"id", std::to_string(order.id)},
               {"created_at", order.created_at},
               {"sku_id", order.sku_id},
               {"sku_name", order.sku_name},
               {"sku_type", order.sku_type},
               {"player_id", std::to_string(order.player_id)},
               {"currency", order.currency},
               {"charged", order.charged},
               {"status", order.status}};
  if (order.extra) json["extra"] = *order.extra;
  if (order.payload) json["payload"] = *order.payload;
  if (order.third_party_order_id) json["third_party_order_id"] = *order.third_party_order_id;
  return json;
}

Json OrdersJson(const std::vector<SandboxOrder>& orders) {
  Json list = Json::array();
  for (const auto& order : orders) list.push_back(OrderJson(order));
  return {{"orders", list}};
}

// The request object; an empty body counts as {}.
Json Body(const httplib::Request& request) {
  if (request.body.empty()) return Json::object();
  Json body = Json::parse(request.body, nullptr, false);
  if (!body.is_object()) throw Refusal{400, kInvalidInput, "The body is not a JSON object."};
  return body;
}

// A 64-bit member as the client may send it: decimal text or a number.
int64_t Int64Member(const Json& body, const char* name) {
  auto it = body.find(name);
  if (it != body.end() && it->is_number_integer()) return it->get<int64_t>();
  if (it != body.end() && it->is_string()) {
    const std::string& text = it->get_ref<const std::string&>();
    try {
      size_t used = 0;
      int64_t value = std::stoll(text, &used);
      if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
  }
  throw Refusal{400, kInvalidInput, std::string("\"") + name + "\" is not a 64-bit integer."};
}

std::optional<std::string> TextMember(const Json& body, const char* name) {
  auto it = body.find(name);
  if (it == body.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw Refusal{400, kInvalidInput, std::string("\"") + name + "\" is not a text."};
  return it->get<std::string>();
}

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// A web pay page's secret.
std::string NewSession() {
  static std::mutex mu;
  static std::mt19937_64 rng{std::random_device{}()};
  std::lock_guard lock(mu);
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(rng()));
  return text;
}

std::string NowWithOffset() {
  const auto utc = Platform::DateTime::UtcNow();
  constexpr int kOffsetMinutes = 8 * 60;
  return Platform::DateTime::FromTicks(utc.Ticks() + int64_t{kOffsetMinutes} * 60 * Platform::DateTime::kTicksPerSecond,
                                       kOffsetMinutes)
      .ToIso8601();
}

// The demo's scripting of a service route: {"route", then "fail": {"status", "body"},
// "delay_ms", "duplicate": true or "lose_reply": true}.
void ScriptRoute(SandboxState& state, const httplib::Request& request, httplib::Response& response) {
  Json body = Json::parse(request.body, nullptr, false);
  const std::string route = body.is_object() ? body.value("route", "") : "";
  CallScript* script = route.starts_with("/v1/Pay/") ? &state.pay.script
                       : route.starts_with("/Mail/") ? &state.mail.script
                       : route.starts_with("/Idcheck/") || route == kHolidayFileRoute ? &state.identity.script
                                                     : nullptr;
  if (!script)
    return ReplyError(response, 400, kInvalidInput, "Only the pay, mail and identity-check routes are scripted.");
  if (auto fail = body.find("fail"); fail != body.end() && fail->is_object())
    script->FailNext(route, fail->value("status", 500), fail->value("body", ""));
  else if (body.contains("delay_ms") && body["delay_ms"].is_number_integer())
    script->DelayNext(route, std::chrono::milliseconds(body["delay_ms"].get<int64_t>()));
  else if (body.value("duplicate", false))
    script->DuplicateNext(route);
  else if (body.value("lose_reply", false))
    script->LoseReplyNext(route);
  else
    return ReplyError(response, 400, kInvalidInput, "Nothing to script.");
  ReplyJson(response, "{}");
}

}  // namespace

// The routes' work on the store, under its lock.
struct PayHandlers {
  static SandboxOrder& Find(PayStore& store, int64_t id) {
    for (auto& order : store.orders_)
      if (order.id == id) return order;
    throw Refusal{400, kNotFound, "No such order."};
  }

  // webPayRoot: "http://host:port" the client reached us by; empty: no pay page.
  static SandboxOrder Purchase(PayStore& store, const std::string& skuId, int64_t qty, std::optional<std::string> extra,
                               const std::string& webPayRoot = {}) {
    const std::string id = Lower(skuId);
    auto sku = std::find_if(store.skus_.begin(), store.skus_.end(), [&](const SandboxSku& s) { return s.id == id; });
    if (sku == store.skus_.end()) throw Refusal{400, kInvalidInput, "No such SKU."};
    if (qty < 1 || qty > 1000) throw Refusal{400, kInvalidInput, "The quantity is out of range."};
    SandboxOrder order{.id = store.next_id_++,
                       .created_at = NowWithOffset(),
                       .sku_id = sku->id,
                       .sku_name = sku->name,
                       .sku_type = sku->type,
                       .player_id = PayStore::kPlayerId,
                       .currency = "CNY",
                       .charged = static_cast<int32_t>(sku->price * qty),
                       .status = kPlaced,
                       .extra = std::move(extra),
                       .payload = sku->item_config};
    if (!webPayRoot.empty() && (sku->pay_type == kPayerMax || sku->pay_type == kVv)) {
      order.web_pay_session = NewSession();
      order.extra = Json{{"redirectUrl", webPayRoot + "/Sandbox/WebPay/" + std::to_string(order.id) +
                                             "?session=" + *order.web_pay_session}}
                        .dump();
    }
    store.orders_.push_back(order);
    return order;
  }

  static void Handle(PayStore& store, const std::string& route, const httplib::Request& request,
                     httplib::Response& response, const std::function<Json(PayStore&, const Json&)>& work) {
    store.script.Run(route, request, response, [&](httplib::Response& out) {
      try {
        Json body = Body(request);
        std::lock_guard lock(store.mu_);
        ReplyJson(out, work(store, body).dump());
      } catch (const Refusal& refusal) {
        ReplyError(out, refusal.status, refusal.error, refusal.msg, refusal.details);
      }
    });
  }

  static Json Claim(PayStore& store, const Json& body) {
    SandboxOrder& order = Find(store, Int64Member(body, "order_id"));
    switch (order.status) {
      case kNew:
      case kPlaced:
        break;  // not paid yet: answered as it is
      case kPaid:
        order.status = kClaimed;
        order.claim_extras.push_back(TextMember(body, "claim_extra").value_or(""));
        break;
      case kClaimed:
        throw Refusal{400, kOrderAlreadyClaimed, "The order is claimed already.",
                      {{"third_party_order_id", order.third_party_order_id.value_or("")}}};
      default:
        throw Refusal{400, kOrderClosed, "The order is closed."};
    }
    return {{"order", OrderJson(order)}};
  }

  static Json ListSku(PayStore& store, const Json&) {
    Json list = Json::array();
    for (const auto& sku : store.skus_) list.push_back(SkuJson(sku));
    return {{"skus", list}};
  }

  static Json Orders(PayStore& store, bool paidOnly) {
    std::vector<SandboxOrder> orders;
    std::copy_if(store.orders_.begin(), store.orders_.end(), std::back_inserter(orders),
                 [&](const SandboxOrder& o) { return !paidOnly || o.status == kPaid; });
    return OrdersJson(orders);
  }

  static Json ClaimUnshipped(PayStore& store, const Json&) {
    std::vector<SandboxOrder> claimed;
    for (auto& order : store.orders_)
      if (order.status == kPaid) {
        order.status = kClaimed;
        claimed.push_back(order);
      }
    return OrdersJson(claimed);
  }
};

PayStore::PayStore()
    : skus_{{.id = "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a01", .name = "60 Gems", .desc = "A pouch of gems", .price = 600,
             .loc_price = "¥6.00", .item_config = R"({"productId":"gem_60","propId":"gem"})", .pay_type = 6},
            {.id = "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a02", .name = "300 Gems", .desc = "A chest of gems", .price = 3000,
             .loc_price = "¥30.00", .item_config = R"({"productId":"gem_300","propId":"gem"})", .pay_type = 6}} {}

void PayStore::SetSkus(std::vector<SandboxSku> skus) {
  std::lock_guard lock(mu_);
  for (auto& sku : skus) sku.id = Lower(sku.id);
  skus_ = std::move(skus);
}

std::vector<SandboxSku> PayStore::Skus() const {
  std::lock_guard lock(mu_);
  return skus_;
}

SandboxOrder PayStore::AddOrder(const std::string& skuId, int32_t qty, std::optional<std::string> extra) {
  std::lock_guard lock(mu_);
  return PayHandlers::Purchase(*this, skuId, qty, std::move(extra));
}

bool PayStore::MarkPaid(int64_t orderId, const std::string& thirdPartyOrderId) {
  std::lock_guard lock(mu_);
  for (auto& order : orders_)
    if (order.id == orderId && (order.status == kNew || order.status == kPlaced)) {
      order.status = kPaid;
      order.third_party_order_id = thirdPartyOrderId;
      return true;
    }
  return false;
}

bool PayStore::SetStatus(int64_t orderId, int32_t status) {
  std::lock_guard lock(mu_);
  for (auto& order : orders_)
    if (order.id == orderId) {
      order.status = status;
      return true;
    }
  return false;
}

std::optional<SandboxOrder> PayStore::Order(int64_t orderId) const {
  std::lock_guard lock(mu_);
  for (const auto& order : orders_)
    if (order.id == orderId) return order;
  return std::nullopt;
}

std::vector<SandboxOrder> PayStore::Orders() const {
  std::lock_guard lock(mu_);
  return orders_;
}

std::vector<Route> PayRoutes() {
  auto route = [](std::string path, std::function<Json(PayStore&, const Json&)> work) {
    return Route{"POST", path, [path, work](SandboxState& state, const httplib::Request& request, httplib::Response& response) {
                   PayHandlers::Handle(state.pay, path, request, response, work);
                 }};
  };
  return {
      route("/v1/Pay/ListSKU", PayHandlers::ListSku),
      route("/v1/Pay/ListOrder", [](PayStore& store, const Json&) { return PayHandlers::Orders(store, false); }),
      route("/v1/Pay/ListUnshippedOrders", [](PayStore& store, const Json&) { return PayHandlers::Orders(store, true); }),
      route("/v1/Pay/ClaimUnshippedOrders", PayHandlers::ClaimUnshipped),
      {"POST", "/v1/Pay/Purchase",
       [](SandboxState& state, const httplib::Request& request, httplib::Response& response) {
         std::string host = request.get_header_value("Host");
         if (host.empty()) host = "127.0.0.1:" + std::to_string(request.local_port);
         const std::string root = "http://" + host;
         auto purchase = [&root](PayStore& store, const Json& body) {
           auto sku = TextMember(body, "sku_id");
           auto qty = body.find("qty");
           if (!sku || qty == body.end() || !qty->is_number_integer())
             throw Refusal{400, kInvalidInput, "A purchase names its SKU and quantity."};
           return Json{{"order", OrderJson(PayHandlers::Purchase(store, *sku, qty->get<int64_t>(),
                                                                  TextMember(body, "extra"), root))}};
         };
         PayHandlers::Handle(state.pay, "/v1/Pay/Purchase", request, response, purchase);
       }},
      route("/v1/Pay/QueryOrder",
            [](PayStore& store, const Json& body) {
              return Json{{"order", OrderJson(PayHandlers::Find(store, Int64Member(body, "order_id")))}};
            }),
      route("/v1/Pay/Claim", PayHandlers::Claim),
      {"POST", "/Sandbox/Pay/MarkPaid",
       [](SandboxState& state, const httplib::Request& request, httplib::Response& response) {
         try {
           Json body = Body(request);
           const bool paid = state.pay.MarkPaid(Int64Member(body, "order_id"),
                                                TextMember(body, "third_party_order_id").value_or(""));
           ReplyJson(response, Json{{"paid", paid}}.dump());
         } catch (const Refusal& refusal) {
           ReplyError(response, refusal.status, refusal.error, refusal.msg);
         }
       }},
      {"POST", "/Sandbox/Script", ScriptRoute},
  };
}

}  // namespace Korvane::Sandbox
