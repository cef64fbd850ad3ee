/*
 * Runs the launcher's boot in a test engine with scripted services and checks where it ends: the
 * state, prompt and reason in BootStatus, the log, and the texts and buttons the player sees. A
 * test sets up the world's services before Load, because the boot calls them as its frames run.
 * Many tests script the version answer, and one puts the real client and an HTTP server behind it.
 * The prompt tests at the end stop the boot at its first service, so that they alone decide which
 * prompt shows.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "agent_hub/agent_hub.h"
#include "agent_hub/screen_adapt/adapt_manager.h"
#include "game_api/client/app_client.h"
#include "launcher/distro_information.h"
#include "launcher/get_asset_bundle_new.h"
#include "launcher/testing/launcher_world.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/http/content_decoding.h"
#include "platform/http/http_client.h"
#include "platform/ui/canvas.h"
#include "platform/ui/testing/ui_driver.h"
#include "platform_services/consent/privacy_view_manager.h"
#include "service_core/errors/api_exception.h"
#include "service_core/testing/core_environment.h"
#include "testing/gate.h"
#include "testing/log_capture.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"
#include "transport/dns/android_alipdns_helper.h"

namespace Korvane::Launcher {
namespace {

using Platform::Testing::HttpReply;
using Platform::Testing::LogCapture;
using Platform::Testing::RawHttpServer;
using Platform::Testing::TestEngine;
using Platform::UI::Testing::UiDriver;
using Services::Core::Errors::ApiException;
using Services::Core::Errors::ErrorResponse;
using Testing::LauncherWorld;

constexpr const char* kButton = "LauncherScene/Prompt/ConfirmButton";
constexpr const char* kMessage = "LauncherScene/Prompt/Message";
constexpr const char* kTip = "LauncherScene/TipText";

// The task has already failed when it is returned, so the time between two calls is the retry
// pause alone.
Platform::Task<AppVersionReply> Failing(std::exception_ptr error) {
  return Platform::Task<AppVersionReply>::FromException(std::move(error));
}

// Status -1 stands for a request that got no reply. The cancellation inside carries no time-out of
// its own.
std::exception_ptr TransportFailure() {
  return std::make_exception_ptr(ApiException<ErrorResponse>(
      "Error making api request", -1, std::nullopt, std::nullopt,
      std::make_exception_ptr(Platform::TaskCanceledException("A task was canceled."))));
}

// 101006 is one of the two error numbers GetNetPathFromServer answers with the ServerDown prompt.
// Details, when given, are turned into the version map.
std::exception_ptr Maintenance(std::optional<Services::Core::Errors::ErrorDetails> details = std::nullopt) {
  return std::make_exception_ptr(ApiException<ErrorResponse>(
      "Bad Request", 400, R"({"error":101006})", std::nullopt,
      ErrorResponse{.Error = 101006, .Msg = "维护中", .Errordetails = std::move(details)}, nullptr));
}

// Guards the order inside InitSDK. With everything held, five of the ten calls fall away: the
// three account-side additions, mail and payment. AgreementSetup and messaging run in both cases.
TEST(Boot, StartsTheServicesInOrderAndSkipsWhatTheFacadeHolds) {
  for (bool held : {false, true}) {
    SCOPED_TRACE(held ? "accounts, mail and payment held" : "nothing held");
    TestEngine engine;
    LauncherWorld world(engine);
    world.services->has_accounts = world.services->has_mail = world.services->has_payment = held;
    world.services->net_path = {{"AndroidBundlePath", "https://cdn.test"}, {"appVersion", "0.5.0"}};
    // In this play mode the boot stalls soon after the version check, which gives the test a
    // definite end without a download.
    world.Load([](GetAssetBundleNew& l) { l.playMode = EPlayMode::WebPlayMode; });
    ASSERT_TRUE(world.RunUntilEnded());
    std::vector<std::string> expected =
        held ? std::vector<std::string>{"Bootstrap", "EmberwakeIntegration", "AgreementSetup", "AddMessagingIntegration",
                                        "CheckAppVersionAsync"}
             : std::vector<std::string>{"Bootstrap", "EmberwakeIntegration", "AddAccountsIntegration",
                                        "AddAgreementIntegration", "AddRealNameIntegration", "AgreementSetup",
                                        "AddMailIntegration", "AddPaymentIntegration(false)",
                                        "AddMessagingIntegration", "CheckAppVersionAsync"};
    EXPECT_EQ(world.services->calls, expected);
  }
}

// A transport failure counts as a network failure, so it is retried and ends at the TimeOut
// prompt, whose button must stay dead until its countdown is over.
TEST(Boot, AServerThatNeverAnswersIsAskedFourTimesThenTheTimeOutPromptCountsDown) {
  TestEngine engine;
  LogCapture log;
  LauncherWorld world(engine);
  UiDriver ui;
  world.services->version = [](int) { return Failing(TransportFailure()); };
  world.Load();
  ASSERT_TRUE(world.RunUntilEnded());

  const auto& times = world.services->version_times;
  ASSERT_EQ(times.size(), 4u);
  // The base delay of 200 ms is doubled before each pause: 400, 800 and 1600 ms. The tolerance
  // covers the frame on which a pause happens to end.
  const double pauses[] = {0.4, 0.8, 1.6};
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(times[i + 1] - times[i], pauses[i], 0.05) << "pause " << i;
  // The fourth failure is final and announces no further pause.
  EXPECT_EQ(log.Count(Platform::LogType::Warning, "Operation failed. Retrying in "), 3u);
  // The exception as its own ToString gives it: the API failure leads with its reply text.
  EXPECT_TRUE(log.Contains("Operation failed. Retrying in 1600 ms. Exception: HTTP Response: \n\n"));
  EXPECT_TRUE(log.Contains("\n\nApiException: Error making api request"));
  EXPECT_TRUE(log.Contains("CheckGameVersion Failed"));
  // The prompt is already up when the exception reaches Boot, which therefore reports
  // StoppedAtPrompt and not Stalled.
  EXPECT_EQ(BootStatus::Current().state, BootState::StoppedAtPrompt);
  EXPECT_EQ(BootStatus::Current().prompt, PromptType::TimeOut);

  EXPECT_EQ(ui.TextOf(kMessage), "服务器连接超时");
  // One label a second; the click in each round proves that the button does nothing yet.
  for (const char* label : {"3秒", "2秒", "1秒"}) {
    EXPECT_EQ(ui.TextOf(kButton), label);
    ui.Click(kButton);  // inert while counting down
    EXPECT_FALSE(Platform::Application::QuitRequested());
    engine.RunFor(1.0);
  }
  // A little slack for the countdown's last step to put the final label on the button.
  engine.RunFrames(2);
  EXPECT_EQ(ui.TextOf(kButton), "确定");
  ui.Click(kButton);
  EXPECT_TRUE(Platform::Application::QuitRequested());
  EXPECT_TRUE(log.Contains("ForceQuit"));
}

TEST(Boot, MaintenanceReplacesTheTimeOutAndItsButtonQuitsAtOnce) {
  TestEngine engine;
  LogCapture log;
  LauncherWorld world(engine);
  UiDriver ui;
  world.services->version = [](int) { return Failing(Maintenance()); };
  world.Load();
  ASSERT_TRUE(world.RunUntilEnded());
  // The refusal is an ApiException, so it is retried like a lost connection before its error
  // number is looked at.
  EXPECT_EQ(world.services->version_times.size(), 4u);
  EXPECT_TRUE(log.Contains("ServerDown: 维护中"));
  // Without the version keys the boot ends behind the maintenance prompt, which says why.
  EXPECT_EQ(BootStatus::Current().state, BootState::StoppedAtPrompt);
  // The retries have run out before GetNetPathFromServer shows this prompt, so it is the later one
  // and stays.
  EXPECT_EQ(BootStatus::Current().prompt, PromptType::ServerDown);
  EXPECT_NE(BootStatus::Current().reason.find("no \"AndroidBundlePath\""), std::string::npos);
  EXPECT_EQ(ui.TextOf(kMessage), "游戏服务器维护中");
  // No countdown here: the label is final and the first click quits.
  EXPECT_EQ(ui.TextOf(kButton), "退出");
  ui.Click(kButton);
  EXPECT_TRUE(Platform::Application::QuitRequested());
}

// A refusal can carry the version map in its details. CheckGameVersion reads it like a normal
// reply, so the boot moves on while the maintenance prompt stays on screen.
TEST(Boot, MaintenanceWithBothVersionKeysGoesOnBehindItsPrompt) {
  TestEngine engine;
  LogCapture log;
  LauncherWorld world(engine);
  world.services->version = [](int) {
    return Failing(Maintenance(Services::Core::Errors::ErrorDetails{{"AndroidBundlePath", "https://cdn.test"},
                                                                     {"appVersion", "0.5.1"}}));
  };
  world.Load([](GetAssetBundleNew& l) { l.playMode = EPlayMode::WebPlayMode; });
  ASSERT_TRUE(world.RunUntilEnded());
  EXPECT_FALSE(log.Contains("CheckGameVersion Failed"));
  EXPECT_EQ(world.Launcher()->netPath, "https://cdn.test");
  EXPECT_EQ(BootStatus::Current().prompt, PromptType::ServerDown);
  // Stall sets its state whether or not a prompt is showing, which is why this is not
  // StoppedAtPrompt.
  EXPECT_EQ(BootStatus::Current().state, BootState::Stalled);  // play mode 3, after the version check
}

TEST(Boot, OtherErrorsAreRetriedWithoutTheTimeOutAndEndAtTheVersionInformationPrompt) {
  TestEngine engine;
  LogCapture log;
  LauncherWorld world(engine);
  UiDriver ui;
  // A FormatException is not among the types IsNetworkFailure accepts, so the retries run but no
  // TimeOut prompt follows.
  world.services->version = [](int) { return Failing(std::make_exception_ptr(Platform::FormatException("odd"))); };
  world.Load();
  ASSERT_TRUE(world.RunUntilEnded());
  EXPECT_EQ(world.services->version_times.size(), 4u);
  EXPECT_TRUE(log.Contains("Max retries reached. Error: FormatException: odd"));
  EXPECT_TRUE(log.Contains("GetNetPathFromServer Failed: odd"));
  EXPECT_TRUE(log.Contains("CheckGameVersion Failed"));
  EXPECT_EQ(BootStatus::Current().state, BootState::StoppedAtPrompt);
  // Shown by the handler in CheckGameVersion, which steps in when no prompt has answered the
  // failure.
  EXPECT_EQ(BootStatus::Current().prompt, PromptType::UpdatePackageError);
  // The error was no ApiException, so version_failure_ is empty and Boot describes the exception
  // itself.
  EXPECT_NE(BootStatus::Current().reason.find("version check failed: FormatException: odd"), std::string::npos)
      << BootStatus::Current().reason;
  EXPECT_EQ(ui.TextOf(kButton), "退出");
  ui.Click(kButton);
  EXPECT_TRUE(Platform::Application::QuitRequested());
}

TEST(Boot, OnlyTheFirstTwoPartsOfTheServerVersionArePrefixTested) {
  struct Row {
    const char* server;
    BootState state;
    std::optional<PromptType> prompt;
  };
  // "0.5.12" is cut to "0.5" and matches the installed version, while "0.51.0" is cut to "0.51"
  // and does not. Rows that pass the check end as Stalled because of the play mode, with no
  // prompt.
  const Row rows[] = {
      {"0.5", BootState::Stalled, std::nullopt},      {"0.5.0", BootState::Stalled, std::nullopt},
      {"0.5.12", BootState::Stalled, std::nullopt},   {"0.51.0", BootState::StoppedAtPrompt, PromptType::NeedUpdateAPK},
      {"0.6.0", BootState::StoppedAtPrompt, PromptType::NeedUpdateAPK},
      {"1.0.0", BootState::StoppedAtPrompt, PromptType::NeedUpdateAPK},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.server);
    // A new engine and world for each row, so no prompt or status from the row before is left
    // standing.
    TestEngine engine;
    LogCapture log;
    LauncherWorld world(engine);
    world.services->net_path = {{"AndroidBundlePath", "https://cdn.test"}, {"appVersion", row.server}};
    world.Load([](GetAssetBundleNew& l) { l.playMode = EPlayMode::WebPlayMode; });
    ASSERT_TRUE(world.RunUntilEnded());
    EXPECT_EQ(BootStatus::Current().state, row.state);
    EXPECT_EQ(BootStatus::Current().prompt, row.prompt);
    // Asking for an update is an answer, not an error: nothing is thrown, so the failure line must
    // not appear.
    EXPECT_FALSE(log.Contains("CheckGameVersion Failed"));
  }
}

// The services' distro id decides which store page the button opens.
TEST(Boot, TheStoreUpdateButtonOpensTheDistrosStorePageThenQuits) {
  TestEngine engine;
  LauncherWorld world(engine);
  UiDriver ui;
  world.services->distro_id = std::string(DistroInformation::TapTapDistro);
  world.services->net_path = {{"AndroidBundlePath", "https://cdn.test"}, {"appVersion", "0.6.0"}};
  // No play mode is needed, as the boot returns at the update prompt before it reaches the
  // resource system.
  world.Load();
  ASSERT_TRUE(world.RunUntilEnded());
  EXPECT_EQ(ui.TextOf(kMessage), "检测到新游戏包体\n请前往应用商店进行更新");
  EXPECT_EQ(ui.TextOf(kButton), "前往更新");
  ui.Click(kButton);
  // The whole list is compared, so a second opened page would fail as well.
  EXPECT_EQ(Platform::Application::OpenedUrls(), std::vector<std::string>{DistroInformation::TapTapURL()});
  EXPECT_TRUE(Platform::Application::QuitRequested());
}

TEST(Boot, AVersionReplyTheBootCannotGoOnWithEndsAtAPromptThatSaysWhatWasMissing) {
  using Map = std::map<std::string, std::string>;
  struct Row {
    const char* name;
    // No map at all and a map without a key are refused with different texts, so the reason tells
    // them apart.
    std::optional<Map> map;
    const char* reason;
  };
  // "5" splits into a single part and "0." into "0" and an empty one; either is refused before any
  // prefix is compared.
  const Row rows[] = {
      {"no map", std::nullopt, "The version reply has no version map."},
      {"no download root", Map{{"appVersion", "0.5.0"}}, "The version map has no \"AndroidBundlePath\"."},
      {"no app version", Map{{"AndroidBundlePath", "https://cdn.test"}}, "The version map has no \"appVersion\"."},
      {"one part", Map{{"AndroidBundlePath", "https://cdn.test"}, {"appVersion", "5"}}, "app version \"5\""},
      {"an empty second part", Map{{"AndroidBundlePath", "https://cdn.test"}, {"appVersion", "0."}},
       "app version \"0.\""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestEngine engine;
    LogCapture log;
    LauncherWorld world(engine);
    UiDriver ui;
    // These replies succeed as requests, so nothing is retried and the refusal comes from
    // CheckGameVersion alone.
    world.services->version = [map = row.map](int) {
      return Platform::FromResult(AppVersionReply{.NetPath = map, .Json = "{}"});
    };
    world.Load();
    ASSERT_TRUE(world.RunUntilEnded());
    EXPECT_TRUE(log.Contains("CheckGameVersion Failed"));
    EXPECT_EQ(BootStatus::Current().state, BootState::StoppedAtPrompt);
    EXPECT_EQ(BootStatus::Current().prompt, PromptType::UpdatePackageError);
    EXPECT_NE(BootStatus::Current().reason.find(row.reason), std::string::npos) << BootStatus::Current().reason;
    // The player reads the same message in all of these cases; the detail goes to the reason only.
    EXPECT_EQ(ui.TextOf(kMessage), "无法获取版本信息\n请尝试重新启动游戏");
  }
}

// Takes the client by value, so the coroutine's own frame keeps it alive until the reply arrives.
// Its exceptions pass through unchanged to the retry code.
Platform::Task<AppVersionReply> AskTheServer(std::shared_ptr<Services::Emberwake::AppClient> app) {
  auto call = app->CheckAppVersionAsync();
  Services::Emberwake::CheckAppVersionReply reply = co_await call;
  co_return AppVersionReply{.NetPath = reply.NetPath, .Json = "{}"};
}

// The real app-version client over the real HTTP stack: a failed version request ends behind
// the TimeOut prompt, and the end line names that failure, not the empty map it leaves. A reply
// whose body breaks or stalls after its head is such a failure too; one whose coding does not
// decode is no network failure and ends behind UpdatePackageError.
TEST(Boot, AFailedVersionRequestEndsAtAPromptWithItsOwnFailureNamed) {
  using namespace std::chrono_literals;
  // Used as a key, it makes the parser's message far longer than the 160 that Short keeps.
  const std::string long_key(5000, 'k');
  // A version reply of 2048 bytes whose head and first bytes go out; then the server holds (at a
  // gate that outlives the servers) or closes.
  const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2048\r\n\r\n";
  // Far shorter than the promised 2048 bytes, so the client has a good head and is still waiting
  // for the body.
  const std::string start = R"({"netPath":{"AndroidBundlePath":")";
  // Half of a good gzip reply: a stream that stops inside itself.
  const std::string packed = Platform::Http::GzipCompress(R"({"netPath":{"AndroidBundlePath":")" + long_key + "\"}}");
  const std::string half = packed.substr(0, packed.size() / 2);
  const std::string gzip_head = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Encoding: gzip\r\n";
  // Declared outside the loop, so it is destroyed after the servers whose hold callback waits on
  // it.
  Platform::Testing::Gate held;
  // Counted from within the server's callback while the test runs, hence atomic.
  std::atomic<int> heads_sent{0};
  struct Row {
    const char* name;
    HttpReply reply;
    const char* reason;
    // The default fits the rows that count as network failures; the two with undecodable gzip data
    // name the other prompt themselves.
    PromptType prompt = PromptType::TimeOut;
  };
  // The rows differ in what the client had when things went wrong: nothing, a head, part of a body
  // or a full body that does not decode. In the bad JSON row 32 bytes precede the word oops, which
  // is the offset the reason must keep.
  const Row rows[] = {
      {"a body cut short", {.raw = head + start},
       "version check failed: the version request failed: HttpRequestException: The connection broke before the reply "
       "body was complete."},
      {"a stall in the body",
       {.raw = head + start,
        .raw_hold_at = head.size() + start.size(),
        .hold = [&] {
          // Runs once for each attempt that got as far as the hold point, so the total can be
          // checked after the loop.
          ++heads_sent;
          held.Pass();
        }},
       "version check failed: the version request ran out of time: TaskCanceledException: The request was canceled due "
       "to the configured HttpClient.Timeout of 200 ms elapsing."},
      {"HTTP 500", {.status = 500, .body = "stack trace of the server"},
       "version check failed: the version check answered HTTP 500 (Server Error)"},
      {"a stall", {.action = HttpReply::Action::Stall},
       "version check failed: the version request ran out of time: TaskCanceledException: The request was canceled due "
       "to the configured HttpClient.Timeout of 200 ms elapsing."},
      {"bad JSON", {.body = R"({"netPath":{"AndroidBundlePath":oops}})"},
       "version check failed: the version reply (HTTP 200) does not read: JsonReaderException: The JSON text is "
       "malformed: The JSON document has an improper structure: missing or superfluous commas, braces, missing keys, "
       "etc. at byte 32."},
      {"JSON of another shape", {.body = R"({"netPath":{")" + long_key + R"(":[1]}})"},
       "version check failed: the version reply (HTTP 200) does not read: JsonSerializationException: "},
      // Only the close ends a body without a length: a stream cut there is a lost connection.
      {"a gzip body without a length, cut", {.raw = gzip_head + "\r\n" + half},
       "version check failed: the version request failed: HttpRequestException: The connection broke before the reply "
       "body was complete."},
      {"a body marked gzip that is not gzip", {.body = "not gzip at all", .headers = {{"Content-Encoding", "gzip"}}},
       "version check failed: IOException: The response body is not valid gzip data.", PromptType::UpdatePackageError},
      {"a gzip stream that stops inside its full length",
       {.raw = gzip_head + "Content-Length: " + std::to_string(half.size()) + "\r\n\r\n" + half},
       "version check failed: IOException: The response body is not valid gzip data.", PromptType::UpdatePackageError},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TestEngine engine;
    LogCapture log;
    RawHttpServer server;
    // The reply stands for the route, so each retry meets the same failure.
    server.Reply("POST", "/App/CheckAppVersion", row.reply);
    auto http = std::make_shared<Platform::Http::HttpClient>();
    http->SetBaseAddress(server.BaseUrl() + "/");
    // Short where the row waits for it; elsewhere long, so a loaded machine's slow head is
    // never taken for a stall.
    const bool stalls = row.reply.action == HttpReply::Action::Stall || row.reply.hold;
    // The four attempts of a stalled row wait 4 x 200 ms = 0.8 s, besides the retry pauses.
    http->SetTimeout(stalls ? 200ms : 10s);
    auto app = std::make_shared<Services::Emberwake::AppClient>("", http);
    LauncherWorld world(engine);
    world.services->version = [app](int) { return AskTheServer(app); };
    world.Load();
    ASSERT_TRUE(world.RunUntilEnded());

    const BootStatus& status = BootStatus::Current();
    // One call and three retries, whether the failure lay in the connection, the status or the
    // decoding.
    EXPECT_EQ(server.RequestCount(), 4u);
    EXPECT_EQ(status.state, BootState::StoppedAtPrompt);
    EXPECT_EQ(status.prompt, row.prompt);
    // Only the start is compared, because the JSON row of another shape goes on with the parser's
    // own shortened text.
    EXPECT_TRUE(status.reason.starts_with(row.reason)) << status.reason;
    // This is how the missing-key refusal ends. Its absence shows that the request's own failure
    // was reported and not the empty map left behind.
    EXPECT_EQ(status.reason.find("AndroidBundlePath\"."), std::string::npos) << status.reason;
    EXPECT_EQ(status.reason.find("stack trace"), std::string::npos) << "no reply body in the end line";
    // Short's limit plus the fixed words before it stay well under this; the 5000-letter key would
    // not.
    EXPECT_LT(status.reason.size(), 300u) << "a parser's text is cut short";
    EXPECT_TRUE(log.Contains("CheckGameVersion Failed"));
    if (row.reply.hold) held.Open();  // before the server goes, and for good
  }
  // A single row has a hold callback, so its four attempts make up the whole count.
  EXPECT_EQ(heads_sent, 4) << "each stalled attempt had its head";
}

// The error comes out of Bootstrap, the first call of InitSDK. No prompt has been shown by then,
// so the boot ends as Stalled and the step names the place.
TEST(Boot, AFailedStartLeavesTheTipAnimatingAndSaysWhyInTheStatus) {
  TestEngine engine;
  LauncherWorld world(engine);
  UiDriver ui;
  world.services->bootstrap_error = std::make_exception_ptr(Platform::InvalidOperationException("no facade"));
  world.Load();
  ASSERT_TRUE(world.RunUntilEnded());
  EXPECT_EQ(BootStatus::Current().state, BootState::Stalled);
  EXPECT_NE(BootStatus::Current().reason.find("services failed: InvalidOperationException: no facade"), std::string::npos)
      << BootStatus::Current().reason;
  // Samples the tip on 80 frames. The set must hold exactly the three animation phases, so an
  // extra text fails as surely as a frozen one. The wording is the one ShowLogoAndReset set, since
  // the boot never reached the next RestartTip.
  std::set<std::string> seen;
  for (int i = 0; i < 80; ++i) {
    seen.insert(ui.TextOf(kTip));
    engine.RunFrames(1);
  }
  EXPECT_EQ(seen, (std::set<std::string>{"初始化中.", "初始化中..", "初始化中..."}));
  EXPECT_TRUE(world.services->version_times.empty());
}

TEST(Boot, ThePrivacyGateWaitsForTheConsentOrTheReadyFlag) {
  TestEngine engine;
  LauncherWorld world(engine);
  // A refused result leaves isOK false, so the ready flag is the only way left through the gate.
  world.services->privacy = Privacy::PrivacyResult{false, "refused"};
  world.services->net_path = {{"AndroidBundlePath", "https://cdn.test"}, {"appVersion", "0.5.0"}};
  world.Load([](GetAssetBundleNew& l) { l.playMode = EPlayMode::WebPlayMode; });
  ASSERT_TRUE(world.RunUntilStep("privacy gate"));
  // Long enough for about 25 polls at 0.2 s, none of which may let the boot past.
  engine.RunFor(5);
  EXPECT_TRUE(world.services->version_times.empty());
  EXPECT_FALSE(BootStatus::Current().Ended());

  // The consent flow with the switch off opens the gate; the next test, 200 ms on, lets the boot go.
  auto setup = Privacy::PrivacyViewManager::Instance()->InitWithCommonHttpClient();
  double opened = Platform::Time::UnscaledTime();
  ASSERT_TRUE(engine.RunUntil([&] { return !world.services->version_times.empty(); }));
  // One poll interval of 0.2 s and a small margin for the frames around it.
  EXPECT_LE(world.services->version_times[0] - opened, 0.25);
}

TEST(Boot, TheStartUpHooksRunAroundTheLauncherScene) {
  TestEngine engine;
  LauncherWorld world(engine);
  world.services->bootstrap_error = std::make_exception_ptr(Platform::InvalidOperationException("stopped"));
  // What stands when the launcher scene is made: the hub and the DNS bridge's main thread, not
  // yet the orientation watcher.
  bool hub_before = false, dns_before = false, watcher_before = true;
  // The factory runs in the launcher's OnCreate, which makes it a probe for what exists at that
  // moment. The flags start at the opposite of the expected values, so a factory that never runs
  // fails the test too. It must be set before the engine boots the scene.
  GetAssetBundleNew::SetServicesFactory([&, services = world.services] {
    hub_before = Platform::Engine::Find("AgentHub") != nullptr;
    dns_before = Alibaba::pdns::Android::AndroidAlipdnsHelper::MainThreadId() == std::this_thread::get_id();
    watcher_before = ScreenAdapt::AdaptManager::InstanceIfAny() != nullptr;
    return services;
  });
  // Boots through the engine itself and not through the world's Load, so that the start-up hooks
  // run around the scene.
  Platform::Engine::Boot(kLauncherScene);
  EXPECT_TRUE(hub_before);
  EXPECT_TRUE(dns_before);
  EXPECT_FALSE(watcher_before);

  auto hub = Halvern::AgentHub::Instance();
  ASSERT_NE(hub, nullptr);
  EXPECT_EQ(Halvern::AgentHub::mainThread(), std::this_thread::get_id());
  EXPECT_TRUE(hub->unityAgentsCreated());
  EXPECT_TRUE(hub->Inited()) << "a distro without agents gets the empty ones";
  auto watcher = ScreenAdapt::AdaptManager::InstanceIfAny();
  ASSERT_NE(watcher, nullptr);
  EXPECT_EQ(watcher->Object()->Name(), "ScreenAdaptManager");
  EXPECT_NE(world.Launcher(), nullptr);

  // Both survive the launcher scene: the hub is the same one in the next.
  Platform::Engine::RegisterScene("Next", [] {});
  // The next scene builds nothing, so whatever is found afterwards has lived on from before.
  ASSERT_TRUE(Platform::Engine::LoadScene("Next"));
  engine.RunFrames(2);
  EXPECT_EQ(Halvern::AgentHub::Instance(), hub);
  EXPECT_EQ(ScreenAdapt::AdaptManager::InstanceIfAny(), watcher);
}

TEST(Boot, TheM4399DistroShowsItsLogoFirst) {
  // The lower bounds are the sums of the fades and pauses in ShowLogoAndReset: 1.8 s with the logo
  // and 0.1 s without. The upper ones leave room for frames.
  for (auto [name, least, most] : {std::tuple{"M4399", 1.8, 2.0}, {"Official", 0.1, 0.2}}) {
    SCOPED_TRACE(name);
    TestEngine engine;
    std::string config = Testing::kTestDistroConfig;
    // 8 is the length of "Official", so exactly the distro's name in the test config is exchanged.
    config.replace(config.find("Official"), 8, name);
    LauncherWorld world(engine, config);
    world.services->bootstrap_error = std::make_exception_ptr(Platform::InvalidOperationException("stopped"));
    float brightest = 0;
    auto& launcher = world.Load();
    double start = Platform::Time::UnscaledTime();
    ASSERT_TRUE(engine.RunUntil([&] {
      // Looked at on each frame, as the logo has faded out again by the time the services start.
      brightest = std::max(brightest, launcher._4399Logo->GetColor().a);
      // Bootstrap is the first recorded call and comes right after the logo part, so it marks the
      // end of the wait.
      return !world.services->calls.empty();
    }));
    double waited = Platform::Time::UnscaledTime() - start;
    EXPECT_GE(waited, least);
    EXPECT_LE(waited, most);
    // Full opacity must be reached for the one distro and must not be for the other.
    EXPECT_EQ(brightest > 0.99f, std::string(name) == "M4399");
  }
}

// The failed Bootstrap ends the boot without a prompt, so a test starts from a clear screen and a
// status with no prompt in it.
class PromptTest : public ::testing::Test {
 protected:
  // A launcher whose boot stopped at its start, so only the test shows prompts.
  PromptTest() {
    world_.services->bootstrap_error = std::make_exception_ptr(Platform::InvalidOperationException("stopped"));
    launcher_ = &world_.Load();
    // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(world_.RunUntilEnded());
  }
  TestEngine engine_;
  // Built from engine_, so it has to be declared after it; members are built in the order of their
  // declaration.
  LauncherWorld world_{engine_};
  UiDriver ui_;
  GetAssetBundleNew* launcher_;
};

// This prompt type has no text of its own: the message set in the scene stays, and a listener
// added from outside still gets the click.
TEST_F(PromptTest, AnUnknownPromptShowsWhatTheSceneGaveIt) {
  int pressed = 0;
  launcher_->comfirmBuuton->OnClick().Add([&] { ++pressed; });
  launcher_->promptText->SetText("scene text");
  launcher_->ShowPrompt(PromptType::UnknownError);
  engine_.RunFor(0.5);
  EXPECT_TRUE(ui_.Shown("LauncherScene/Prompt"));
  EXPECT_EQ(ui_.TextOf(kMessage), "scene text");
  EXPECT_EQ(ui_.TextOf(kButton), "确定");
  ui_.Click(kButton);
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(ui_.Shown(kTip));
}

TEST_F(PromptTest, WithoutAPromptPanelShowPromptChangesNothing) {
  // The launcher holds the panel weakly; clearing that reference is the same to it as a scene
  // without a panel.
  launcher_->prompt.reset();
  launcher_->ShowPrompt(PromptType::ServerDown);
  engine_.RunFrames(30);
  EXPECT_TRUE(ui_.Shown(kTip));
  EXPECT_FALSE(ui_.Shown("LauncherScene/Mask"));
  // ShowPrompt must give up before it touches the status. A prompt recorded but not shown would
  // make a later failure read as StoppedAtPrompt.
  EXPECT_FALSE(BootStatus::Current().prompt.has_value());
}

// The countdown starts at 10 s. After 5.2 s five steps have passed and 5 is shown; after 10.4 s it
// is over and the button works.
TEST_F(PromptTest, TheOverloadPromptClosesOnlyAfterItsCountdown) {
  launcher_->ShowPrompt(PromptType::ServerOverload);
  engine_.RunFrames(1);
  EXPECT_EQ(ui_.TextOf(kMessage), "当前请求人数较多\n请稍候重试");
  EXPECT_EQ(ui_.TextOf(kButton), "10秒");
  engine_.RunFor(5.2);
  EXPECT_EQ(ui_.TextOf(kButton), "5秒");
  // Clicked halfway through the countdown, so the panel must still be there.
  ui_.Click(kButton);
  EXPECT_TRUE(ui_.Shown("LauncherScene/Prompt"));
  engine_.RunFor(5.2);
  EXPECT_EQ(ui_.TextOf(kButton), "确定");
  ui_.Click(kButton);
  EXPECT_FALSE(ui_.Shown("LauncherScene/Prompt"));
  // The mask goes a moment after the panel, so it gets some time before the check.
  engine_.RunFor(0.3);
  EXPECT_FALSE(ui_.Shown("LauncherScene/Mask"));
  // Unlike the time-out prompt, this one lets the player carry on, so its button only closes it.
  EXPECT_FALSE(Platform::Application::QuitRequested());
}

TEST_F(PromptTest, AnotherPromptEndsACountdownAsItsLastStepDoes) {
  launcher_->ShowPrompt(PromptType::TimeOut);
  engine_.RunFor(1.2);
  // 1.2 s into a countdown of three, one step has passed.
  EXPECT_EQ(ui_.TextOf(kButton), "2秒");
  launcher_->ShowPrompt(PromptType::BundleDownloadError);
  // The first countdown had locked the button. The new prompt must unlock it at once, or its exit
  // button would be dead.
  EXPECT_TRUE(launcher_->canButtonInteract);
  EXPECT_EQ(ui_.TextOf(kButton), "退出");
  EXPECT_EQ(ui_.TextOf(kMessage), "游戏资源下载失败\n请检查网络连接并退出重试");
  // Longer than the rest of the old countdown; a loop still running would write its seconds over
  // the new label.
  engine_.RunFor(3);
  EXPECT_EQ(ui_.TextOf(kButton), "退出");
}

}  // namespace
}  // namespace Korvane::Launcher
