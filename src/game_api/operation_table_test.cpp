#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "game_api/client/app_client.h"
#include "game_api/testing/operation_table.h"

namespace Korvane::Services::Emberwake::Testing {
namespace {

struct Sample {
  std::optional<std::string> Name{};
  int32_t Level = 0;
};
GAME_RECORD(Sample, Name, Level);

class SampleClient : public GameApiClient {
 public:
  using GameApiClient::GameApiClient;
  virtual Platform::Task<Sample> EchoAsync(const Sample& body, Platform::CancellationToken ct = {}) {
    return Post<Sample>("Sample", "Echo", body, ct);
  }
  virtual Platform::Task<bool> IsOpenAsync(Platform::CancellationToken ct = {}) {
    return Post<bool>("Sample", "IsOpen", ct);
  }
};

TEST(OperationTableTest, RowsOfEachShapePass) {
  OperationTable table;
  table.Check({
      Row(&SampleClient::EchoAsync, "Sample", "Echo", R"({"name":"a","level":2})", R"({"level":3,"name":"b"})"),
      Row(&SampleClient::IsOpenAsync, "Sample", "IsOpen", "true"),
      Row(&AppClient::CheckAppVersionAsync, "App", "CheckAppVersion", R"({"netPath":{"appVersion":"0.5.1"}})"),
  });
}

// What the table is for: a fixture member the record does not carry, or carries under another
// name, fails its row.
TEST(OperationTableTest, DriftFailsTheRow) {
  struct Case {
    const char* request;
    const char* reply;
  };
  // Value members are always written, so every fixture carries "level".
  for (const Case& c : {Case{R"({"name":"a","level":2,"extra":1})", R"({"level":0})"},
                        Case{R"({"level":0})", R"({"Level":3})"}, Case{R"({"nAme":"a","level":0})", R"({"level":0})"}}) {
    SCOPED_TRACE(std::string(c.request) + " / " + c.reply);
    OperationTable table;
    EXPECT_NONFATAL_FAILURE(table.Check({Row(&SampleClient::EchoAsync, "Sample", "Echo", c.request, c.reply)}),
                            "Value(");
  }
}

}  // namespace
}  // namespace Korvane::Services::Emberwake::Testing
