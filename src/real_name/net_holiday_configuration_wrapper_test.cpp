/*
 * Tests the holiday calendar in three layers: the conversions on hand-made files, the merge into
 * the shared tables, and the whole download against a local HTTP server. The fixture points the
 * content host at that server, and the tests run engine frames until a result arrives. Expected
 * table sizes are absolute, so each test relies on the tables of RealNameConfigManager being empty
 * when it begins.
 */
#include "real_name/net_holiday_configuration_wrapper.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "agent_hub/util/file_util.h"
#include "platform/android/default_android_side.h"
#include "platform/base/files.h"
#include "platform/base/settings.h"
#include "platform/rx/rx.h"
#include "real_name/idcheck_client_extension.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_settings.h"
#include "service_core/rest/rest_exchange.h"
#include "service_core/rest/testing/api_failure.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::Wrapper {
namespace {

using Config::RealNameConfigManager;
using Platform::DateTime;
using Platform::Testing::HttpReply;
using Platform::Testing::RawHttpServer;
using SyncResult = NetHolidayConfigurationWrapper::SyncResult;

// Midnight at UTC+8, the form in which the conversions return their days, so results can be
// compared directly.
DateTime China(int year, int month, int day) {
  return DateTime(year, month, day, 0, 0, 0, 0, RealNameConfigManager::kChinaOffsetMinutes);
}
// Midnight at UTC+8 is 16:00 UTC of the day before: 2026-10-01 becomes the seconds of 2026-09-30
// 16:00 UTC. A conversion that read the date in UTC would be one day early and fail these tests.
int64_t Unix(int year, int month, int day) { return China(year, month, day).ToUnixSeconds(); }

// 2026: a run of days off from Thursday 2026-10-01 (National Day, built in) for eight days, and
// the Sunday before and the Saturday after as work days.
const std::string kFile = R"({"VacationDays":[{"Item1":)" + std::to_string(Unix(2026, 10, 1)) +
                          R"(,"Item2":8}],"WorkingDays":[)" + std::to_string(Unix(2026, 9, 27)) + "," +
                          std::to_string(Unix(2026, 10, 10)) + "]}";

TEST(NetHolidayConversion, RunsGiveWeekdaysThatAreNoHolidayAndWorkDaysGiveWeekends) {
  Platform::Testing::TestEngine engine;
  EXPECT_FALSE(NetHolidayConfigurationWrapper::ConvertToTiaoXiuDays(std::nullopt));
  EXPECT_FALSE(NetHolidayConfigurationWrapper::ConvertToWorkDays(std::nullopt));

  VacationAndWorkdayConfig file;
  // The second run starts one hour into its day, which checks that the time of day in Item1 does
  // not matter.
  file.VacationDays = {
      {Unix(2026, 10, 1), 8},       // Thu 10-01 .. Thu 10-08; 10-01 to 10-03 are built in
      {Unix(2025, 1, 29) + 3600, 3},  // the Spring Festival, built in: adds nothing
      {Unix(2026, 10, 5), 2},       // repeats days already listed
      {Unix(2026, 3, 2), 0},        // no day
  };
  // A Sunday twice (once late in its day at UTC+8), a Tuesday, a Saturday.
  file.WorkingDays = {Unix(2026, 9, 27), Unix(2026, 9, 27) + 86399, Unix(2026, 9, 29), Unix(2026, 10, 10)};

  // From the first run 10-01 to 10-03 fall out as built in and 10-04 as a Sunday. The third run
  // offers 10-05 and 10-06 again, so four days remain.
  auto rest = NetHolidayConfigurationWrapper::ConvertToTiaoXiuDays(file);
  ASSERT_TRUE(rest);
  EXPECT_EQ(*rest, (std::vector<DateTime>{China(2026, 10, 5), China(2026, 10, 6), China(2026, 10, 7),
                                          China(2026, 10, 8)}))
      << "the weekend of the run is dropped";
  // 86399 seconds after midnight is 23:59:59 of the same Sunday, so 09-27 appears once; Tuesday
  // 09-29 is no weekend day and is left out.
  auto work = NetHolidayConfigurationWrapper::ConvertToWorkDays(file);
  ASSERT_TRUE(work);
  EXPECT_EQ(*work, (std::vector<DateTime>{China(2026, 9, 27), China(2026, 10, 10)}));

  // A Thursday run of four days adds the Thursday and the Friday.
  auto thursday = NetHolidayConfigurationWrapper::ConvertToTiaoXiuDays(
      VacationAndWorkdayConfig{.VacationDays = {{Unix(2027, 3, 4), 4}}});
  // The run covers 03-04 to 03-07; the last two are Saturday and Sunday.
  EXPECT_EQ(*thursday, (std::vector<DateTime>{China(2027, 3, 4), China(2027, 3, 5)}));
}

TEST(NetHolidayConversion, TheTablesOnlyGrowAndStaySorted) {
  Platform::Testing::TestEngine engine;
  auto& config = RealNameConfigManager::Instance();
  // Both lists are given out of order, so the sorted tables below come from the merge and not from
  // the input.
  NetHolidayConfigurationWrapper::UpdateWorkDaysAndTiaoXiuDays(
      std::vector<DateTime>{China(2026, 10, 10), China(2026, 9, 27)},
      std::vector<DateTime>{China(2026, 10, 8), China(2026, 10, 5)});
  // A later file with fewer days, one of them repeated in another form of the same date.
  NetHolidayConfigurationWrapper::UpdateWorkDaysAndTiaoXiuDays(
      std::vector<DateTime>{DateTime(2026, 9, 27, 5)}, std::vector<DateTime>{China(2026, 2, 20)});
  // Two nones must change nothing.
  NetHolidayConfigurationWrapper::UpdateWorkDaysAndTiaoXiuDays(std::nullopt, std::nullopt);
  // 05:00 on 09-27 is the same date at UTC+8 as the midnight already held, so it is not added.
  // 10-10 is missing from the second list and still stays.
  EXPECT_EQ(config.WorkDays, (std::vector<DateTime>{China(2026, 9, 27), China(2026, 10, 10)}));
  EXPECT_EQ(config.TiaoXiuDays, (std::vector<DateTime>{China(2026, 2, 20), China(2026, 10, 5), China(2026, 10, 8)}));
}

// Runs the real download path over a local server. Each test scripts the server's replies, calls
// Sync or subscribes itself, and then looks at the result, the tables and the cached file.
class NetHolidayDownloadTest : public ::testing::Test {
 protected:
  NetHolidayDownloadTest() {
    Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
    Config::RealNameSettings::Define();
    // The base ends in "/" while the expected route has a single slash after "game", so each
    // request also checks that the trailing one is removed.
    Platform::Settings::Override(std::string(Config::RealNameSettings::kContentHostKey), server.BaseUrl() + "/game/");
    http->SetBaseAddress(server.BaseUrl() + "/");
    // Set on the shared client so that a test can show it missing from the request.
    http->DefaultHeaders().Set("Authorization", "Bearer player-token");
    http->DefaultHeaders().Set("x-game-id", "2");
  }

