/*
 * Checks the product list, the price text of a product and the conversion between decimal texts
 * and hundredths, mostly at their edges. The tests of the list reach it through the shared
 * Instance and count on finding it empty, whatever an earlier test put there. Each makes its
 * TestEngine before anything else.
 */
#include <gtest/gtest.h>

#include <limits>

#include "payment/agents/price_text.h"
#include "payment/agents/store_manager_iap.h"
#include "platform/engine/application.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Halvern::Config {
namespace {

using Product = std::shared_ptr<ProductInfoIAP>;

Product Make(const std::string& id, int32_t price) { return std::make_shared<ProductInfoIAP>(id, id + " name", price); }

// One "id=price" text per product in list order, so a single comparison checks order, prices and
// count. Entries are dereferenced unchecked, which holds because ReplaceProducts skips null ones.
std::vector<std::string> Listed() {
  std::vector<std::string> out;
  for (const auto& p : StoreManagerIAP::Instance().products) out.push_back(p->id + "=" + std::to_string(p->price));
  return out;
}

TEST(StoreManagerIAP, ReplacesInPlaceAndAppendsNewIds) {
  Platform::Testing::TestEngine engine;
  auto& store = StoreManagerIAP::Instance();
  store.ReplaceProducts({Make("a", 1), Make("b", 2)}, false);
  // From a=1, b=2: c=3 is appended third, a=10 takes the first place, the null is skipped, and
  // c=30 finds the c just appended and takes its place.
  store.ReplaceProducts({Make("c", 3), Make("a", 10), nullptr, Make("c", 30)}, false);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"a=10", "b=2", "c=30"}))
      << "in place, new ids after the old ones, the later of two equal ids at the earlier one's place";
  store.ReplaceProducts({Make("d", 4)}, true);
  EXPECT_EQ(Listed(), (std::vector<std::string>{"d=4"}));
}

TEST(StoreManagerIAP, LookupsShareTheListedObjectsAndMissesAreLogged) {
  Platform::Testing::TestEngine engine;
  // Has to exist before the first lookup, whose miss is looked for in the captured log.
  Platform::Testing::LogCapture log;
  auto& store = StoreManagerIAP::Instance();
  EXPECT_FALSE(store.GetProduct("gem_60"));
  EXPECT_TRUE(log.Contains("IAP product not fount by id : gem_60, products list count : 0"));

  auto gem = Make("gem_60", 599);
  gem->SetChannelId("ch-60").SetCount(2);
  store.ReplaceProducts({gem, Make("gem_300", 2999)}, false);
  // Compares shared pointers, so it passes only for the very object that was put in, not for an
  // equal copy.
  EXPECT_EQ(store.GetProductByChannelId("ch-60"), gem);
  EXPECT_FALSE(store.GetProduct("GEM_60")) << "ids match exactly";
  EXPECT_FALSE(store.GetProductByChannelId("none"));
  EXPECT_TRUE(log.Contains("IAP product not fount by channelId : none, products list count : 2"));

  store.SetProductsInvalid();
  ASSERT_TRUE(store.GetProduct("gem_300"));
  EXPECT_EQ(store.GetProduct("gem_300")->price, -1);
  // The test's own pointer is used here, not a new lookup: the -1 was written into the object that
  // the list shares with it.
  EXPECT_FALSE(gem->IsValid()) << "every holder sees the change";
  EXPECT_EQ(gem->PriceText(), "");
}

TEST(ProductInfoIAP, PriceTextIsExactWithTwoDecimalsInTheCulturesFormat) {
  Platform::Testing::TestEngine engine;
  // Set explicitly, since PriceText takes its separator from the current culture.
  Platform::Application::SetCultureName("en-US");
  struct Case {
    int32_t price;
    const char* text;
  };
  // 16777217 is 2^24 + 1, the first whole number a 32-bit float cannot hold; a price that went
  // through one would end in .16 instead of .17.
  const Case cases[] = {{1, "0.01"}, {100, "1.00"}, {599, "5.99"}, {0, ""}, {-1, ""},
                        {16777217, "167772.17"}, {std::numeric_limits<int32_t>::max(), "21474836.47"}};
  for (const Case& c : cases) EXPECT_EQ(ProductInfoIAP("p", "", c.price).PriceText(), c.text) << c.price;
  Platform::Application::SetCultureName("de-DE");
  EXPECT_EQ(ProductInfoIAP("p", "", 599).PriceText(), "5,99");

  ProductInfoIAP made("p", "Name", 5, ProductInfoIAP::ConsumeType::UnConsumable);
  EXPECT_FALSE(made.Consumable());
  EXPECT_TRUE(made.IsValid());
  EXPECT_EQ(made.isoCurrencyCode, "");
  // The 3 goes to count through the two-argument constructor, so the price keeps its default.
  EXPECT_FALSE(ProductInfoIAP("p", 3).IsValid()) << "price 0";
}

TEST(PriceText, HundredthsComeFromTheDecimalTextExactly) {
  struct Case {
    const char* text;
    const char* separator;
    std::optional<int64_t> hundredths;
  };
  // "4.99" is read even with "," as separator, because the text holds no "," and no grouping is in
  // force. The long values sit at the limits of int64_t: ...58.07 is its maximum and ...58.08 is
  // one too many, yet with a minus sign that same number is exactly the minimum.
  const Case cases[] = {
      {"0.29", ".", 29},     {"4.99", ".", 499},       {"4,99", ",", 499},       {"4.99", ",", 499},
      {"5", ".", 500},       {"5.", ".", 500},         {".5", ".", 50},          {"0.299", ".", 29},
      {"-0.299", ".", -29},  {" 3.10 ", ".", 310},     {"+1.05", ".", 105},      {"1e2", ".", std::nullopt},
      {"1,000.00", ".", std::nullopt}, {"", ".", std::nullopt}, {".", ".", std::nullopt}, {"-", ".", std::nullopt},
      {"92233720368547758.07", ".", std::numeric_limits<int64_t>::max()},
      {"92233720368547758.08", ".", std::nullopt},
      {"-92233720368547758.08", ".", std::numeric_limits<int64_t>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseHundredths(c.text, c.separator), c.hundredths) << c.text;
  EXPECT_EQ(FormatHundredths(-150), "-1.50");
  // The minimum has no positive counterpart in int64_t, so this fails for a formatter that simply
  // negates the value first.
  EXPECT_EQ(FormatHundredths(std::numeric_limits<int64_t>::min()), "-92233720368547758.08");
}

}  // namespace
}  // namespace Halvern::Config
