/*
 * Drives the dispatcher through frames of a TestEngine: actions are queued from the test thread or
 * from workers, then RunFrames or RunUntil drains them. The test thread acts as the main thread,
 * so what an action writes is read by the thread that ran it. The fixture attaches one dispatcher
 * component, because the queue is process-wide and a component's frame step is what drains it.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "agent_hub/korvane_main_thread_dispatcher.h"
#include "platform/async/main_thread.h"
#include "platform/engine/scene_object.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Halvern {
namespace {

using Platform::Testing::TestEngine;

class DispatcherTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Platform::SceneObject::Create("AgentHub")->AddComponent<KorvaneMainThreadDispatcher>();
    engine_.RunFrames(1);  // the dispatcher's first frame
  }
  TestEngine engine_;
};

TEST_F(DispatcherTest, ActionFromABackgroundThreadRunsOnTheMainThreadInTheNextFrame) {
  std::thread::id ran_on;
  std::thread([&] { KorvaneMainThreadDispatcher::ExecuteUpdate([&] { ran_on = std::this_thread::get_id(); }); }).join();
  // A default-constructed id stands for no thread, so the action has not run yet, although the
  // join above guarantees that it is queued.
  EXPECT_EQ(ran_on, std::thread::id());
  engine_.RunFrames(1);
  EXPECT_EQ(ran_on, std::this_thread::get_id());
}

TEST_F(DispatcherTest, QueueOrderAndActionsQueuedByActionsRunAFrameLater) {
  std::vector<std::string> ran;
  KorvaneMainThreadDispatcher::ExecuteUpdate([&] {
    ran.push_back("a");
    // Queued after the lists were swapped, so c lands in the other one: the first frame gives a, b
    // and the second adds c.
    KorvaneMainThreadDispatcher::ExecuteUpdate([&] { ran.push_back("c"); });
  });
  KorvaneMainThreadDispatcher::ExecuteUpdate(nullptr);  // queued and skipped
  KorvaneMainThreadDispatcher::ExecuteUpdate([&] { ran.push_back("b"); });
  engine_.RunFrames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b"}));
  engine_.RunFrames(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
  engine_.RunFrames(3);
  EXPECT_EQ(ran.size(), 3u);  // nothing runs twice
}

TEST_F(DispatcherTest, AFailingActionIsLoggedAndTheRestOfItsBatchStillRuns) {
  Platform::Testing::LogCapture log;
  std::vector<int> ran;
  KorvaneMainThreadDispatcher::ExecuteUpdate([&] { ran.push_back(1); });
  KorvaneMainThreadDispatcher::ExecuteUpdate([] { throw std::runtime_error("ad callback broke"); });
  KorvaneMainThreadDispatcher::ExecuteUpdate([&] { ran.push_back(2); });
  engine_.RunFrames(1);
  EXPECT_EQ(ran, (std::vector<int>{1, 2}));
  EXPECT_EQ(log.Count(Platform::LogType::Exception, "ad callback broke"), 1u);
  KorvaneMainThreadDispatcher::ExecuteUpdate([&] { ran.push_back(3); });
  engine_.RunFrames(1);
  EXPECT_EQ(ran.back(), 3);
}

TEST_F(DispatcherTest, EightProducersLoseNothingAndKeepTheirOwnOrder) {
  constexpr int kThreads = 8, kEach = 10000;
  // Sized before the threads start, so the elements stay in place. The inner lists need no lock,
  // since the actions that append to them run on the main thread.
  std::vector<std::vector<int>> seen(kThreads);
  std::atomic<int> producers_done{0};
  std::vector<std::thread> producers;
  for (int t = 0; t < kThreads; ++t) {
    producers.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        KorvaneMainThreadDispatcher::ExecuteUpdate([&seen, t, i] { seen[t].push_back(i); });
      ++producers_done;
    });
  }
  // The main thread keeps draining while the producers run.
  ASSERT_TRUE(engine_.RunUntil([&] {
    // A producer counts itself done after its last post, so from 8 on nothing more is queued and
    // the wait is for the rest of the 8 * 10000 = 80000 actions.
    if (producers_done < kThreads) return false;
    size_t total = 0;
    for (auto& s : seen) total += s.size();
    return total == size_t(kThreads) * kEach;
  }));
  for (auto& p : producers) p.join();
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), size_t(kEach));
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "producer " << t;
  }
}

}  // namespace
}  // namespace Halvern
