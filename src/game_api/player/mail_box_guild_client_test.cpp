/*
 * Covers the mailbox and guild clients together, since both are thin wrappers over Post. Two tests
 * run their operations through the operation table, two more write requests and parse replies
 * without a client, and the last feeds the clients replies of the wrong type and expects decoding
 * to fail.
 */
#include <gtest/gtest.h>

#include "game_api/testing/record_checks.h"
#include "game_api/player/guild_client.h"
#include "game_api/player/mail_box_client.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

using Platform::Json::Parse;
using Platform::Json::Write;

// Several mails are named in one text, "m1,m2", not in a JSON list; only the claim-all reply uses
// a list. The rows without a request fixture belong to methods that take no body.
TEST(MailBoxClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&MailBoxClient::ClaimAttachmentsAsync, "MailBox", "ClaimAttachments", R"({"mailBoxIds":"m1,m2"})",
          R"({"rewardBundle":)" + kRewardBundle + R"(,"claimedMailId":"m1"})"),
      Row(&MailBoxClient::ClaimAllAttachmentsAsync, "MailBox", "ClaimAllAttachments",
          R"({"rewardBundle":)" + kRewardBundle + R"(,"claimedMailIdsList":["m1","m2","m3"]})"),
      Row(&MailBoxClient::GetMailPlatformNotifyInfoAsync, "MailBox", "GetMailPlatformNotifyInfo",
          R"({"claimStatus":{"a":1,"b":2}})"),
  });
}

// The fixtures spell the member "iDs"; "ids" or "IDs" would not match the record and would fail
// the row.
TEST(GuildClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&GuildClient::ApplyGuildCustomizeAsync, "Guild", "ApplyGuildCustomize", R"({"iDs":"skin_a"})", "true"),
      Row(&GuildClient::PurchaseGuildCustomizeAsync, "Guild", "PurchaseGuildCustomize", R"({"iDs":"skin_b"})",
          "false"),
  });
}

// A default Text is null and is left out, so an unset request becomes {} and not a member holding
// null.
TEST(MailBoxGuildRecordsTest, RequestsAreWrittenWithoutNullTexts) {
  ExpectWritten({
      {Write(ApplyGuildCustomizeArg{.IDs = "a"}), R"({"iDs":"a"})"},
      {Write(ApplyGuildCustomizeArg{}), "{}"},
      {Write(PurchaseGuildCustomizeArg{}), "{}"},
      {Write(ClaimAttachmentsArg{}), "{}"},
  });
}

// Callers can tell "nothing was sent" from "sent but empty": null and missing members leave the
// optional unset, while [] gives a list of size 0.
TEST(MailBoxGuildRecordsTest, RepliesReadNullsAsAbsentAndEmptiesAsPresent) {
  auto status = Parse<GetMailPlatformNotifyInfoReply>(R"({"claimStatus":{"a":1,"b":2}})").ClaimStatus;
  // ASSERT is needed here because the lines below dereference status, and the size check comes
  // before the lookups whose results are dereferenced unchecked.
  ASSERT_TRUE(status);
  ASSERT_EQ(status->size(), 2u);
  EXPECT_EQ(status->find(std::string_view("a"))->second, 1);
  EXPECT_EQ(status->find(std::string_view("b"))->second, 2);
  EXPECT_FALSE(Parse<GetMailPlatformNotifyInfoReply>(R"({"claimStatus":null})").ClaimStatus);
  EXPECT_FALSE(Parse<GetMailPlatformNotifyInfoReply>("{}").ClaimStatus);

  auto all = Parse<ClaimAllAttachmentsReply>(R"({"claimedMailIdsList":[]})");
  ASSERT_TRUE(all.ClaimedMailIdsList);
  EXPECT_TRUE(all.ClaimedMailIdsList->empty());
  EXPECT_FALSE(Parse<ClaimAllAttachmentsReply>("{}").ClaimedMailIdsList);
  EXPECT_FALSE(Parse<ClaimAttachmentsReply>(R"({"rewardBundle":null})").RewardBundle);
}

// The map's values are plain int32_t, so one bad value spoils the whole reply. Null is no number,
// 2147483648 is one above the int32_t maximum of 2147483647, and [1,2] is a list where an object
// is expected. The guild row shows that the quoted text "true" is not taken for a boolean.
TEST(MailBoxGuildRecordsTest, ClaimStatusValuesThatAreNoInt32MakeTheReplyUndecodable) {
  OperationTable table;
  const std::string type = kRecords + "GetMailPlatformNotifyInfoReply";
  ExpectUndecodable(table, {
      {Row(&MailBoxClient::GetMailPlatformNotifyInfoAsync, "MailBox", "GetMailPlatformNotifyInfo",
           R"({"claimStatus":{"a":null}})"),
       type},
      {Row(&MailBoxClient::GetMailPlatformNotifyInfoAsync, "MailBox", "GetMailPlatformNotifyInfo",
           R"({"claimStatus":{"a":2147483648}})"),
       type},
      {Row(&MailBoxClient::GetMailPlatformNotifyInfoAsync, "MailBox", "GetMailPlatformNotifyInfo",
           R"({"claimStatus":[1,2]})"),
       type},
      {Row(&GuildClient::ApplyGuildCustomizeAsync, "Guild", "ApplyGuildCustomize", "{}", R"("true")"), "bool"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
