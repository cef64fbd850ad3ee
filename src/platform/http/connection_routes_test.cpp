// The connect hook: asked per connection, never per request, never on the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/async/main_thread.h"
#include "platform/http/http_client.h"
#include "testing/raw_http_server.h"
#include "testing/test_engine.h"

namespace Platform::Http {
namespace {

using namespace std::chrono_literals;
using Testing::HttpReply;
using Testing::RawHttpServer;

// A hook that answers what the test says, when the test says, and records how it was asked.
struct ScriptedHook {
  std::mutex mu;
  std::vector<TaskCompletionSource<ConnectTarget>> pending;
  std::atomic<int> asked{0};
  std::atomic<int> asked_on_main{0};
  bool answer_at_once = true;
  std::string address = "127.0.0.2";

  ConnectCallback Callback() {
    return [this](const ConnectContext&, CancellationToken) {
      ++asked;
      if (MainThread::IsCurrent()) ++asked_on_main;
      if (answer_at_once) return FromResult(ConnectTarget{.address = address});
      std::lock_guard lock(mu);
      pending.emplace_back();
      return pending.back().GetTask();
    };
  }
  void AnswerAll(std::exception_ptr error = nullptr) {
    std::vector<TaskCompletionSource<ConnectTarget>> now;
    {
      std::lock_guard lock(mu);
      now.swap(pending);
    }
    for (auto& source : now) {
      if (error)
        source.SetException(error);
      else
        source.SetResult(ConnectTarget{.address = address});
    }
  }
};

class ConnectionRoutesTest : public ::testing::Test {
 protected:
  ConnectionRoutesTest() : server_("127.0.0.2") {
    server_.Reply("GET", "/ok", HttpReply{.body = "ok"});
    server_.Reply("GET", "/last", HttpReply{.body = "bye", .headers = {{"Connection", "close"}}});
  }
  std::string Url(const std::string& path) const {
    return "http://svc.example.test:" + std::to_string(server_.Port()) + path;
  }
  std::unique_ptr<HttpClient> Client() {
    HttpClientOptions options;
    options.connect = hook_.Callback();
    return std::make_unique<HttpClient>(options);
  }
  HttpResponse Get(HttpClient& client, const std::string& path) {
    auto reply = client.GetAsync(Url(path));
    EXPECT_TRUE(engine_.RunUntil([&] { return reply.IsCompleted(); }, {.real_seconds = 20}));
    return reply.Result();
  }

  Testing::TestEngine engine_;  // requests below go out from the main thread
  RawHttpServer server_;
  ScriptedHook hook_;
};

TEST_F(ConnectionRoutesTest, AskedOncePerConnectionAndAgainOnceItCloses) {
  auto client = Client();
  EXPECT_EQ(Get(*client, "/ok").body, "ok");
  EXPECT_EQ(Get(*client, "/ok").body, "ok");
  EXPECT_EQ(hook_.asked.load(), 1);
  // The server closes the connection after this reply: the next request opens a new one, and
  // asks again.
  EXPECT_EQ(Get(*client, "/last").body, "bye");
  EXPECT_EQ(hook_.asked.load(), 1);
  EXPECT_EQ(Get(*client, "/ok").body, "ok");
  EXPECT_EQ(hook_.asked.load(), 2);
  EXPECT_EQ(server_.ConnectionCount(), 2u);
  EXPECT_EQ(hook_.asked_on_main.load(), 0);
}

TEST_F(ConnectionRoutesTest, RequestsWaitingForOneLookupShareItAndEndAlone) {
  hook_.answer_at_once = false;
  auto client = Client();
  CancellationTokenSource source;
  auto cancelled = client->GetAsync(Url("/ok"), source.Token());
  std::vector<Task<HttpResponse>> waiting;
  for (int i = 0; i < 4; ++i) waiting.push_back(client->GetAsync(Url("/ok")));
  ASSERT_TRUE(engine_.RunUntil([&] { return hook_.asked.load() == 1; }, {.real_seconds = 10}));
  // Cancelled while the lookup runs: it ends at once, the others keep waiting.
  source.Cancel();
  ASSERT_TRUE(cancelled.IsCompleted());
  EXPECT_TRUE(cancelled.IsCanceled());
  EXPECT_TRUE(FindInChain<TaskCanceledException>(cancelled.Exception()));
  for (auto& reply : waiting) EXPECT_FALSE(reply.IsCompleted());
  hook_.AnswerAll();
  for (auto& reply : waiting) {
    ASSERT_TRUE(engine_.RunUntil([&] { return reply.IsCompleted(); }, {.real_seconds = 20}));
    EXPECT_EQ(reply.Result().body, "ok");
  }
  EXPECT_EQ(hook_.asked.load(), 1);
  EXPECT_EQ(hook_.asked_on_main.load(), 0);
}

TEST_F(ConnectionRoutesTest, AFailedLookupFailsItsRequestsAndTheNextOneAsksAgain) {
  hook_.answer_at_once = false;
  auto client = Client();
  auto first = client->GetAsync(Url("/ok"));
  auto second = client->GetAsync(Url("/ok"));
  ASSERT_TRUE(engine_.RunUntil([&] { return hook_.asked.load() == 1; }, {.real_seconds = 10}));
  hook_.AnswerAll(std::make_exception_ptr(IOException("lookup broke")));
  for (auto* reply : {&first, &second}) {
    ASSERT_TRUE(engine_.RunUntil([&] { return reply->IsCompleted(); }, {.real_seconds = 10}));
    EXPECT_THROW(std::rethrow_exception(reply->Exception()), HttpRequestException);
    EXPECT_TRUE(FindInChain<IOException>(reply->Exception()));
  }
  // A caller blocked on a request whose lookup fails is let go at once, not at the loop's next
  // idle turn.
  auto waited = client->GetAsync(Url("/ok"));
  ASSERT_TRUE(engine_.RunUntil([&] { return hook_.asked.load() == 2; }, {.real_seconds = 10}));
  std::atomic<bool> waiting{false};
  std::thread waiter([&] {
    waiting = true;
    EXPECT_THROW(waited.Result(), HttpRequestException);
  });
  while (!waiting) std::this_thread::yield();
  for (int i = 0; i < 1000; ++i) std::this_thread::yield();
  const auto failed_at = std::chrono::steady_clock::now();
  hook_.AnswerAll(std::make_exception_ptr(IOException("lookup broke again")));
  waiter.join();
  EXPECT_LT(std::chrono::steady_clock::now() - failed_at, 750ms);

  // A cancellation from the hook ends its requests as cancelled tasks.
  auto third = client->GetAsync(Url("/ok"));
  ASSERT_TRUE(engine_.RunUntil([&] { return hook_.asked.load() == 3; }, {.real_seconds = 10}));
  hook_.AnswerAll(std::make_exception_ptr(OperationCanceledException("gave up")));
  ASSERT_TRUE(engine_.RunUntil([&] { return third.IsCompleted(); }, {.real_seconds = 10}));
  EXPECT_THROW(std::rethrow_exception(third.Exception()), TaskCanceledException);

  hook_.answer_at_once = true;
  EXPECT_EQ(Get(*client, "/ok").body, "ok");
  EXPECT_EQ(hook_.asked.load(), 4);
}

}  // namespace
}  // namespace Platform::Http
