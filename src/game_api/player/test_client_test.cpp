/*
 * Checks the developer client in three ways: the route and reply of its operations, the exact JSON
 * of its two request records, and the reach of a request-token hook. The first and last go through
 * an OperationTable, which supplies the clients and a scripted backend; the middle one calls Write
 * alone.
 */
#include <gtest/gtest.h>

#include "game_api/testing/record_checks.h"
#include "game_api/player/common_data_client.h"
#include "game_api/player/test_client.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

using Platform::Json::Write;

// The replies alternate between true and false, so a method that returned a fixed value would fail
// on some row. Rows with one text carry a reply only; rows with two carry the request first.
TEST(TestClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&TestClient::InputFieldChangeAsync, "Test", "InputFieldChange",
          R"({"roleLevel":60,"roleStar":5,"equipStar":4,"runeStar":3})", "true"),
      Row(&TestClient::UnlockMapsAsync, "Test", "UnlockMaps", "true"),
      Row(&TestClient::AddItemAsync, "Test", "AddItem", R"({"input":"item_gold","num":500})", "false"),
      Row(&TestClient::FillCurrencyAsync, "Test", "FillCurrency", "true"),
      Row(&TestClient::FillRolesAsync, "Test", "FillRoles", "false"),
      Row(&TestClient::FillEquipsAsync, "Test", "FillEquips", "true"),
      Row(&TestClient::FillRunesAsync, "Test", "FillRunes", "false"),
      Row(&TestClient::FillChestsAsync, "Test", "FillChests", "true"),
      Row(&TestClient::FillIngredientsAsync, "Test", "FillIngredients", "false"),
      Row(&TestClient::FillSpecialItemsAsync, "Test", "FillSpecialItems", "true"),
  });
}

TEST(TestRecordsTest, RequestsAreWrittenInOrderWithTheirValueMembers) {
  // Integers are written even at 0. A text tells unset from empty: without Input the result is
  // {"num":2}, with Input "" it is {"input":"","num":1}.
  ExpectWritten({
      {Write(InputFieldChangeArg{}), R"({"roleLevel":0,"roleStar":0,"equipStar":0,"runeStar":0})"},
      {Write(InputFieldChangeArg{.RoleLevel = 1, .RoleStar = 2, .EquipStar = 3, .RuneStar = 4}),
       R"({"roleLevel":1,"roleStar":2,"equipStar":3,"runeStar":4})"},
      {Write(AddItemArg{.Num = 2}), R"({"num":2})"},
      {Write(AddItemArg{.Input = "", .Num = 1}), R"({"input":"","num":1})"},
  });
}

// The hooks belong to one client: the same shared HTTP client carries another client's calls
// without the developer client's request token.
TEST(TestClientTest, ARequestTokenHookStaysWithItsClient) {
  OperationTable table;
  // Client<TestClient>() must give the same client again further down, or the hook set here would
  // not be seen by the FillRunes call.
  table.Client<TestClient>().SetGetRequestToken([](const Platform::Http::HttpRequest&) { return 42; });
  table.backend.Reply("POST", "/Test/FillRunes", {.body = "true"});
  table.backend.Reply("POST", "/CommonData/MonthlyRefreshActions", {.body = "true"});
  EXPECT_TRUE(table.Await(table.Client<TestClient>().FillRunesAsync()));
  EXPECT_TRUE(table.Await(table.Client<CommonDataClient>().MonthlyRefreshActionsAsync()));
  const auto requests = table.backend.Requests();
  // Has to stop the test on a mismatch, because the lines below index both requests.
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].Header("x-request-token"), "42");
  EXPECT_FALSE(requests[1].Header("x-request-token"));
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
