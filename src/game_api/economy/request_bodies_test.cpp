// The bodies these areas send, byte for byte: members in declared order, compact, and gzipped
// exactly from 800 UTF-16 units on. Only records with texts or lists can get that long.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game_api/economy/exotic_client.h"
#include "game_api/economy/merchandise_client.h"
#include "game_api/economy/store_client.h"
#include "game_api/economy/summon_client.h"
#include "game_api/testing/operation_table.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

// Each case makes one client call against the table's backend and compares the body and headers
// that arrived. The long texts are sized so that cases come in pairs of 799 and 800 units, one on
// each side of the limit.
TEST(EconomyRequestBodiesTest, WireTextAndCompression) {
  // The body is the plain JSON in every case: it is compared with the recorded request's body
  // whether or not gzipped is set.
  struct Case {
    std::string route;
    std::function<void(OperationTable&)> send;
    std::string body;
    bool gzipped;
  };
  // Each length is what 799 units leave after the fixed JSON around the text: 64 for
  // PurchaseMerchandise, 20 for FreshProduct and 24 for PurchaseDiscountProduct.
  const std::string a735(735, 'a');
  const std::string a779(779, 'n');
  const std::string a775(775, 'p');
  // The inner lambda captures a copy of ids, because it runs later in the loop, when this
  // parameter is gone.
  auto merchandise = [](std::string ids) {
    return [ids](OperationTable& t) {
      t.Await(t.Client<MerchandiseClient>().PurchaseMerchandiseAsync(
          {.MerchandiseIDs = ids, .FunctionBlockIdx = 0, .IsExploreBlock = true}));
    };
  };
  // Takes a Text, not a string, so that std::nullopt can stand for an unset name.
  auto product = [](Text name) {
    return [name](OperationTable& t) { t.Await(t.Client<ExoticClient>().FreshProductAsync({.ExoticMapName = name})); };
  };
  // The flag and number left at their defaults are still written. With 83 fixed units, 700 + 16
  // letters make 799 and 700 + 17 make 800.
  auto exotic = [](std::string unique, std::string product) {
    return [unique, product](OperationTable& t) {
      t.Await(t.Client<ExoticClient>().ExoticPurchaseAsync({.ExoticUniqueIDs = unique, .ProductIDs = product}));
    };
  };
  // With 775 letters, 24 fixed units and one CJK character the body has 800 units but 802 bytes.
  auto discount = [](std::string id) {
    return [id](OperationTable& t) {
      t.Await(t.Client<StoreClient>().PurchaseDiscountProductAsync({.ProductId = id, .Num = 0}));
    };
  };
  const Case cases[] = {
      {"/Summon/ChangeUpRoleConfirm",
       [](OperationTable& t) {
         t.Await(t.Client<SummonClient>().ChangeUpRoleConfirmAsync({.CurrentPool = 2, .SelectingRoleIDs = "r1"}));
       },
       R"({"currentPool":2,"selectingRoleIDs":"r1"})", false},
      {"/Exotic/StartExoticGate",
       [](OperationTable& t) {
         t.Await(t.Client<ExoticClient>().StartExoticGateAsync({.CurrentTeam = -1, .PortalOptionIndex = INT32_MIN}));
       },
       R"({"currentTeam":-1,"portalOptionIndex":-2147483648})", false},
      {"/Exotic/FreshProduct", product(std::nullopt), "{}", false},
      {"/Exotic/FreshProduct", product(a779), R"({"exoticMapName":")" + a779 + R"("})", false},
      {"/Exotic/FreshProduct", product(a779 + "n"), R"({"exoticMapName":")" + a779 + R"(n"})", true},
      {"/Exotic/ExoticPurchase", exotic(std::string(700, 'u'), std::string(16, 'p')),
       R"({"exoticUniqueIDs":")" + std::string(700, 'u') + R"(","productIDs":")" + std::string(16, 'p') +
           R"(","productHeritage":false,"currentExoticNum":0})",
       false},
      {"/Exotic/ExoticPurchase", exotic(std::string(700, 'u'), std::string(17, 'p')),
       R"({"exoticUniqueIDs":")" + std::string(700, 'u') + R"(","productIDs":")" + std::string(17, 'p') +
           R"(","productHeritage":false,"currentExoticNum":0})",
       true},
      {"/Merchandise/PurchaseMerchandise", merchandise(a735),
       R"({"merchandiseIDs":")" + a735 + R"(","functionBlockIdx":0,"isExploreBlock":true})", false},
      {"/Merchandise/PurchaseMerchandise", merchandise(a735 + "a"),
       R"({"merchandiseIDs":")" + a735 + R"(a","functionBlockIdx":0,"isExploreBlock":true})", true},
      // A CJK character is one unit however many bytes it takes.
      {"/Store/PurchaseDiscountProduct", discount(a775), R"({"productId":")" + a775 + R"(","num":0})", false},
      {"/Store/PurchaseDiscountProduct", discount(a775 + "\xE5\x8C\x85"),
       R"({"productId":")" + a775 + "\xE5\x8C\x85" + R"(","num":0})", true},
  };
  OperationTable table;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route + " " + std::to_string(c.body.size()) + " bytes");
    // The content of the reply isn't checked here, so an empty object is enough for every route.
    table.backend.Reply("POST", c.route, {.body = "{}"});
    // One table serves all cases, so requests recorded earlier are dropped before the count below.
    table.backend.ClearRequests();
    c.send(table);
    auto requests = table.backend.Requests();
    // An assertion that ends the test, because the next lines index requests[0].
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].body, c.body);
    // For a plain body the header has to be missing altogether, hence nullopt and not an empty
    // text.
    EXPECT_EQ(requests[0].Header("Content-Encoding"), c.gzipped ? std::optional<std::string>("gzip") : std::nullopt);
    EXPECT_EQ(requests[0].Header("Content-Type"), "application/json");
  }
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
