/*
 * Checks the queue against real threads: order and exclusion under four producers, Close against a
 * running item, and Close from inside an item. Promises and futures mark the points the tests wait
 * for, and atomics carry what the items saw back to the test thread.
 */
#include "platform/async/serial_queue.h"

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Platform {
namespace {

using namespace std::chrono_literals;

TEST(SerialQueue, RunsOneItemAtATimeInPostOrder) {
  Testing::TestEngine engine;
  Testing::LogCapture log;
  SerialQueue queue;
  constexpr int kPerThread = 2000;
  std::mutex mu;
  std::vector<std::vector<int>> seen(4);
  std::atomic<int> inside{0};
  std::atomic<bool> overlapped{false};
  std::promise<void> done;
  // Starts at 8000. The four items with i == 7 throw before counting down, so the producers' items
  // leave 4, and the four extra posts below bring it to 0.
  std::atomic<int> remaining{4 * kPerThread};
  std::vector<std::thread> producers;
  for (int p = 0; p < 4; ++p) {
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerThread; ++i) {
        // Order is defined only among the posts of one thread, so each producer has its own list
        // in seen.
        queue.Post([&, p, i] {
          if (inside.fetch_add(1) != 0) overlapped = true;
          {
            std::lock_guard lock(mu);
            seen[p].push_back(i);
          }
          // Comes before the throw, or a failing item would leave the count raised and the next
          // item would look like an overlap.
          inside.fetch_sub(1);
          if (i == 7) throw std::runtime_error("item fails");
          if (remaining.fetch_sub(1) == 1) done.set_value();
        });
      }
    });
  }
  // Once the producers have joined, the extra items queue behind all of theirs, so done is set
  // only after every item has recorded its number.
  for (auto& t : producers) t.join();
  // Items that threw did not count down.
  for (int p = 0; p < 4; ++p) queue.Post([&] {
    if (remaining.fetch_sub(1) == 1) done.set_value();
  });
  ASSERT_EQ(done.get_future().wait_for(10s), std::future_status::ready);
  EXPECT_FALSE(overlapped);
  for (int p = 0; p < 4; ++p) {
    ASSERT_EQ(seen[p].size(), size_t(kPerThread));
    for (int i = 0; i < kPerThread; ++i) EXPECT_EQ(seen[p][i], i);
  }
  EXPECT_EQ(log.Count("item fails"), 4u);
}

TEST(SerialQueue, CloseDropsQueuedItemsAndWaitsForTheRunningOne) {
  Testing::TestEngine engine;
  SerialQueue queue;
  std::promise<void> started;
  std::promise<void> release;
  auto gate = release.get_future().share();
  std::atomic<bool> finished{false};
  std::atomic<bool> later_ran{false};
  std::atomic<bool> current{false};
  queue.Post([&] {
    current = queue.IsCurrent();
    started.set_value();
    gate.wait();
    finished = true;
  });
  queue.Post([&] { later_ran = true; });
  // Without this wait Close could drop the first item before it starts, and finished would stay
  // false.
  started.get_future().wait();
  // An item is running at this point, but on another thread, so the answer here is false.
  EXPECT_FALSE(queue.IsCurrent());
  std::thread releaser([&] {
    // Late enough that Close is already waiting.
    std::this_thread::sleep_for(20ms);
    release.set_value();
  });
  queue.Close();
  EXPECT_TRUE(finished);  // Close returned only after the running item
  releaser.join();
  // later_ran thus covers both the item dropped by Close and one posted after it.
  queue.Post([&] { later_ran = true; });
  EXPECT_FALSE(later_ran);
  EXPECT_TRUE(current);
}

TEST(SerialQueue, AnItemMayCloseItsOwnQueue) {
  Testing::TestEngine engine;
  SerialQueue queue;
  std::promise<void> closed;
  queue.Post([&] {
    // Close sees that the runner is this thread and skips its wait, so the item reaches set_value.
    queue.Close();
    closed.set_value();
  });
  EXPECT_EQ(closed.get_future().wait_for(5s), std::future_status::ready);
}

}  // namespace
}  // namespace Platform
