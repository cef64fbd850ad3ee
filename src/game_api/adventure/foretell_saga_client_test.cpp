#include <gtest/gtest.h>

#include "game_api/adventure/foretell_client.h"
#include "game_api/adventure/saga_client.h"
#include "game_api/adventure/testing/adventure_fixtures.h"
#include "platform/json/json.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

TEST(ForetellClientTest, EveryOperationCarriesItsRecords) {
  const std::string info = R"({"foretellInfo":)" + kForetellInfo + "}";
  OperationTable table;
  table.Check({
      Row(&ForetellClient::InitForetellAsync, "Foretell", "InitForetell", R"({"blockIdx":7,"isExploreBlock":true})",
          info),
      Row(&ForetellClient::RefreshForetellOptionAsync, "Foretell", "RefreshForetellOption",
          R"({"blockIdx":7,"optionIdx":1,"isExploreBlock":true})", info),
      Row(&ForetellClient::ChooseForetellAsync, "Foretell", "ChooseForetell",
          R"({"blockIdx":7,"selectedIndices":[0,2],"isExploreBlock":true})", R"({"selectedIDs":["o1","o3"]})"),
  });
}

TEST(SagaClientTest, EveryOperationCarriesItsRecords) {
  const std::string choice = R"({"blockIdx":3,"selectingChoice":1,"successRateList":[60,30,10]})";
  OperationTable table;
  table.Check({
      Row(&SagaClient::SagaConfirmAsync, "Saga", "SagaConfirm", choice,
          R"({"sagaStatusInt":2,"generatedEventReply":)" + kEventItem + "}"),
      Row(&SagaClient::OnGemClickedAsync, "Saga", "OnGemClicked", choice,
          R"({"gemCost":20,"sagaStatusInt":1,"generatedEventReply":)" + kEventItem + "}"),
      Row(&SagaClient::WatchSagaGuaranteeAdsAsync, "Saga", "WatchSagaGuaranteeAds",
          R"({"blockIdx":3,"selectingChoice":2})",
          R"({"sagaStatusInt":7,"generatedEventReply":)" + kEventItem + R"(,"adsWatchedTime":[1,1]})"),
  });
}

TEST(ForetellSagaRecordsTest, RequestsAreWrittenInOrderWithTheirValueMembers) {
  ExpectWritten({
      {Platform::Json::Write(InitForetellArg{}), R"({"blockIdx":0,"isExploreBlock":false})"},
      {Platform::Json::Write(RefreshForetellOptionArg{}), R"({"blockIdx":0,"optionIdx":0,"isExploreBlock":false})"},
      {Platform::Json::Write(ChooseForetellArg{}), R"({"blockIdx":0,"isExploreBlock":false})"},
      {Platform::Json::Write(ChooseForetellArg{.SelectedIndices = std::vector<int32_t>{}}),
       R"({"blockIdx":0,"selectedIndices":[],"isExploreBlock":false})"},
      {Platform::Json::Write(SagaConfirmArg{}), R"({"blockIdx":0,"selectingChoice":0})"},
      {Platform::Json::Write(OnGemClickedArg{.SuccessRateList = std::vector<int32_t>{50}}),
       R"({"blockIdx":0,"selectingChoice":0,"successRateList":[50]})"},
      {Platform::Json::Write(WatchSagaGuaranteeAdsArg{}), R"({"blockIdx":0,"selectingChoice":0})"},
  });
}

TEST(ForetellSagaRecordsTest, NullNumbersMakeTheReplyUndecodable) {
  OperationTable table;
  ExpectUndecodable(table, {
      {Row(&SagaClient::SagaConfirmAsync, "Saga", "SagaConfirm", "{}", R"({"sagaStatusInt":null})"),
       kRecords + "SagaConfirmReply"},
      {Row(&SagaClient::OnGemClickedAsync, "Saga", "OnGemClicked", "{}", R"({"gemCost":null})"),
       kRecords + "OnGemClickedReply"},
      {Row(&SagaClient::WatchSagaGuaranteeAdsAsync, "Saga", "WatchSagaGuaranteeAds", "{}",
           R"({"sagaStatusInt":null})"),
       kRecords + "WatchSagaGuaranteeAdsReply"},
      {Row(&ForetellClient::ChooseForetellAsync, "Foretell", "ChooseForetell", "{}", R"({"selectedIDs":"o1"})"),
       kRecords + "ChooseForetellReply"},
  });
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
