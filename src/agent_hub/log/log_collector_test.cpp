/*
 * Runs LogCollector against local HTTP servers and the test clock, and checks what arrives there
 * and what is logged. Tests of a single batch call postLogTextToServer and wait for its task with
 * Finish; tests of the queue feed lines in and use UploadedLines, which waits for the upload that
 * Flush started. Retry pauses are recorded by Pauses and take no time. Uploads run on pool threads
 * and use the fixture's members, so a test has to let them end before it returns.
 */
#include "agent_hub/log/log_collector.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <ctime>
#include <mutex>

#include "agent_hub/log/logcat_listener.h"
#include "platform/android/default_android_side.h"
#include "platform/base/settings.h"
#include "platform/base/text.h"
#include "platform/http/certificate.h"
#include "platform/base/thread_number.h"
#include "platform/http/content_decoding.h"
#include "testing/free_port.h"
#include "testing/log_capture.h"
#include "testing/http_server.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"
#include "testing/test_pki.h"

namespace Halvern {
namespace {

using namespace std::chrono_literals;
using Platform::Log;
using Platform::LogType;
using Platform::Testing::HttpReply;
using Platform::Testing::LogCapture;
using Platform::Testing::RawHttpServer;
using Platform::Testing::RecordedRequest;
using Platform::Testing::TestEngine;

constexpr const char* kPath = "/collect";

// Retry pauses, recorded instead of waited.
struct Pauses {
  std::mutex mu;
  std::vector<int64_t> ms;

  LogCollectorOptions Options() {
    // Captures this, so the Pauses object has to outlive the collector's uploads. The completed
    // task lets the next attempt start at once.
    return {.retry_wait = [this](std::chrono::milliseconds pause) {
      std::lock_guard lock(mu);
      ms.push_back(pause.count());
      return Platform::CompletedTask();
    }};
  }
  std::vector<int64_t> Taken() {
    std::lock_guard lock(mu);
    return ms;
  }
};

// Accepts every upload, but only once released: until then each one waits in the server.
class HeldReplies {
 public:
  explicit HeldReplies(RawHttpServer& server) {
    server.Handle("POST", kPath, [this](const RecordedRequest&) {
      std::unique_lock lock(mu_);
      // Blocks the server's handler, which keeps the collector's upload unfinished. Because of the
      // predicate a Release that comes before the request counts too, and later requests are
      // answered without waiting.
      cv_.wait(lock, [&] { return released_; });
      return HttpReply{.body = R"({"err":0})"};
    });
  }
  void Release() {
    {
      std::lock_guard lock(mu_);
      released_ = true;
    }
    cv_.notify_all();
  }

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  bool released_ = false;
};

class LogCollectorTest : public ::testing::Test {
 protected:
  LogCollectorTest() {
    // Lines carry local time, so the zone is pinned for the expected timestamps to match on any
    // machine.
    setenv("TZ", "UTC", 1);
    tzset();
    // logcat is readable, so the collector's own log lines stay out of the uploads.
    Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
  }

  std::string Url() const { return server.BaseUrl() + kPath; }
  // Bounded, so a stuck upload fails the test instead of hanging it. A failed ASSERT returns from
  // Finish alone; the test body goes on.
  void Finish(const Platform::Task<void>& task) { ASSERT_TRUE(task.WaitFor(20s)); }
  // Lines of an upload the server received, once the collector is done with it (an upload must
  // not outlive the test).
  std::vector<std::string> UploadedLines(const LogCollector& collector, size_t index = 0) {
    EXPECT_TRUE(server.WaitForRequests(index + 1));
    // Arrival at the server is not the end of an upload: the flag clears once the reply has been
    // handled. It covers uploads started by Flush, as postLogTextToServer does not set it.
    EXPECT_TRUE(engine.RunUntil([&] { return !collector.IsFlushing(); }));
    auto request = server.Requests().at(index);
    if (request.Header("Content-Encoding") == "gzip") request.body = Platform::Http::GzipDecompress(request.body);
    return Platform::Text::Split(request.body, "\n");
  }

