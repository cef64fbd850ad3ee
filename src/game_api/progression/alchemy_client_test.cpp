/*
 * Exercises the alchemy client and its records, with most attention on time values. The end time
 * is plain text and takes whatever the server sends, while the fresh time is parsed as a date-time
 * and can make a reply fail. The tests go from whole operations to single members, then to request
 * writing and refused replies.
 */
#include "game_api/progression/alchemy_client.h"

#include <gtest/gtest.h>

#include "game_api/testing/record_checks.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

using C = AlchemyClient;

// The two times differ in form on purpose: the end time has no offset and is handed on as text,
// the fresh time carries +08:00.
TEST(AlchemyClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&C::StartAlchemyAsync, "Alchemy", "StartAlchemy",
          R"({"alchemyIDList":[{"item1":"herb","item2":3},{"item1":"ore","item2":1}]})",
          R"({"alchemyResult":)" + kRewardBundle +
              R"(,"alchemyEndTime":"2024-05-01 14:00:00","freshAlchemyTime":"2024-05-01T12:00:00+08:00"})"),
      Row(&C::ClaimAlchemyRewardAsync, "Alchemy", "ClaimAlchemyReward", R"({"rewardBundle":)" + kRewardBundle + "}"),
      Row(&C::SkipAlchemyAsync, "Alchemy", "SkipAlchemy", R"({"cost":40,"alchemyEndTime":"2024-05-01 12:30:00"})"),
      Row(&C::WatchSkipAlchemyAdsAsync, "Alchemy", "WatchSkipAlchemyAds",
          R"({"alchemyEndTime":"2024-05-01 13:00:00"})"),
  });
}

TEST(AlchemyClientTest, FreshAlchemyTimeKeepsItsOffset) {
  // "soon" is no time at all, yet the reply still parses because AlchemyEndTime is text.
  auto fresh = Platform::Json::Parse<StartAlchemyReply>(
                   R"({"freshAlchemyTime":"2024-05-01T12:00:00+08:00","alchemyEndTime":"soon"})")
                   .FreshAlchemyTime;
  // +08:00 is 8 * 60 = 480 minutes. Hour() gives the local 12, while the UTC ticks match 12 - 8 =
  // 4 o'clock on the same day.
  EXPECT_EQ(fresh.OffsetMinutes(), 480);
  EXPECT_EQ(fresh.Hour(), 12);
  EXPECT_EQ(fresh.UtcTicks(), Platform::DateTime(2024, 5, 1, 4).Ticks());
  // Left out, it is the minimum date-time at offset 0.
  auto absent = Platform::Json::Parse<StartAlchemyReply>("{}");
  EXPECT_EQ(absent.FreshAlchemyTime, Platform::DateTime());
  EXPECT_FALSE(absent.AlchemyResult);
  EXPECT_FALSE(absent.AlchemyEndTime);
}

TEST(AlchemyClientTest, RequestsWriteTheirPairsInOrder) {
  // An unset list is left out, but an empty one is written as []. Within a pair the unset Item1
  // disappears while Item2 stays even at 0, giving {"item2":0}. Pairs keep the order of the
  // vector.
  ExpectWritten({
      {Platform::Json::Write(StartAlchemyArg{}), "{}"},
      {Platform::Json::Write(StartAlchemyArg{.AlchemyIDList = std::vector<std::optional<StringInt32Tuple>>{}}),
       R"({"alchemyIDList":[]})"},
      {Platform::Json::Write(StartAlchemyArg{.AlchemyIDList = std::vector<std::optional<StringInt32Tuple>>{
           StringInt32Tuple{.Item1 = "b", .Item2 = 2}, StringInt32Tuple{.Item2 = 0}}}),
       R"({"alchemyIDList":[{"item1":"b","item2":2},{"item2":0}]})"},
  });
}

TEST(AlchemyClientTest, BadTimesAndNullNumbersMakeTheReplyUndecodable) {
  OperationTable table;
  const std::string start = kRecords + "StartAlchemyReply";
  // The fresh time may be absent but not null, and it must be a date-time text: a word or a bare
  // number is refused. In the last row the null cost is enough to fail, since Cost is a plain
  // integer.
  ExpectUndecodable(table, {
      {Row(&C::StartAlchemyAsync, "Alchemy", "StartAlchemy", "{}", R"({"freshAlchemyTime":null})"), start},
      {Row(&C::StartAlchemyAsync, "Alchemy", "StartAlchemy", "{}", R"({"freshAlchemyTime":"tomorrow"})"), start},
      {Row(&C::StartAlchemyAsync, "Alchemy", "StartAlchemy", "{}", R"({"freshAlchemyTime":1714536000})"), start},
      {Row(&C::SkipAlchemyAsync, "Alchemy", "SkipAlchemy", R"({"cost":null,"alchemyEndTime":null})"),
       kRecords + "SkipAlchemyReply"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
