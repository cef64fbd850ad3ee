/*
 * Tests the path from SafeDNSResolver through the runner to the Java wrapper against a fake
 * Android side, and the runner by itself. The resolver tests install host answers or break the
 * wrapper, then resolve a name and compare the result. The runner tests use runners of their own,
 * while lookups go through the process's shared one. The OS check and the main thread cases build
 * their own engine instead of using the fixture's.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/android/default_android_side.h"
#include "platform/android/fake_android.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"
#include "transport/dns/alipdns_helper.h"
#include "transport/dns/android_alipdns_helper.h"
#include "transport/dns/no_main_thread_runner.h"
#include "transport/dns/safe_dns_resolver.h"

namespace Korvane::RPC {
namespace {

using namespace std::chrono_literals;
using AliPDNS::NoMainThreadRunner;
using Alibaba::pdns::AlipdnsHelper;
using Alibaba::pdns::Android::AndroidAlipdnsHelper;
using Platform::Android::DefaultAndroidSideOptions;
using Platform::Android::FakeAndroid;
using Platform::Android::InstallDefaultAndroidSide;

constexpr const char* kWrapper = "com.korvane.sdk.wrapper.AlipdnsWrapper";

// Waits up to 10 seconds, then takes the result, so the error of a failed task is thrown here for
// EXPECT_THROW to see. EXPECT_TRUE is used because gtest's ASSERT macros need a function that
// returns void.
template <typename T>
T Await(const Platform::Task<T>& task) {
  EXPECT_TRUE(task.WaitFor(10s));
  return task.Result();
}

using Platform::Testing::TestEngine;
using Platform::Testing::TestEngineOptions;

// The default level of 30 lies above the limit of 25; the OS check test passes its own levels.
void Install(std::map<std::string, std::string> dns, int sdk = 30) {
  DefaultAndroidSideOptions options;
  options.announce_agents = false;
  options.sdk_int = sdk;
  options.dns = std::move(dns);
  InstallDefaultAndroidSide(options);
}

// The test calls and waits as a background thread would.
class PublicDnsTest : public ::testing::Test {
 protected:
  TestEngine engine_{TestEngineOptions::Background()};
};

TEST_F(PublicDnsTest, RunnerRunsActionsInOrderOnItsThreadAndSurvivesFailures) {
  NoMainThreadRunner runner;
  runner.Init();
  // Needs no lock: the single worker appends one value at a time, and the test reads it after
  // awaiting those tasks.
  std::vector<int> order;
  std::vector<Platform::Task<int>> tasks;
  for (int i = 0; i < 5; ++i) tasks.push_back(runner.RunAsync([&order, i] {
    order.push_back(i);
    return i;
  }));
  auto failing = runner.RunAsync([]() -> int { throw Platform::FormatException("bad action"); });
  // Queued behind the action that throws, so its answer also shows that the worker went on.
  auto where = runner.RunAsync([&] { return runner.IsWorkerThread(); });
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Await(tasks[i]), i);
  EXPECT_THROW(Await(failing), Platform::FormatException);
  EXPECT_TRUE(Await(where));
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(runner.IsWorkerThread());
}

TEST_F(PublicDnsTest, StoppingTheRunnerCancelsWhatIsQueued) {
  for (bool by_destructor : {false, true}) {
    auto runner = std::make_unique<NoMainThreadRunner>();
    runner->Init();
    // The blocker holds the only worker until release is set. Waiting for started makes sure it
    // has been taken, so the next action stays in the queue.
    std::atomic<bool> started{false}, release{false};
    auto blocker = runner->RunAsync([&] {
      started = true;
      while (!release) std::this_thread::yield();
      return 1;
    });
    while (!started) std::this_thread::yield();
    auto queued = runner->RunAsync([] { return 2; });
    // Stopping joins the worker, which is still held by the blocker. On this thread it would wait
    // forever, as release is set further down.
    std::thread stopper([&] { by_destructor ? runner.reset() : runner->Stop(); });
    // Once the runner refuses new work it has stopped taking any: then let the action end.
    std::vector<Platform::Task<int>> probes;
    // Skipped for the destructor, since a runner being destroyed must not be called. Probes sent
    // before the stop takes hold are queued behind the blocker and cancelled with the rest, so the
    // check at the end covers them too.
    while (!by_destructor) {
      probes.push_back(runner->RunAsync([] { return 3; }));
      if (probes.back().IsCanceled()) break;
      std::this_thread::yield();
    }
    release = true;
    stopper.join();
    EXPECT_EQ(Await(blocker), 1);
    ASSERT_TRUE(queued.WaitFor(10s)) << by_destructor;
    // With the destructor, release may come before the stop, and the worker may then run the
    // queued action. That path therefore only has to end without an error.
    if (!by_destructor) {
      EXPECT_TRUE(queued.IsCanceled());
    }
    EXPECT_FALSE(queued.IsFaulted());
    for (auto& probe : probes) EXPECT_TRUE(probe.IsCanceled());
  }
}

TEST(PublicDnsOsCheck, NeedsApiLevelAbove25AndIsKeptOnceComputed) {
  struct Case {
    int sdk;
    // The levels 25 and 26 are the two sides of the limit.
    bool supported;
  } cases[] = {{25, false}, {26, true}, {33, true}};
  for (const auto& c : cases) {
    TestEngine engine(TestEngineOptions::Background());  // each case as a fresh process
    Install({}, c.sdk);
    EXPECT_EQ(SafeDNSResolver::IsOSSupported(), c.supported) << c.sdk;
    // Moves the level to the other side of the limit, 26 after an unsupported case and 25 after a
    // supported one. An unchanged answer then shows that the level was not read again.
    Install({}, c.supported ? 25 : 26);
    EXPECT_EQ(SafeDNSResolver::IsOSSupported(), c.supported) << "kept for the process";
  }
  // A failing Java side gives false.
  TestEngine engine(TestEngineOptions::Background());
  Install({});
  // Without this class the level cannot be read, and GetOsVersionIsSupported turns the error into
  // false.
  FakeAndroid::Get().RemoveClass("android.os.Build$VERSION");
  EXPECT_FALSE(SafeDNSResolver::IsOSSupported());
}

TEST_F(PublicDnsTest, ResolveKeepsNonEmptyAddressesInOrderAndGivesNullOnAnyFailure) {
  Install({{"two.example.test", ";127.0.0.2;;127.0.0.1;"},
           {"empty.example.test", ""},
           {"bad.example.test", "127.0.0.1;not-an-ip"}});
  Platform::Testing::LogCapture log;
  EXPECT_EQ(Await(SafeDNSResolver::Resolve("two.example.test")),
            (std::vector<std::string>{"127.0.0.2", "127.0.0.1"}));
  EXPECT_TRUE(log.Contains("Get ips:\n127.0.0.2,127.0.0.1"));
  EXPECT_TRUE(log.Contains("getIPsV4ByHost 线程ID"));
  // An empty text gives an empty list in the wrapper call, which Resolve turns into null.
  EXPECT_EQ(Await(SafeDNSResolver::Resolve("empty.example.test")), std::nullopt);
  EXPECT_EQ(Await(SafeDNSResolver::Resolve("unknown.example.test")), std::nullopt);
  // The first address is valid, but the second does not parse and the whole answer is lost.
  EXPECT_EQ(Await(SafeDNSResolver::Resolve("bad.example.test")), std::nullopt);

  auto& fake = FakeAndroid::Get();
  fake.Class(kWrapper).OnStatic("getIPsV4ByHost", [](Platform::Android::FakeCallContext& c) -> Platform::Android::FakeValue {
    c.Throw(Platform::Android::JavaErrors::kRuntime, "service down");
  });
  EXPECT_EQ(Await(SafeDNSResolver::Resolve("two.example.test")), std::nullopt);
  fake.Class(kWrapper).OnStatic("getIPsV4ByHost", Platform::Android::FakeValue::NullText());
  EXPECT_EQ(Await(SafeDNSResolver::Resolve("two.example.test")), std::nullopt);
}

TEST_F(PublicDnsTest, AMissingWrapperClassIsNotRemembered) {
  Install({});
  auto& fake = FakeAndroid::Get();
  fake.RemoveClass(kWrapper);
  EXPECT_EQ(Await(SafeDNSResolver::Resolve("two.example.test")), std::nullopt);
  // The class appears after a failed lookup. The next one finds it because getAliDnsWrapper stores
  // no handle for a missing class.
  fake.Class(kWrapper).OnStatic("getIPsV4ByHost", Platform::Android::FakeValue("127.0.0.9"));
  EXPECT_EQ(Await(SafeDNSResolver::Resolve("two.example.test")), (std::vector<std::string>{"127.0.0.9"}));
}

TEST(PublicDnsMainThread, LookupsRunOnTheRunnerAttachedOnlyThere) {
  TestEngine engine;
  // Records the test's thread as the main one, which is why the last check expects no attachment.
  AndroidAlipdnsHelper::InitMainThread();
  Install({{"svc.example.test", "127.0.0.5"}});
  auto& fake = FakeAndroid::Get();
  auto lookup = SafeDNSResolver::Resolve("svc.example.test");
  ASSERT_TRUE(engine.RunUntil([&] { return lookup.IsCompleted(); }));
  EXPECT_EQ(lookup.Result(), (std::vector<std::string>{"127.0.0.5"}));

  auto calls = fake.Calls(kWrapper, "getIPsV4ByHost");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_FALSE(calls[0].on_main_thread);
  EXPECT_FALSE(calls[0].refused);
  // Asks the shared runner for its thread id, to compare with the threads of the Java call and of
  // the attach events.
  auto runner_thread = NoMainThreadRunner::Instance().RunAsync([] { return std::this_thread::get_id(); });
  ASSERT_TRUE(engine.RunUntil([&] { return runner_thread.IsCompleted(); }));
  EXPECT_EQ(calls[0].thread, runner_thread.Result());
  int attaches = 0, detaches = 0;
  for (const auto& event : fake.AttachEvents()) {
    EXPECT_FALSE(event.on_main_thread);
    EXPECT_EQ(event.thread, runner_thread.Result());
    (event.attach ? attaches : detaches)++;
  }
  // One lookup attaches once and detaches once; the action that reads the thread id makes no Java
  // call.
  EXPECT_EQ(attaches, 1);
  EXPECT_EQ(detaches, 1);
  EXPECT_FALSE(AndroidAlipdnsHelper::TryAttachToJvm());  // the main thread
}

}  // namespace
}  // namespace Korvane::RPC
