/*
 * Pins how the shop and heritage operations map onto their routes and JSON. Each table row ties a
 * client method to its area, its operation, a request text and a reply text, which the shared
 * OperationTable works through. The records tests then look at the codecs from both ends: the
 * exact text a request is written as, and replies whose numbers are null.
 */
#include <gtest/gtest.h>

#include "game_api/adventure/heritage_client.h"
#include "game_api/adventure/relics_client.h"
#include "game_api/adventure/testing/adventure_fixtures.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

// The argument record is PruchaseRelicsArg, yet the route and the reply say PruchaseRelic, so the
// names cannot be derived from one another and are spelled out here.
TEST(RelicsClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&RelicsClient::GenerateRelicsAsync, "Relics", "GenerateRelics", R"({"blockIdx":5,"isExploreBlock":true})",
          R"({"generatedRelics":["rl1","rl2","rl3"]})"),
      Row(&RelicsClient::PruchaseRelicAsync, "Relics", "PruchaseRelic",
          R"({"relicDataIDs":"rl2","blockIdx":5,"isExploreBlock":true})", R"({"price":120})"),
      Row(&RelicsClient::PruchaseItemAsync, "Relics", "PruchaseItem",
          R"({"itemIDs":"potion","blockIdx":5,"isExploreBlock":false})", R"({"price":45})"),
  });
}

TEST(HeritageClientTest, EveryOperationCarriesItsRecords) {
  OperationTable table;
  table.Check({
      Row(&HeritageClient::PruchaseHeritageAsync, "Heritage", "PruchaseHeritage",
          R"({"selectedEquipIDs":"sword3","blockIdx":9,"isExploreBlock":true})",
          R"({"price":300,"heritagePoints":12})"),
  });
}

// A Text member left unset is omitted, while one set to "" is written as "relicDataIDs":"".
// Numbers and bools are written even at 0 and false, and a negative index such as -1 passes
// through unchecked.
TEST(RelicsHeritageRecordsTest, RequestsAreWrittenInOrderWithTheirValueMembers) {
  ExpectWritten({
      {Platform::Json::Write(GenerateRelicsArg{}), R"({"blockIdx":0,"isExploreBlock":false})"},
      {Platform::Json::Write(PruchaseRelicsArg{}), R"({"blockIdx":0,"isExploreBlock":false})"},
      {Platform::Json::Write(PruchaseRelicsArg{.RelicDataIDs = ""}),
       R"({"relicDataIDs":"","blockIdx":0,"isExploreBlock":false})"},
      {Platform::Json::Write(PruchaseItemArg{}), R"({"blockIdx":0,"isExploreBlock":false})"},
      {Platform::Json::Write(PruchaseHeritageArg{.SelectedEquipIDs = "e1", .BlockIdx = -1}),
       R"({"selectedEquipIDs":"e1","blockIdx":-1,"isExploreBlock":false})"},
  });
}

// In the heritage row price is a valid 1, so the null heritagePoints alone has to make that reply
// fail.
TEST(RelicsHeritageRecordsTest, NullNumbersMakeTheReplyUndecodable) {
  OperationTable table;
  ExpectUndecodable(table, {
      {Row(&RelicsClient::PruchaseRelicAsync, "Relics", "PruchaseRelic", "{}", R"({"price":null})"),
       kRecords + "PruchaseRelicReply"},
      {Row(&RelicsClient::PruchaseItemAsync, "Relics", "PruchaseItem", "{}", R"({"price":null})"),
       kRecords + "PruchaseItemReply"},
      {Row(&HeritageClient::PruchaseHeritageAsync, "Heritage", "PruchaseHeritage", "{}",
           R"({"price":1,"heritagePoints":null})"),
       kRecords + "PruchaseHeritageReply"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
