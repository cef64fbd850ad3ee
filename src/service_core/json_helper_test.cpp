/*
 * Checks how typed values pass through record rules, the injected engine and files, and back
 * again, along with the digests and the singleton beneath the helpers. The fixture points
 * LogHelper at a new ConcreteLog, so a test can read the messages the facade logs. The test
 * without an engine relies on none being injected at that point; the later facade tests inject
 * their own.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <thread>

#include "platform/base/files.h"
#include "service_core/concrete_log.h"
#include "service_core/converters.h"
#include "service_core/json_helper.h"
#include "service_core/log_helper.h"
#include "service_core/md5.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Core {

// A record of a client whose settings carry the converters, and one that takes the int64 rule
// on a single member.
struct OrderArg {
  int64_t OrderId = 0;
  // An optional int64 stays a number under this record's rules: Parent 6 is written as 6, while
  // the plain OrderId 5 is written as "5".
  std::optional<int64_t> Parent{};
  std::optional<std::map<int32_t, int32_t>> Counts{};
};
JSON_RECORD_WITH(OrderArg, kConvertedRules, OrderId, Parent, Counts);

// A game record: its family writes "orderId" and the int64 as text.
struct StoredOrder {
  int64_t OrderId = 0;
  std::optional<std::string> ProductId{};
  std::vector<int64_t> Receipts{};
  bool operator==(const StoredOrder&) const = default;
};
GAME_RECORD(StoredOrder, OrderId, ProductId, Receipts);

struct PayArg {
  int64_t Amount = 0;
  int64_t Plain = 0;
  // The int8_t key makes the range narrow: 127 is the greatest key that can be read.
  std::map<int8_t, int32_t> Small{};
};
JSON_RECORD(PayArg, (Amount, With<ValueToStringConverter>), Plain, (Small, With<NumericDictionaryConverter>));

namespace {

using Libs::ConcreteJson;
using Libs::ConcreteJsonExtension;
using Libs::ConcreteLog;
using Libs::JsonHelper;
using Libs::LogHelper;
using Platform::Testing::LogCapture;

TEST(Converters, Int64AsTextAndNumberKeyedMaps) {
  OrderArg arg{.OrderId = 5, .Parent = 6, .Counts = std::map<int32_t, int32_t>{{7, 1}}};
  EXPECT_EQ(Platform::Json::Write(arg), R"({"OrderId":"5","Parent":6,"Counts":{"7":1}})");
  EXPECT_EQ(Platform::Json::Parse<OrderArg>(R"({"OrderId":"5"})").OrderId, 5);
  // Reading takes both forms, so a sender that writes the int64 as a plain number is understood
  // too.
  EXPECT_EQ(Platform::Json::Parse<OrderArg>(R"({"OrderId":5})").OrderId, 5);
  EXPECT_FALSE(Platform::Json::Parse<OrderArg>(R"({"Counts":null})").Counts);
  // A key that is no number fails the whole parse, and the message names the key and the type it
  // should have had.
  EXPECT_THAT([] { Platform::Json::Parse<OrderArg>(R"({"Counts":{"x":1}})"); },
              ::testing::ThrowsMessage<Platform::JsonSerializationException>(
                  ::testing::StrEq("failed to parse json property x into int32")));
  EXPECT_EQ(Platform::Json::Write(PayArg{.Amount = -3, .Plain = 4, .Small = {{-8, 1}}}),
            R"({"Amount":"-3","Plain":4,"Small":{"-8":1}})");
  // White space around a number key is ignored, so " 127 " is found under 127.
  EXPECT_EQ(Platform::Json::Parse<PayArg>(R"({"Small":{" 127 ":1}})").Small.at(127), 1);
}

class JsonHelperTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log_ = std::make_shared<ConcreteLog>();
    LogHelper::Instance().Init(log_, true);
  }
  Platform::Testing::TestEngine engine_;
  std::shared_ptr<ConcreteLog> log_;
};

TEST_F(JsonHelperTest, WithoutAnEngineLogsAndAnswersDefaults) {
  auto& helper = JsonHelper::Instance();
  EXPECT_EQ(helper.ToJson(OrderArg{}, false), "");
  EXPECT_EQ(helper.ParseJson<OrderArg>("{\"OrderId\":1}").OrderId, 0);
  EXPECT_EQ(helper.LoadJson<int32_t>("/nowhere"), 0);
  helper.SaveJson(1, "/nowhere", false);
  // The whole list is compared, so each call has to log exactly one message, in the order of the
  // calls above.
  EXPECT_EQ(*log_->GetAllLog(), (std::vector<std::string>{"ToJson fail, IJson is null", "ParseJson fail, IJson is null",
                                                          "LoadJson fail, IJson is null",
                                                          "SaveJson fail, IJson is null"}));
}

TEST_F(JsonHelperTest, ConcreteJsonRoundTripsThroughFiles) {
  auto& helper = JsonHelper::Instance();
  helper.Inject(std::make_shared<ConcreteJson>());
  OrderArg arg{.OrderId = 9};
  EXPECT_EQ(helper.ToJson(arg, false), R"({"OrderId":9,"Parent":null,"Counts":null})");
  EXPECT_EQ(helper.ToJson(std::vector<int>{1}, true), "[\n  1\n]");
  EXPECT_EQ(helper.ParseJson<OrderArg>("null").OrderId, 0);
  EXPECT_EQ(helper.ParseJson<int32_t>("null"), 0);
  // The two bad texts fail at different stages: "{" is not complete JSON and stops the reader,
  // while "[]" reads well but cannot be decoded as a record.
  EXPECT_THROW(helper.ParseJson<OrderArg>("{"), Platform::JsonReaderException);
  EXPECT_THROW(helper.ParseJson<OrderArg>("[]"), Platform::JsonSerializationException);

  const std::string path = engine_.PersistentPath() + "/order.json";
  helper.SaveJson(arg, path, true);
  EXPECT_EQ(helper.LoadJson<OrderArg>(path).OrderId, 9);
  // The streaming assets are refused, as for every text write.
  LogCapture log;
  // The refusal raises nothing: SaveJson returns normally, no file appears and the only sign is
  // the engine log.
  helper.SaveJson(arg, engine_.StreamingPath() + "/x.json", true);
  EXPECT_FALSE(Platform::Files::Exists(engine_.StreamingPath() + "/x.json"));
  EXPECT_TRUE(log.Contains("无法在非编辑器平台中向streamingAssetsPath写入数据"));
}

TEST_F(JsonHelperTest, ConcreteJsonWritesByTheDefaultsAndReadsEarlierTextToo) {
  auto& helper = JsonHelper::Instance();
  helper.Inject(std::make_shared<ConcreteJson>());
  // The id is 2^53 + 1, which a double cannot hold; a detour through floating point would give
  // 9007199254740992 and fail the comparisons below.
  StoredOrder order{.OrderId = 9007199254740993, .Receipts = {7}};
  EXPECT_EQ(helper.ToJson(order, false), R"({"OrderId":9007199254740993,"ProductId":null,"Receipts":[7]})");
  EXPECT_EQ(helper.ParseJson<StoredOrder>(helper.ToJson(order, true)), order);
  // Text written by the record family's rules, as stored before.
  EXPECT_EQ(helper.ParseJson<StoredOrder>(R"({"orderId":"9007199254740993","receipts":["7"]})"), order);
}

TEST(ToJsonOrDefault, GivesTheDefaultAndLogsOnce) {
  LogCapture log;
  EXPECT_EQ(ConcreteJsonExtension::ToJsonOrDefault<int32_t>("not json", 7), 7);
  // Counted before the last call below, which fails and falls back as well.
  EXPECT_EQ(log.Count(Platform::LogType::Exception, "JsonReaderException"), 1u);
  // A number in quotes converts to 12, but a boolean does not convert, so the next call gives the
  // default 7.
  EXPECT_EQ(ConcreteJsonExtension::ToJsonOrDefault<int32_t>("\"12\"", 7), 12);
  EXPECT_EQ(ConcreteJsonExtension::ToJsonOrDefault<int32_t>("true", 7), 7);
}

TEST(ServiceCoreMd5, MatchesTheKitDigests) {
  EXPECT_EQ(MD5::GetHashFromString("abc", 1), "900150983cd24fb0d6963f7d28e17f72");
  // The base64 text of a 16-byte digest has 24 characters; the 22 expected here are those without
  // the two "=" at the end. The 30 in the next call is more than the text has, hence the
  // exception.
  EXPECT_EQ(MD5::GetBase64HashFromString("abc", 1, 2), "kAFQmDzST7DWlj99KOF/cg");
  EXPECT_THROW(MD5::GetBase64HashFromBytes("abc", 1, 30), Platform::ArgumentOutOfRangeException);
  EXPECT_EQ(MD5::GetHashFromFile("/no/such/file", 1), "");
}

struct Counter {
  // The count is atomic because, if the singleton did build more than one instance, the
  // constructors could run on several threads at once.
  Counter() { ++made; }
  static inline std::atomic<int> made{0};
};

TEST(Singleton, ConcurrentFirstReadersGetOneInstance) {
  std::vector<std::thread> threads;
  // Sized before the threads start, so each one writes its own slot and the vector never
  // reallocates under them.
  std::vector<Counter*> seen(8);
  for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = &Libs::Singleton<Counter>::Instance(); });
  // Joining first makes every slot written and visible before the comparisons read it.
  for (auto& t : threads) t.join();
  EXPECT_EQ(Counter::made.load(), 1);
  for (auto* p : seen) EXPECT_EQ(p, seen[0]);
}

}  // namespace
}  // namespace Korvane::Services::Core
