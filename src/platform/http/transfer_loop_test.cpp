// Which thread does a request's work: the waiting caller, the client's transfer threads, the
// pool, the main thread.
#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "platform/async/main_thread.h"
#include "platform/http/http_client.h"
#include "testing/busy_pool.h"
#include "testing/http_server.h"
#include "testing/test_engine.h"

namespace Platform::Http {
namespace {

using namespace std::chrono_literals;
using Testing::HttpReply;
using Testing::HttpServer;

// url is taken by value because the coroutine goes on after its caller has returned; client, body
// and on_main are references and have to outlive the reply.
FireAndForget AwaitBody(HttpClient& client, std::string url, std::optional<std::string>& body, bool& on_main) {
  auto reply = co_await client.GetAsync(std::move(url));
  // Set before body, since the test stops waiting as soon as body has a value.
  on_main = MainThread::IsCurrent();
  body = reply.body;
}

TEST(TransferLoopTest, AWaitingCallerReadsItsReplyOnItsOwnThread) {
  HttpServer server;
  // The delay lets the caller be waiting before the reply comes.
  server.Reply("GET", "/ok", HttpReply{.body = "fine", .delay = 100ms});
  HttpClient client;
  // A thread of its own plays the caller, so both the start and the wait happen off the thread
  // that runs the tests.
  std::thread caller([&] {
    std::thread::id completed_on;
    // The handler notes the thread it runs on. Writing to a local by reference holds here because
    // Result below does not return before the handler is done.
    auto reply = client.SendAsync<std::string>(HttpRequest{.url = server.BaseUrl() + "/ok"}, [&](HttpOutcome&& outcome) {
      completed_on = std::this_thread::get_id();
      return outcome.Take().body;
    });
    EXPECT_EQ(reply.Result(), "fine");
    EXPECT_EQ(completed_on, std::this_thread::get_id());
  });
  caller.join();
}

TEST(TransferLoopTest, AMainThreadCallerIsNeverHeldUpAndResumesStraightFromTheTransfer) {
  Testing::TestEngine engine;
  HttpServer server;
  server.Reply("GET", "/ok", HttpReply{.body = "fine"});
  HttpClient client;
  // With the whole pool busy, a continuation that went through it would never arrive.
  Testing::BusyPool busy_pool;
  std::optional<std::string> body;
  bool on_main = false;
  AwaitBody(client, server.BaseUrl() + "/ok", body, on_main);
  // Out without a single frame.
  EXPECT_TRUE(server.WaitForRequests(1));
  ASSERT_TRUE(engine.RunUntil([&] { return body.has_value(); }, {.real_seconds = 10}));
  EXPECT_EQ(*body, "fine");
  EXPECT_TRUE(on_main);
}

TEST(TransferLoopTest, ARequestNobodyWaitsForOrAwaitsStillEnds) {
  Testing::TestEngine engine;
  HttpServer server;
  server.Reply("GET", "/ok", HttpReply{.body = "fine"});
  HttpClient client;
  // Sent off the main thread by a caller that walks away; only its status is looked at later.
  Task<HttpResponse> reply;
  // The join orders the write to reply before the reads below. The sender neither waits for the
  // task nor awaits it, so nobody asks for the loop to be driven.
  std::thread sender([&] { reply = client.GetAsync(server.BaseUrl() + "/ok"); });
  sender.join();
  // IsCompleted only looks. Calling Result here instead would make this thread a waiter that
  // drives the loop itself.
  ASSERT_TRUE(engine.RunUntil([&] { return reply.IsCompleted(); }, {.real_seconds = 10}));
  EXPECT_EQ(reply.Result().body, "fine");
}

TEST(TransferLoopTest, ManyCallersAtOnceEachGetTheirOwnReply) {
  // At most 8 waited-for requests and 40 continued ones are open at once, 48 in all, which stays
  // below the 64 server threads.
  HttpServer server({.threads = 64});
  // Each request has a target of its own, such as "/echo?w=3&i=7", so a reply handed to the wrong
  // caller shows up as a wrong body.
  server.Handle("GET", "/echo", [](const Testing::RecordedRequest& r) { return HttpReply{.body = r.target}; });
  HttpClient client;
  constexpr int kWaiters = 8;
  constexpr int kEach = 25;
  std::atomic<int> wrong{0};
  std::vector<std::thread> waiters;
  for (int w = 0; w < kWaiters; ++w) {
    waiters.emplace_back([&, w] {
      for (int i = 0; i < kEach; ++i) {
        std::string target = "/echo?w=" + std::to_string(w) + "&i=" + std::to_string(i);
        if (client.GetAsync(server.BaseUrl() + target).Result().body != target) ++wrong;
      }
    });
  }
  // Meanwhile requests that nobody waits for end through their continuations alone.
  std::mutex mu;
  std::condition_variable cv;
  int continued = 0;
  for (int i = 0; i < 40; ++i) {
    std::string target = "/echo?c=" + std::to_string(i);
    auto reply = client.GetAsync(server.BaseUrl() + target);
    // reply and target are copied in because the loop's variables are gone by the time the
    // callback runs; the counters and the lock are shared by reference.
    reply.OnCompleted([&, reply, target] {
      if (!reply.IsCompletedSuccessfully() || reply.Result().body != target) ++wrong;
      std::lock_guard lock(mu);
      ++continued;
      // Notified with mu still held, so the test cannot wake up, return and destroy cv while this
      // call is using it.
      cv.notify_all();
    });
  }
  for (auto& t : waiters) t.join();
  std::unique_lock lock(mu);
  EXPECT_TRUE(cv.wait_for(lock, 20s, [&] { return continued == 40; }));
  EXPECT_EQ(wrong.load(), 0);
}

TEST(TransferLoopTest, TheClientMayBeLetGoOnItsOwnTransferThread) {
  HttpServer server;
  server.Reply("GET", "/ok", HttpReply{.body = "fine", .delay = 50ms});
  auto client = std::make_shared<HttpClient>();
  // The request's own completion holds the client's last reference and drops it there.
  auto reply = client->SendAsync<std::string>(HttpRequest{.url = server.BaseUrl() + "/ok"},
                                              [holder = client](HttpOutcome&& outcome) mutable {
                                                holder.reset();
                                                return outcome.Take().body;
                                              });
  // From here the handler's holder is the last reference. The reply's delay of 50 ms gives this
  // line time to run before the handler does.
  client.reset();
  std::mutex mu;
  std::condition_variable cv;
  bool ended = false;
  // A callback instead of Result: a thread that waits would drive the loop itself, and the client
  // would then be dropped on that thread and not on the transfer thread.
  reply.OnCompleted([&] {
    std::lock_guard lock(mu);
    ended = true;
    cv.notify_all();
  });
  std::unique_lock lock(mu);
  ASSERT_TRUE(cv.wait_for(lock, 20s, [&] { return ended; }));
  EXPECT_EQ(reply.Result(), "fine");
}

TEST(TransferLoopTest, DisposingTheClientReleasesAWaitingCaller) {
  HttpServer server;
  server.Reply("GET", "/hang", HttpReply{.action = HttpReply::Action::Stall});
  auto client = std::make_unique<HttpClient>();
  auto pending = client->GetAsync(server.BaseUrl() + "/hang");
  std::thread waiter([&] { EXPECT_THROW(pending.Result(), TaskCanceledException); });
  // The request has reached the server by now, so the client is disposed of with a transfer under
  // way and not one still queued.
  ASSERT_TRUE(server.WaitForRequests(1));
  client.reset();
  waiter.join();
  EXPECT_TRUE(pending.IsCanceled());
}

}  // namespace
}  // namespace Platform::Http