  // Subscribes and runs frames until the one value arrives.
  SyncResult Sync() {
    std::optional<SyncResult> result;
    NetHolidayConfigurationWrapper::GetVacationAndWorkdayConfigAsync(client, http).Subscribe([&](const SyncResult& r) {
      result = r;
    });
    // If no value arrives, this expectation fails and the method returns null, which the tests
    // check before they use the result.
    EXPECT_TRUE(engine.RunUntil([&] { return result.has_value(); }));
    return result.value_or(nullptr);
  }
  std::string CacheText() {
    const std::string path = NetHolidayConfigurationWrapper::NetHolidayConfigCachePath();
    // A missing file reads as empty text, so a test can tell "nothing cached" without an error.
    return std::filesystem::exists(path) ? Platform::Files::ReadAll(path) : std::string();
  }

  // Members are built in this order and destroyed in reverse: the engine exists before the server
  // and the HTTP client and outlives both, and http must precede client, which takes it.
  Platform::Testing::TestEngine engine;
  RawHttpServer server;
  std::shared_ptr<Platform::Http::HttpClient> http = std::make_shared<Platform::Http::HttpClient>();
  std::shared_ptr<Idcheck::V1::IdcheckClient> client = std::make_shared<Idcheck::V1::IdcheckClient>("", http);
  const std::string route = "/game/RealNameVacation/VacationAndWorkdayConfig.data";
};

TEST_F(NetHolidayDownloadTest, AFileIsMergedAndCachedAndTheNextRequestCarriesItsDigest) {
  // The text/plain type shows that the file is accepted by its content, whatever type the host
  // declares.
  server.ReplyOnce("GET", route, {.body = kFile, .content_type = "text/plain"});
  auto result = Sync();
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->IsOk());
  auto& config = RealNameConfigManager::Instance();
  EXPECT_EQ(config.TiaoXiuDays.size(), 4u);  // 10-05 .. 10-08
  EXPECT_EQ(config.WorkDays, (std::vector<DateTime>{China(2026, 9, 27), China(2026, 10, 10)}));
  const std::string cached = CacheText();
  EXPECT_FALSE(cached.empty());

