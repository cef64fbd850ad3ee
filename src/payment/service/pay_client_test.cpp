// The pay client against the sandbox's pay service over loopback.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "payment/service/pay_client.h"
#include "platform/engine/application.h"
#include "sandbox_server.h"
#include "service_core/rest/testing/api_failure.h"
#include "testing/free_port.h"
#include "testing/test_engine.h"

namespace Korvane::Payment::V1 {
namespace {

using Services::Core::Errors::ApiException;
using Services::Core::Errors::ErrorResponse;
using ::testing::HasSubstr;
using ::testing::StartsWith;

constexpr const char* kGemSku = "6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a01";

// Each test gets a fresh engine, sandbox service and client, so orders, scripted answers and
// recorded calls do not carry over. A test calls the client, unwraps the outcome with Ok or
// FailureOf, and prepares or inspects the service's side through Store().
class PayClientTest : public ::testing::Test {
 protected:
  PayClientTest() {
    // Port 0 lets the system pick a free port, so the sandbox's address is known only once it is
    // bound; that is why the base address is set last.
    sandbox.Bind(0);
    sandbox.Start();
    http->SetBaseAddress(sandbox.BaseUrl());
  }

  // A copy: the value outlives the task, which is often a temporary.
  template <typename T>
  T Ok(const Platform::Task<T>& task) {
    return Services::Core::Testing::Finish(engine, task).Result();
  }
  // The counterpart of Ok for calls that must fail: it hands back the exception, whose status
  // code, message, raw response and decoded error record the tests check one by one.
  template <typename T>
  ApiException<ErrorResponse> FailureOf(const Platform::Task<T>& task) {
    return Services::Core::Testing::ApiFailureOf(engine, task);
  }
  Sandbox::PayStore& Store() { return sandbox.State().pay; }
  // The body of the newest recorded call to the route, exactly as the client sent it. The route
  // must have been called at least once, because back() on an empty list is undefined.
  std::string LastBody(const std::string& route) { return Store().script.Calls(route).back().body; }

