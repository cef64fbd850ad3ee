// Writing records by the rules handed to the writer instead of their family's.
#include <gtest/gtest.h>

#include <map>

#include "platform/json/json.h"
#include "platform/json/record.h"

namespace Platform::Json {
namespace {

enum class Stage : int32_t { Open = 0, Paid = 2 };
JSON_ENUM(Stage, Open, Paid);

struct Line {
  int64_t ItemId = 0;
  std::optional<std::string> Note{};
  bool operator==(const Line&) const = default;
};
GAME_RECORD(Line, ItemId, Note);

struct Order {
  int64_t OrderId = 0;
  Stage State = Stage::Open;
  std::optional<int64_t> Parent{};
  std::vector<Line> Lines{};
  std::map<int32_t, Line> ByIndex{};
  int64_t Receipt = 0;
  int64_t Amount = 0;
  bool operator==(const Order&) const = default;
};
// The last two members carry options of their own, which hold over any rules.
GAME_RECORD(Order, OrderId, State, Parent, Lines, ByIndex, (Receipt, Name("receipt_no")), (Amount, AsString));

Order Sample() {
  Order order{.OrderId = 9007199254740993, .State = Stage::Paid, .Lines = {{.ItemId = 5, .Note = "gift"}},
              .Receipt = 12, .Amount = 300};
  order.ByIndex[1] = Line{.ItemId = 6};
  return order;
}

TEST(GivenRules, ReplaceTheFamilysRulesDownToNestedRecordsButNotMembersOwnOptions) {
  const Order order = Sample();
  EXPECT_EQ(Write(order),
            R"({"orderId":"9007199254740993","state":2,"lines":[{"itemId":"5","note":"gift"}],)"
            R"("byIndex":{"1":{"itemId":"6"}},"receipt_no":"12","amount":"300"})");
  EXPECT_EQ(Write(order, {.rules = kDefaultRulesEverywhere}),
            R"({"OrderId":9007199254740993,"State":2,"Parent":null,"Lines":[{"ItemId":5,"Note":"gift"}],)"
            R"("ByIndex":{"1":{"ItemId":6,"Note":null}},"receipt_no":12,"Amount":"300"})");
  Rules by_name = kDefaultRulesEverywhere;
  by_name.enums = EnumForm::Name;
  EXPECT_EQ(ToDocument(order, by_name).at("State"), "Paid");
}

TEST(GivenRules, ReadingTakesBothForms) {
  const Order order = Sample();
  const std::string family = Write(order);
  const std::string plain = Write(order, {.rules = kDefaultRulesEverywhere});
  EXPECT_EQ(Parse<Order>(family), order);
  EXPECT_EQ(Parse<Order>(plain), order);
  EXPECT_EQ(Parse<std::vector<Order>>("[" + plain + "," + family + "]"), (std::vector<Order>{order, order}));
}

}  // namespace
}  // namespace Platform::Json