  auto first = server.Requests().at(0);
  EXPECT_EQ(first.method, "GET");
  EXPECT_EQ(first.target, route);
  EXPECT_FALSE(first.Header("If-None-Match")) << "no cached file yet";
  EXPECT_FALSE(first.Header("Authorization")) << "the player's token stays off the content host";
  EXPECT_EQ(first.Header("Accept"), "application/json");
  EXPECT_EQ(first.Header("Accept-Encoding"), "gzip");

  // Unchanged: Ok, and neither the tables nor the file change.
  server.ReplyOnce("GET", route, {.status = 304, .content_type = ""});
  result = Sync();
  EXPECT_TRUE(result && result->IsOk());
  // The hash is computed after the second exchange, yet must equal the one sent at its start; it
  // can do so only if the 304 left the cached file alone.
  EXPECT_EQ(server.Requests().at(1).Header("If-None-Match"),
            Halvern::FileUtil::GetMD5HashFromFile(NetHolidayConfigurationWrapper::NetHolidayConfigCachePath()));
  EXPECT_EQ(CacheText(), cached);
  EXPECT_EQ(config.TiaoXiuDays.size(), 4u);
}

TEST_F(NetHolidayDownloadTest, ABrokenFileKeepsTheLastGoodCalendar) {
  // A good file first, so that there is a calendar and a cached file to lose.
  server.ReplyOnce("GET", route, {.body = kFile});
  ASSERT_TRUE(Sync()->IsOk());
  const std::string cached = CacheText();
  auto& config = RealNameConfigManager::Instance();
  const auto rest_days = config.TiaoXiuDays;

  struct Case {
    const char* name;
    HttpReply reply;
    int32_t code;
  };
  // Code 35 passes through the mapping unchanged, while the empty 200 reply becomes 100. A count
  // of 65536 is one more than 16 bits hold and is refused while parsing. 9000000000000 seconds,
  // some 285,000 years, parses as a number and fails later, when it is turned into a date, hence
  // 502.
  const Case cases[] = {
      {"not JSON", {.body = "<html>maintenance</html>"}, 35},
      {"null", {.body = "null"}, 35},
      {"a run too long", {.body = R"({"VacationDays":[{"Item1":1,"Item2":65536}]})"}, 35},
      {"no body", {.body = ""}, 100},
      {"another status", {.status = 503, .body = R"({"msg":"busy"})"}, 503},
      {"a date past the calendar", {.body = R"({"WorkingDays":[9000000000000]})"}, 502},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.ReplyOnce("GET", route, c.reply);
    auto result = Sync();
    ASSERT_TRUE(result);
    ASSERT_FALSE(result->IsOk());
    EXPECT_EQ(result->Error().StatusCode, c.code);
    // Checked after every case, so the one that damages the saved file or the table is named by
    // the trace.
    EXPECT_EQ(CacheText(), cached);
    EXPECT_EQ(config.TiaoXiuDays, rest_days);
  }
  // The host's body is not kept: the error names the status only.
  server.ReplyOnce("GET", route, {.status = 503, .body = R"({"msg":"busy"})"});
  // Had the body been kept as the error's detail, the mapping would have shown its msg, "busy",
  // instead.
  EXPECT_EQ(Sync()->Error().LocalizationMessage, "Internal server error, status code: 503");
}