  TestEngine engine;
  RawHttpServer server;
  LogCapture logs;
  Pauses pauses;
};

TEST_F(LogCollectorTest, UploadOutcomes) {
  // The pauses tell the kinds of retry apart: an empty reply is followed by the next attempt
  // without a wait, so three requests leave an empty list, while a body that is not JSON or a
  // closed connection records a pause after each of the three.
  struct Case {
    const char* name;
    HttpReply reply;
    size_t requests;
    std::vector<int64_t> pauses;
    const char* logged;  // a line that must appear, or null
    bool lost;
  } cases[] = {
      {"accepted", {.body = R"({"err":0,"msg":""})"}, 1, {}, nullptr, false},
      {"refused by the server", {.body = R"({"err":3,"msg":"x"})"}, 1, {}, "failed post to log server, err 3: x", false},
      {"error status", {.status = 500, .body = "oops"}, 1, {}, nullptr, false},
      {"empty reply", {.body = ""}, 3, {}, nullptr, true},
      {"not JSON", {.body = "<html>"}, 3, {339, 452, 565}, "JsonReaderException", true},
      {"connection closed", {.action = HttpReply::Action::Close}, 3, {339, 452, 565}, nullptr, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    logs.Clear();
    Pauses case_pauses;
    // A server of its own: a kept-alive connection that the server closes is retried by the
    // HTTP layer itself, which would blur the count of attempts.
    RawHttpServer server;
    server.Reply("POST", kPath, c.reply);
    LogCollector collector(case_pauses.Options());
    collector.Start(server.BaseUrl() + kPath, "s1");
    Finish(collector.postLogTextToServer({"a", "b"}));
    EXPECT_EQ(server.RequestCount(), c.requests);
    EXPECT_EQ(case_pauses.Taken(), c.pauses);
    if (c.logged) {
      EXPECT_TRUE(logs.Contains(c.logged));
    }
    EXPECT_EQ(logs.Contains("log Lost"), c.lost);
    EXPECT_EQ(logs.Contains("failed post"), c.logged && std::string_view(c.logged).starts_with("failed post"));
    auto request = server.Requests().at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.body, "a\nb");
    EXPECT_EQ(request.Header("Content-Type"), "text/plain");
    // Each case has a collector of its own, so the numbering starts over at 1.
    EXPECT_EQ(request.Header("LOG-ID"), "1");
    EXPECT_EQ(request.Header("SESSION-ID"), "s1");
    EXPECT_EQ(request.HeaderCount("Content-Encoding"), 0u);
    collector.Stop();
  }
}

TEST_F(LogCollectorTest, UnreachableHostGetsThreeAttemptsThenTheBatchIsLost) {
  // Nothing is expected to listen on this port, so connecting fails with a socket error, which
  // Classify turns into a retry.
  const std::string url = "http://127.0.0.1:" + std::to_string(Platform::Testing::FreePort()) + "/up";
  LogCollector collector(pauses.Options());
  collector.Start(url, "sess");
  Finish(collector.postLogTextToServer({"x"}));
  EXPECT_EQ(pauses.Taken(), (std::vector<int64_t>{339, 452, 565}));
  EXPECT_TRUE(logs.Contains("Failed to upload log 1 to " + url + "/sess, log Lost"));
  // Batches are numbered per collector, also across failures.
  server.Reply("POST", kPath, HttpReply{.body = R"({"err":0})"});
  // The restart replaces the endpoint but not the counter. The lost batch used one number for its
  // three attempts, so the next batch is 2.
  collector.Start(Url(), "sess");
  Finish(collector.postLogTextToServer({"y"}));
  EXPECT_EQ(server.Requests().at(0).Header("LOG-ID"), "2");
}

TEST_F(LogCollectorTest, ARefusedCertificateDropsTheBatchQuietly) {
  using namespace Platform::Http;
  Platform::Testing::TestPki pki;
  // Makes the test authority known, so that the refusal comes from the callback below and not from
  // an unknown issuer.
  Platform::Settings::Override("platform.http.ca_bundle", pki.CaBundlePath());
  Platform::Testing::HttpServer secure({.cert_chain_path = pki.Leaf().chain_path, .key_path = pki.Leaf().key_path});
  secure.Reply("POST", kPath, HttpReply{.body = R"({"err":0})"});
  std::atomic<int> checks = 0;
  ServerCertificateValidation::SetGlobalCallback(
      [&](const ValidationSender&, const Certificate&, const CertificateChain&, SslPolicyErrors) {
        ++checks;
        return false;
      });
  LogCollector collector(pauses.Options());
  collector.Start(secure.BaseUrl("localhost") + kPath, "s");
  Finish(collector.postLogTextToServer({"x"}));
  // One check and no request: the refusal ends the handshake before anything is sent, and Classify
  // answers Drop, so there is neither a second attempt nor a pause nor a loss message.
  EXPECT_EQ(checks.load(), 1);
  EXPECT_EQ(secure.RequestCount(), 0u);
  EXPECT_TRUE(pauses.Taken().empty());
  EXPECT_FALSE(logs.Contains("log Lost"));
}

TEST_F(LogCollectorTest, BatchesFrom500BytesOnAreGzipped) {
  server.Reply("POST", kPath, HttpReply{.body = R"({"err":0})"});
  LogCollector collector(pauses.Options());
  collector.Start(Url(), "s");
  // Two lines joined by "\n": 499 and 500 bytes.
  std::string plain = std::string(200, 'p') + "\n" + std::string(298, 'q');
  std::string zipped = std::string(200, 'g') + "\n" + std::string(299, 'h');
  // Each upload is awaited before the next begins, which fixes the order of the two recorded
  // requests.
  Finish(collector.postLogTextToServer({std::string(200, 'p'), std::string(298, 'q')}));
  Finish(collector.postLogTextToServer({std::string(200, 'g'), std::string(299, 'h')}));
  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].HeaderCount("Content-Encoding"), 0u);
  EXPECT_EQ(requests[0].body, plain);
  EXPECT_EQ(requests[1].Header("Content-Encoding"), "gzip");
  EXPECT_EQ(Platform::Http::GzipDecompress(requests[1].body), zipped);
}