  // Members are destroyed in reverse order: the client and its http go before the server they talk
  // to, and the engine goes last.
  Platform::Testing::TestEngine engine;
  Sandbox::SandboxServer sandbox{{}};
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
  // Member initialisers run before the constructor's body, so BaseAddress() is read here before
  // the sandbox's URL is set. The requests find the sandbox through the http object, which the
  // fixture and the client share.
  std::shared_ptr<PayClient> client = std::make_shared<PayClient>(http->BaseAddress(), http);
};

// Follows one order through its states, Placed, Paid and Claimed, and checks after each step both
// what the client decoded and the JSON it sent.
TEST_F(PayClientTest, AnOrderGoesFromPurchaseThroughClaimWithItsIdsAsTexts) {
  const ListSKUReply skus = Ok(client->ListSKUAsync(ListSKURequest{}));
  EXPECT_EQ(LastBody("/v1/Pay/ListSKU"), "{}");
  ASSERT_EQ(skus.Skus.size(), 2u);
  const SKU& gem = skus.Skus[0];
  EXPECT_EQ(gem.Id.ToString(), kGemSku);
  EXPECT_EQ(gem.Type, SKUType::Consumable);
  EXPECT_EQ(gem.Price, 600);
  EXPECT_EQ(gem.Loc_price, "¥6.00");
  EXPECT_EQ(gem.Item_config, R"({"productId":"gem_60","propId":"gem"})");
  // Pay_type travels as a bare number, here 6.
  EXPECT_EQ(gem.Pay_type, PayType::GooglePlay);

  const PurchaseReply made = Ok(client->PurchaseAsync(PurchaseRequest{.Sku_id = gem.Id, .Qty = 2, .Extra = "pre;pay"}));
  EXPECT_EQ(LastBody("/v1/Pay/Purchase"), std::string(R"({"sku_id":")") + kGemSku + R"(","qty":2,"extra":"pre;pay"})");
  ASSERT_TRUE(made.Order);
  const Order& order = *made.Order;
  // Above 2^53 = 9007199254740992 a double no longer holds every integer, so an id of this size
  // could come back changed if it were read as a floating-point number.
  EXPECT_EQ(order.Id, Sandbox::PayStore::kFirstOrderId) << "exact beyond 2^53";
  EXPECT_EQ(order.Status, OrderStatus::Placed);
  // The SKU's price times the quantity: 600 * 2 = 1200.
  EXPECT_EQ(order.Charged, 1200);
  EXPECT_EQ(order.Currency, "CNY");
  EXPECT_EQ(order.Player_id, Sandbox::PayStore::kPlayerId);
  EXPECT_EQ(order.Sku_id, gem.Id);
  // The offset of the service's date text survives decoding; +08:00 is 8 * 60 = 480 minutes.
  EXPECT_EQ(order.Created_at.OffsetMinutes(), 480);
  EXPECT_EQ(order.Payload, gem.Item_config);
  EXPECT_EQ(order.Extra, "pre;pay");

  const std::string id = std::to_string(order.Id);
  // Claiming an unpaid order is not a failure. The reply carries the order with its status
  // unchanged, so a caller must look at the status and not only at the success of the call.
  EXPECT_EQ(Ok(client->ClaimAsync(ClaimRequest{.Order_id = order.Id})).Order->Status, OrderStatus::Placed)
      << "not paid yet";
  // Order ids are written as decimal texts, in quotes, and the absent Claim_extra is left out.
  EXPECT_EQ(LastBody("/v1/Pay/Claim"), R"({"order_id":")" + id + R"("})");

  // Plays the part of the channel's payment notice; only after it does a claim move the order on.
  ASSERT_TRUE(Store().MarkPaid(order.Id, "GPA.1"));
  const ClaimReply claimed = Ok(client->ClaimAsync(ClaimRequest{.Order_id = order.Id, .Claim_extra = "tok-1"}));
  EXPECT_EQ(claimed.Order->Status, OrderStatus::Claimed);
  EXPECT_EQ(claimed.Order->Third_party_order_id, "GPA.1");
  // Just one entry, since the earlier claim on the unpaid order sent no extra.
  EXPECT_EQ(Store().Order(order.Id)->claim_extras, std::vector<std::string>{"tok-1"});

  // A second claim of the same order fails instead of repeating the first reply. The error's
  // details name the channel's order id, so the caller can still tell which payment was claimed.
  auto again = FailureOf(client->ClaimAsync(ClaimRequest{.Order_id = order.Id}));
  EXPECT_EQ(again.StatusCode(), 400);
  EXPECT_THAT(again.Message(), StartsWith("Bad Request\n"));
  EXPECT_EQ(again.Result().Error, static_cast<int32_t>(PaymentErrorCodes::OrderAlreadyClaimed));
  EXPECT_EQ(again.Result().Errordetails->at("third_party_order_id"), "GPA.1");

  EXPECT_EQ(Ok(client->QueryOrderAsync(QueryOrderRequest{.Order_id = order.Id})).Order->Id, order.Id);
  EXPECT_EQ(LastBody("/v1/Pay/QueryOrder"), R"({"order_id":")" + id + R"("})");
  // No order has the id 7, so the query fails with an error record instead of a reply without an
  // order.
  EXPECT_EQ(FailureOf(client->QueryOrderAsync(QueryOrderRequest{.Order_id = 7})).Result().Error, 2);
  EXPECT_EQ(Ok(client->ListOrderAsync(ListOrderRequest{})).Orders.size(), 1u);
  EXPECT_EQ(LastBody("/v1/Pay/ListOrder"), "{}");
}

// Two orders are made but only the first is paid, so exactly one counts as unshipped. Claiming
// takes it off the list, while the unpaid one never shows up there.
TEST_F(PayClientTest, TheUnshippedOrdersAreListedAndClaimedWithAnEmptyBody) {
  const auto first = Store().AddOrder(kGemSku);
  Store().AddOrder(kGemSku);
  Store().MarkPaid(first.id, "CH-1");
  ASSERT_EQ(Ok(client->ListUnshippedOrdersAsync()).Orders.size(), 1u);
  const ListOrderReply claimed = Ok(client->ClaimUnshippedOrdersAsync());
  ASSERT_EQ(claimed.Orders.size(), 1u);
  EXPECT_EQ(claimed.Orders[0].Status, OrderStatus::Claimed);
  EXPECT_TRUE(Ok(client->ListUnshippedOrdersAsync()).Orders.empty());
  for (const char* route : {"/v1/Pay/ListUnshippedOrders", "/v1/Pay/ClaimUnshippedOrders"}) {
    const auto call = Store().script.Calls(route).back();
    // These two operations take no request record, so the body is empty text and not the "{}" that
    // a memberless request is written as. The content type still says JSON.
    EXPECT_EQ(call.body, "") << route;
    EXPECT_EQ(call.content_type, "application/json; charset=utf-8") << route;
  }
}

// Pins the difference between an absent optional member and an empty one.
TEST_F(PayClientTest, RequestsLeaveOutOnlyAbsentOptionalMembers) {
  Ok(client->PurchaseAsync(PurchaseRequest{.Sku_id = *Platform::Guid::Parse(kGemSku), .Qty = 1}));
  EXPECT_EQ(LastBody("/v1/Pay/Purchase"), std::string(R"({"sku_id":")") + kGemSku + R"(","qty":1})");
  // An empty text is still a value, so "extra":"" is sent; testing for emptiness instead of
  // presence would drop it.
  Ok(client->PurchaseAsync(PurchaseRequest{.Sku_id = *Platform::Guid::Parse(kGemSku), .Qty = 1, .Extra = ""}));
  EXPECT_EQ(LastBody("/v1/Pay/Purchase"), std::string(R"({"sku_id":")") + kGemSku + R"(","qty":1,"extra":""})");
}

// Replies the service might send, each as the whole 200 answer of its route.
TEST_F(PayClientTest, RepliesDecodeByTheMembersRules) {
  // All the required members of an order except the id, which each case writes itself, as a
  // number, a text or something unreadable.
  const std::string order = R"("created_at":"2024-03-05T07:08:09+08:00","player_id":"1","currency":"CNY",)"
                            R"("charged":600,"status":2)";
  // A SKU without its required loc_price, so that a case can add the member or leave it out.
  const std::string sku = R"("id":"6f1c2a3b-4d5e-4f60-8a7b-9c0d1e2f3a01","type":1,"name":"n","desc":"d","price":1)";
  // One scripted answer and whether the client must accept it.
  struct Case {
    const char* route;
    std::string body;
    bool decodes;
  };
  // The rows pair each member rule with an input on either side of it. An empty list passes where
  // an absent or null one fails. The id may be 42 or "42" but not "x42". A null sku_id fails,
  // being not null, while a null extra passes, being optional. The order without currency and the
  // SKU without loc_price fail because those are required. A "$type" member is skipped like any
  // unknown name, and pay_type 24 is the highest named value.
  const Case cases[] = {
      {"/v1/Pay/ListOrder", R"({"orders":[]})", true},
      {"/v1/Pay/ListOrder", R"({})", false},
      {"/v1/Pay/ListOrder", R"({"orders":null})", false},
      {"/v1/Pay/ListOrder", R"({"$type":"System.IO.FileInfo","orders":[]})", true},
      {"/v1/Pay/ListOrder", R"({"orders":[{"id":42,)" + order + "}]}", true},
      {"/v1/Pay/ListOrder", R"({"orders":[{"id":"42",)" + order + "}]}", true},
      {"/v1/Pay/ListOrder", R"({"orders":[{"id":"42",)" + order + R"(,"sku_id":null}]})", false},
      {"/v1/Pay/ListOrder", R"({"orders":[{"id":"42",)" + order + R"(,"extra":null,"sku_type":2}]})", true},
      {"/v1/Pay/ListOrder", R"({"orders":[{"id":"42","created_at":"2024-03-05T07:08:09+08:00","player_id":"1","charged":1,"status":1}]})", false},
      {"/v1/Pay/ListOrder", R"({"orders":[{"id":"x42",)" + order + "}]}", false},
      {"/v1/Pay/ListSKU", R"({"skus":[{)" + sku + R"(,"loc_price":"1"}]})", true},
      {"/v1/Pay/ListSKU", R"({"skus":[{)" + sku + "}]}", false},
      {"/v1/Pay/ListSKU", R"({"skus":[{)" + sku + R"(,"loc_price":"1","pay_type":null}]})", false},
      {"/v1/Pay/ListSKU", R"({"skus":[{)" + sku + R"(,"loc_price":"1","pay_type":24}]})", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    // FailNext sets the whole next answer of the route, so with status 200 it serves as a
    // hand-written success. It covers one call, which is why each case scripts its own.
    Store().script.FailNext(c.route, 200, c.body);
    const std::string route = c.route;
    if (route == "/v1/Pay/ListOrder") {
      auto task = client->ListOrderAsync(ListOrderRequest{});
      if (c.decodes) {
        const std::vector<Order> orders = Ok(task).Orders;
        // Two of the accepted bodies hold no orders; the others all carry 42, as a number or as a
        // text.
        if (!orders.empty()) {
          EXPECT_EQ(orders[0].Id, 42);
        }
      } else {
        // A body that does not decode turns an HTTP success into a failure, and the message names
        // the reply type that was expected.
        EXPECT_THAT(FailureOf(task).Message(),
                    StartsWith("Could not deserialize the response body stream as Korvane.Payment.V1.ListOrderReply.\n"));
      }
    } else {
      auto task = client->ListSKUAsync(ListSKURequest{});
      // The failure keeps the status of the answer, so 200 here means that the service replied but
      // its body was unusable.
      if (c.decodes) EXPECT_EQ(Ok(task).Skus.size(), 1u);
      else EXPECT_EQ(FailureOf(task).StatusCode(), 200);
    }
  }
  // pay_type may be absent and then keeps its start value 0, which is no named PayType; a switch
  // over the named values has to expect it.
  Store().script.FailNext("/v1/Pay/ListSKU", 200, R"({"skus":[{)" + sku + R"(,"loc_price":"1"}]})");
  EXPECT_EQ(static_cast<int32_t>(Ok(client->ListSKUAsync(ListSKURequest{})).Skus[0].Pay_type), 0)
      << "a SKU without a pay type";
}

// Reachability is only a hint for most operations: they send anyway, and it merely decides how a
// failed send is reported. Claim is the exception and checks it first.
TEST_F(PayClientTest, OfflineOnlyTheClaimRefusesToSend) {
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::NotReachable);
  auto refused = FailureOf(client->ClaimAsync(ClaimRequest{.Order_id = 1}));
  EXPECT_EQ(refused.StatusCode(), -100);
  EXPECT_THAT(refused.Message(), StartsWith("Network Unreachable\n"));
  // The count shows that the refusal came from the client itself, before a request left it.
  EXPECT_EQ(Store().script.CallCount("/v1/Pay/Claim"), 0u);

  // The others try; a send that works goes on as usual.
  EXPECT_EQ(Ok(client->ListSKUAsync(ListSKURequest{})).Skus.size(), 2u);

  // One whose send fails is reported as the missing network, not as a failed send.
  auto nowhere = std::make_shared<Platform::Http::HttpClient>();
  // Its own HttpClient and a port taken from FreePort, so that the send fails while the sandbox
  // keeps running.
  PayClient unreachable("http://127.0.0.1:" + std::to_string(Platform::Testing::FreePort()), nowhere);
  EXPECT_EQ(FailureOf(unreachable.PurchaseAsync(PurchaseRequest{.Qty = 1})).StatusCode(), -100);
  // The same failing send again, with only the reachability changed: -100 while offline, -1 while
  // the network counts as present.
  Platform::Application::SetInternetReachability(Platform::NetworkReachability::ReachableViaLocalAreaNetwork);
  EXPECT_EQ(FailureOf(unreachable.PurchaseAsync(PurchaseRequest{.Qty = 1})).StatusCode(), -1);
}

// Runs through the ways a call can go wrong: an error record, an unexpected status, an answer
// without a body, a time-out and a repeated answer. Each script call affects only the next request
// to its route.
TEST_F(PayClientTest, ScriptedFailuresDelaysAndDuplicates) {
  Store().script.FailNext("/v1/Pay/Purchase", 401, R"({"error":20004,"msg":"sign in"})");
  auto login = FailureOf(client->PurchaseAsync(PurchaseRequest{.Sku_id = *Platform::Guid::Parse(kGemSku), .Qty = 1}));
  EXPECT_EQ(login.StatusCode(), 401);
  EXPECT_THAT(login.Message(), StartsWith("Unauthorized\n"));
  EXPECT_EQ(login.Result().Error, static_cast<int32_t>(PaymentErrorCodes::PurchaseNeedLogin));

  // 204 is a success in HTTP terms but not a status the client expects, so it fails as well.
  Store().script.FailNext("/v1/Pay/ListOrder", 204);
  EXPECT_THAT(FailureOf(client->ListOrderAsync(ListOrderRequest{})).Message(),
              StartsWith("The HTTP status code of the response was not expected (204).\n"));
  // No body is scripted, and the failure must still be built, with an empty response text.
  Store().script.FailNext("/v1/Pay/ListOrder", 500);
  auto down = FailureOf(client->ListOrderAsync(ListOrderRequest{}));
  EXPECT_THAT(down.Message(), StartsWith("Server Error\n"));
  EXPECT_EQ(down.Response(), "");

  // The client gives up after 100 ms while the answer is held back for 600 ms, so the time-out
  // wins with a wide margin.
  http->SetTimeout(std::chrono::milliseconds(100));
  Store().script.DelayNext("/v1/Pay/ListSKU", std::chrono::milliseconds(600));
  auto slow = FailureOf(client->ListSKUAsync(ListSKURequest{}));
  // A time-out has no HTTP status, so it shares -1 with other failed sends; the error number 31
  // tells it apart.
  EXPECT_EQ(slow.StatusCode(), -1);
  EXPECT_EQ(slow.Result().Error, 31) << "a time-out";
  // Put back before the purchases below, which would otherwise run under the 100 ms limit.
  http->SetTimeout(Platform::Http::kDefaultClientTimeout);

  // A duplicated answer hands out the same order twice; the service made one.
  const PurchaseRequest buy{.Sku_id = *Platform::Guid::Parse(kGemSku), .Qty = 1};
  const int64_t id = Ok(client->PurchaseAsync(buy)).Order->Id;
  // Set between the two purchases, so the second request is answered with the first one's reply.
  Store().script.DuplicateNext("/v1/Pay/Purchase");
  EXPECT_EQ(Ok(client->PurchaseAsync(buy)).Order->Id, id);
  // One order in all: the duplicate made none, and neither did the purchase refused with 401
  // above.
  EXPECT_EQ(Store().Orders().size(), 1u);
}


// Stands in for every operation, noting each before the service's own client runs it.
class NotingPayClient : public PayClient {
 public:
  using PayClient::PayClient;
  Platform::Task<ListSKUReply> ListSKUAsync(std::optional<ListSKURequest> body,
                                            Platform::CancellationToken ct = {}) override {
    calls.push_back("ListSKU");
    // The qualified name calls the base version directly; an unqualified call would dispatch back
    // to this override and recurse without end. The other overrides follow the same pattern.
    return PayClient::ListSKUAsync(std::move(body), std::move(ct));
  }
  Platform::Task<ListOrderReply> ListOrderAsync(std::optional<ListOrderRequest> body,
                                                Platform::CancellationToken ct = {}) override {
    calls.push_back("ListOrder");
    return PayClient::ListOrderAsync(std::move(body), std::move(ct));
  }
  Platform::Task<ListOrderReply> ListUnshippedOrdersAsync(Platform::CancellationToken ct = {}) override {
    calls.push_back("ListUnshippedOrders");
    return PayClient::ListUnshippedOrdersAsync(std::move(ct));
  }
  Platform::Task<ListOrderReply> ClaimUnshippedOrdersAsync(Platform::CancellationToken ct = {}) override {
    calls.push_back("ClaimUnshippedOrders");
    return PayClient::ClaimUnshippedOrdersAsync(std::move(ct));
  }
  Platform::Task<PurchaseReply> PurchaseAsync(std::optional<PurchaseRequest> body,
                                              Platform::CancellationToken ct = {}) override {
    calls.push_back("Purchase");
    return PayClient::PurchaseAsync(std::move(body), std::move(ct));
  }
  Platform::Task<QueryOrderReply> QueryOrderAsync(std::optional<QueryOrderRequest> body,
                                                  Platform::CancellationToken ct = {}) override {
    calls.push_back("QueryOrder");
    return PayClient::QueryOrderAsync(std::move(body), std::move(ct));
  }
  Platform::Task<ClaimReply> ClaimAsync(std::optional<ClaimRequest> body, Platform::CancellationToken ct = {}) override {
    calls.push_back("Claim");
    return PayClient::ClaimAsync(std::move(body), std::move(ct));
  }
  // Operation names in the order they were called, noted before the request is sent.
  std::vector<std::string> calls;
};

// Calls go through a PayClient reference, so an operation that was not virtual would skip the
// override and be missing from the list.
TEST_F(PayClientTest, ADerivedClientStandsInForEveryOperation) {
  auto noting = std::make_shared<NotingPayClient>(http->BaseAddress(), http);
  PayClient& pay = *noting;
  Ok(pay.ListSKUAsync(ListSKURequest{}));
  const PurchaseReply made = Ok(pay.PurchaseAsync(PurchaseRequest{.Sku_id = *Platform::Guid::Parse(kGemSku), .Qty = 1}));
  Ok(pay.QueryOrderAsync(QueryOrderRequest{.Order_id = made.Order->Id}));
  Ok(pay.ClaimAsync(ClaimRequest{.Order_id = made.Order->Id}));
  Ok(pay.ListOrderAsync(ListOrderRequest{}));
  Ok(pay.ListUnshippedOrdersAsync());
  Ok(pay.ClaimUnshippedOrdersAsync());
  EXPECT_EQ(noting->calls, (std::vector<std::string>{"ListSKU", "Purchase", "QueryOrder", "Claim", "ListOrder",
                                                     "ListUnshippedOrders", "ClaimUnshippedOrders"}));
  // The list above shows only that the overrides ran; this count shows that they also passed the
  // call on, and just once.
  EXPECT_EQ(Store().script.CallCount("/v1/Pay/Claim"), 1u) << "the service's own client ran it";
}

}  // namespace
}  // namespace Korvane::Payment::V1