TEST_F(NetHolidayDownloadTest, TheDownloadRunsToItsOwnLimitWhoeverWaits) {
  // The caller gives up after 3 s; the file arrives later and is still merged.
  server.ReplyOnce("GET", route, {.body = kFile, .delay = std::chrono::milliseconds(300)});
  bool gave_up = false;
  (NetHolidayConfigurationWrapper::GetVacationAndWorkdayConfigAsync(client, http) |
   Platform::Rx::Timeout(std::chrono::seconds(3)))
      .Subscribe([](const SyncResult&) {}, [&](std::exception_ptr) { gave_up = true; });
  // The reply is held back 300 ms while the engine's clock moves on 3 s, so the caller's limit
  // passes first. The download's own limit of 10 s has not been reached.
  engine.Advance(3);
  ASSERT_TRUE(engine.RunUntil([&] { return gave_up; }));
  auto& config = RealNameConfigManager::Instance();
  // Still empty when the caller gives up, which proves that the merge awaited next comes from the
  // late reply.
  EXPECT_TRUE(config.WorkDays.empty());
  EXPECT_TRUE(engine.RunUntil([&] { return !config.WorkDays.empty(); }));

  // No answer within 10 s: 31.
  server.Reply("GET", route, {.action = HttpReply::Action::Stall});
  std::optional<SyncResult> late;
  NetHolidayConfigurationWrapper::GetVacationAndWorkdayConfigAsync(client, http).Subscribe([&](const SyncResult& r) {
    late = r;
  });
  // Exactly kDownloadTimeout; a longer limit in the wrapper would need this number changed too.
  engine.Advance(10);
  ASSERT_TRUE(engine.RunUntil([&] { return late.has_value(); }));
  EXPECT_EQ((*late)->Error().StatusCode, 31);
  EXPECT_EQ((*late)->Error().RawMessage, "NetWork TimeOut");
  // The wrapper's own wording, not the default "网络请求超时" of IdcheckFailureTexts.
  EXPECT_EQ((*late)->Error().LocalizationMessage, "网络超时");
}

TEST_F(NetHolidayDownloadTest, OnlyAReplyLeftGzipEncodedIsDecodedHereAndOnlyUnderItsExactName) {
  // With automatic decompression off, the gzip bytes reach the extension's own decoding; a client
  // that unpacks them itself would hide that step.
  auto raw = std::make_shared<Platform::Http::HttpClient>(Platform::Http::HttpClientOptions{.automatic_decompression = false});
  const std::string base = server.BaseUrl() + "/game";
  // Calls the extension directly, so the tables and the cached file are not involved. The base has
  // no trailing "/" here, the other form it accepts, and the empty digest means no If-None-Match.
  auto fetch = [&](HttpReply reply) {
    server.ReplyOnce("GET", route, std::move(reply));
    return IdcheckClientExtension::GetVacationAndWorkdayConfigAsync(client.get(), raw, base, "");
  };
  auto decoded = fetch({.body = kFile, .gzip = true});
  Services::Core::Testing::Finish(engine, decoded);
  EXPECT_EQ(decoded.Result().WorkingDays.size(), 2u);

  // The body really is gzip, but "GZIP" is not the exact name, so the compressed bytes go to the
  // JSON reader as they are and fail with 35.
  auto upper = Services::Core::Testing::ApiFailureOf(
      engine, fetch({.body = Services::Core::Rest::Compress(kFile), .headers = {{"Content-Encoding", "GZIP"}}}));
  EXPECT_EQ(upper.StatusCode(), 35);
  EXPECT_THAT(upper.Message(), ::testing::StartsWith("Could not deserialize the response body stream as "
                                                     "Korvane.RealName.Wrapper.VacationAndWorkdayConfig.\n"));
}

}  // namespace
}  // namespace Korvane::RealName::Wrapper