TEST_F(LogCollectorTest, LinesFlushOnTheFirstLineAfter60Seconds) {
  server.Reply("POST", kPath, HttpReply{.body = R"({"err":0})"});
  LogCollector collector(pauses.Options());
  collector.Start(Url(), "s");
  // 59 s is within the interval, so the first line just waits. At 59 + 1.5 = 60.5 s the second
  // line exceeds it and takes both along in one upload.
  engine.Advance(59);
  collector.ReceivedLog("at 59 s");
  engine.Advance(1.5);
  collector.ReceivedLog("at 60.5 s");
  EXPECT_EQ(UploadedLines(collector), (std::vector<std::string>{"at 59 s", "at 60.5 s"}));
}

TEST_F(LogCollectorTest, LinesFlushOnThe501stLine) {
  server.Reply("POST", kPath, HttpReply{.body = R"({"err":0})"});
  LogCollector collector(pauses.Options());
  collector.Start(Url(), "s");
  for (int i = 1; i <= 501; ++i) collector.ReceivedLog("line " + std::to_string(i));
  auto lines = UploadedLines(collector);
  ASSERT_EQ(lines.size(), 501u);
  EXPECT_EQ(lines.front(), "line 1");
  EXPECT_EQ(lines.back(), "line 501");
}

TEST_F(LogCollectorTest, OneUploadAtATime) {
  HeldReplies held(server);
  LogCollector collector(pauses.Options());
  collector.Start(Url(), "s");
  collector.ReceivedLog("first");
  collector.Flush();
  // Once the request is held in the server, is_flushing is certain to be set when the second line
  // is flushed.
  ASSERT_TRUE(server.WaitForRequests(1));
  collector.ReceivedLog("second");
  collector.Flush();  // the first upload still runs: "second" waits
  held.Release();
  collector.ReceivedLog("third");
  // Once the first upload has ended, the next flush takes what waited.
  ASSERT_TRUE(engine.RunUntil([&] {
    // Called on each round, since a Flush that finds the first upload unfinished does nothing.
    collector.Flush();
    return server.RequestCount() == 2;
  }));
  // Both lines were queued under the same endpoint, so they form one run and arrive as one
  // request.
  EXPECT_EQ(UploadedLines(collector, 1), (std::vector<std::string>{"second", "third"}));
  collector.Stop();
  EXPECT_EQ(server.RequestCount(), 2u);
}

TEST_F(LogCollectorTest, LinesWaitingAtARestartGoOutUnderTheirOwnSession) {
  HeldReplies held(server);
  LogCollector collector(pauses.Options());
  collector.Start(Url() + "?first", "s1");
  collector.ReceivedLog("first");
  collector.Flush();
  ASSERT_TRUE(server.WaitForRequests(1));
  collector.ReceivedLog("waiting");
  collector.Start(Url() + "?second", "s2");  // its flush finds the first upload still running
  // The endpoint has changed, so this line opens a second run. One later flush takes both runs and
  // posts them in turn, which makes 1 + 2 = 3 requests.
  collector.ReceivedLog("new");
  held.Release();
  ASSERT_TRUE(engine.RunUntil([&] {
    collector.Flush();
    return server.RequestCount() == 3;
  }));
  EXPECT_EQ(UploadedLines(collector, 2), std::vector<std::string>{"new"});
  auto requests = server.Requests();
  std::vector<std::string> sent;
  // The query string tells the two endpoints apart, so each entry shows a line with the URL and
  // session it went out under.
  for (const auto& r : requests) sent.push_back(r.body + " " + r.target + " " + r.Header("SESSION-ID").value_or(""));
  EXPECT_EQ(sent, (std::vector<std::string>{"first /collect?first s1", "waiting /collect?first s1",
                                            "new /collect?second s2"}));
}

TEST_F(LogCollectorTest, EngineLogLinesAreFormattedWithThreadTimeAndLevel) {
  // Replaces the setup made by the fixture: with logcat unreadable, Start subscribes to the engine
  // log.
  Platform::Android::InstallDefaultAndroidSide({.announce_agents = false, .logcat_readable = false});
  server.Reply("POST", kPath, HttpReply{.body = R"({"err":0})"});
  LogCollector collector(pauses.Options());
  collector.Start(Url(), "s");
  Log::Info("hello");
  Log::Write(LogType::Log, "info keeps no stack", "at A()");
  Log::Write(LogType::Error, "boom", "at B()");
  Log::Write(LogType::Warning, "careful");
  Log::Write(LogType::Assert, "assert");
  Log::Write(LogType::Exception, "thrown");
  collector.Label("checkpoint");
  collector.Stop();
  // The messages are logged from this thread, so they carry its number, and the time is that of
  // the test clock, which this test does not advance.
  const std::string prefix = "[" + std::to_string(Platform::ManagedThreadId()) + "] 2026-01-01T00:00:00 ";
  // Seven messages give eight entries, because the stack trace of boom becomes an entry of its own
  // when the body is split. The trace of the information message is left out.
  EXPECT_EQ(UploadedLines(collector), (std::vector<std::string>{
                                 prefix + "I hello", prefix + "I info keeps no stack", prefix + "E boom",
                                 "at B()", prefix + "W careful", prefix + "A assert", prefix + "E thrown",
                                 prefix + "L checkpoint"}));
  // Stopped: the engine log no longer reaches the collector.
  Log::Info("after stop");
  collector.Flush();
  EXPECT_EQ(server.RequestCount(), 1u);
}

TEST_F(LogCollectorTest, LogcatLinesArriveThroughTheListenerAndSecretsAreMasked) {
  auto& side = Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});  // fresh records
  auto& fake = Platform::Android::FakeAndroid::Get();
  server.Reply("POST", kPath, HttpReply{.body = R"({"err":0})"});
  LogCollector collector(pauses.Options());
  collector.Start(Url(), "s");
  auto starts = fake.Calls(LogcatListener::kCollectorClassName, "Start");
  ASSERT_EQ(starts.size(), 1u);
  EXPECT_TRUE(starts[0].args.at(1).IsNull());
  Log::Info("engine lines are not collected while logcat is read");
  EXPECT_EQ(side.PushLogcatLines({"D/App: one", "I/Http: Authorization: Bearer s3cr3t.t0ken"}), 1u);
  // The pushed lines have to be delivered before Stop, which ends the subscription.
  ASSERT_TRUE(fake.WaitUntilIdle());
  collector.Stop();
  // One call and not two: the Stop inside the first Start ran before a listener existed, so it did
  // not reach Java.
  EXPECT_EQ(fake.Calls(LogcatListener::kCollectorClassName, "Stop").size(), 1u);
  // The engine message is absent, and the text after Bearer was masked on its way into the queue.
  EXPECT_EQ(UploadedLines(collector), (std::vector<std::string>{"D/App: one", "I/Http: Authorization: Bearer ***"}));

  // A second start reuses the listener and its Java object.
  collector.Start(Url(), "s");
  EXPECT_EQ(fake.Objects(std::string(LogcatListener::kCollectorClassName)).size(), 1u);
  EXPECT_EQ(fake.Calls(LogcatListener::kCollectorClassName, "Start").size(), 2u);
}

TEST_F(LogCollectorTest, WithoutAnAndroidSideTheEngineLogIsCollected) {
  // No Java side at all: the failure is logged and the collector falls back.
  Platform::Android::SetJavaBackend(nullptr);
  server.Reply("POST", kPath, HttpReply{.body = R"({"err":0})"});
  LogCollector collector(pauses.Options());
  collector.Start(Url(), "s");
  Log::Info("still collected");
  collector.Stop();
  EXPECT_TRUE(logs.Contains("LogcatListener"));
  auto lines = UploadedLines(collector);
  // The listener's failure was logged before the collector subscribed to the engine log, so it is
  // not among the uploaded lines.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_TRUE(lines[0].ends_with(" I still collected")) << lines[0];
}

TEST(LogcatListenerTest, DestructionStopsAndReleasesTheJavaCollector) {
  TestEngine engine;
  Platform::Android::InstallDefaultAndroidSide({.announce_agents = false});
  auto& fake = Platform::Android::FakeAndroid::Get();
  {
    auto listener = std::make_shared<LogcatListener>();
    EXPECT_TRUE(listener->canReadFromLogcat());
    listener->Start(std::nullopt);
    listener->Stop();
  }
  // The destructor stops the Java collector even after an explicit Stop, hence 1 + 1 = 2 calls.
  EXPECT_EQ(fake.Calls(LogcatListener::kCollectorClassName, "Stop").size(), 2u);
  // No open reference remains, so the destructor has also let go of the Java object.
  EXPECT_EQ(fake.References(std::string(LogcatListener::kCollectorClassName)).objects_open, 0u);
}

}  // namespace
}  // namespace Halvern
