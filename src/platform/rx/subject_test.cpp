// Subject, ReplayLatestSubject and AsyncSubject, including several producer threads at once.
#include "platform/rx/subject.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rx/testing/test_recorder.h"

namespace Platform::Rx {
namespace {

using Testing::Recorder;

TEST(Subject, HandsOnToPresentSubscribersAndTheEndToLateOnes) {
  Subject<int> subject;
  Recorder<int> early, late, after_end;
  subject.OnNext(0);  // nobody listens yet
  Disposable d = subject.Subscribe(early.Observe());
  subject.OnNext(1);
  subject.Subscribe(late.Observe());
  subject.OnNext(2);
  d.Dispose();
  subject.OnNext(3);
  subject.OnError(std::make_exception_ptr(IOException("end")));
  // Ignored, because the error before it ended the subject.
  subject.OnNext(4);
  subject.Subscribe(after_end.Observe());
  EXPECT_EQ(early.Values(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(early.Ended());
  EXPECT_EQ(late.Values(), (std::vector<int>{2, 3}));
  EXPECT_TRUE(late.ErrorIs<IOException>());
  EXPECT_TRUE(after_end.Values().empty());
  EXPECT_TRUE(after_end.ErrorIs<IOException>());
  // The end empties the subscriber list by itself; late never disposed its subscription.
  EXPECT_FALSE(subject.HasObservers());
}

TEST(ReplayLatestSubject, NewSubscribersGetTheLatestValueFirst) {
  ReplayLatestSubject<int> subject(10);
  Recorder<int> a, b, c;
  subject.Subscribe(a.Observe());
  subject.OnNext(11);
  subject.OnNext(12);
  subject.Subscribe(b.Observe());
  subject.OnNext(13);
  subject.OnCompleted();
  // After the end a subscriber is not listed any more: it gets the stored 13 and then the
  // completion, both queued before its gate is drained.
  subject.Subscribe(c.Observe());
  EXPECT_EQ(a.Values(), (std::vector<int>{10, 11, 12, 13}));
  EXPECT_EQ(b.Values(), (std::vector<int>{12, 13}));
  EXPECT_EQ(c.Values(), (std::vector<int>{13}));
  EXPECT_TRUE(c.Completed());
  EXPECT_EQ(subject.Value(), 13);
  EXPECT_EQ(ReplayLatestSubject<int>().Value(), std::nullopt);
}

TEST(AsyncSubject, GivesOnlyTheLastValueAtCompletionToEveryone) {
  AsyncSubject<int> subject;
  Recorder<int> early, late;
  subject.Subscribe(early.Observe());
  // Only overwrites the stored value and queues nothing, so early stays empty until the completion
  // sends 2 followed by the end.
  subject.OnNext(1);
  subject.OnNext(2);
  EXPECT_TRUE(early.Values().empty());
  subject.OnCompleted();
  subject.Subscribe(late.Observe());
  EXPECT_EQ(early.Values(), std::vector<int>{2});
  EXPECT_EQ(late.Values(), std::vector<int>{2});
  EXPECT_TRUE(early.Completed() && late.Completed());

  AsyncSubject<int> failed;
  failed.OnNext(1);
  // An error takes precedence over the stored value, so the 1 is never delivered.
  failed.OnError(std::make_exception_ptr(IOException("x")));
  Recorder<int> r;
  failed.Subscribe(r.Observe());
  EXPECT_TRUE(r.Values().empty());
  EXPECT_TRUE(r.ErrorIs<IOException>());
}

// Four threads push at once while three subscribers listen (one joins midway): each subscriber
// gets one value at a time, every producer's values in order, and all of them the same order.
TEST(Subject, SeveralProducerThreadsStaySerializedAndOrdered) {
  for (bool replay : {false, true}) {
    SCOPED_TRACE(replay ? "replay latest" : "plain");
    Subject<int> plain;
    ReplayLatestSubject<int> replaying;
    auto push = [&](int v) { replay ? replaying.OnNext(v) : plain.OnNext(v); };
    auto subscribe = [&](const Recorder<int>& r) {
      replay ? replaying.Subscribe(r.Observe()) : plain.Subscribe(r.Observe());
    };
    constexpr int kThreads = 4, kEach = 400;
    std::vector<Recorder<int>> recorders(3);
    subscribe(recorders[0]);
    subscribe(recorders[1]);
    std::atomic<int> started{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
      threads.emplace_back([&, t] {
        // Each thread waits here until all four have arrived, so that their pushes really overlap.
        ++started;
        while (started < kThreads) std::this_thread::yield();
        // Producer t owns the range from t * 400 to t * 400 + 399, so v / kEach tells who pushed a
        // value: 801 came from producer 2.
        for (int i = 0; i < kEach; ++i) push(t * kEach + i);
      });
    // Races with the producers on purpose: this subscriber may see all 1600 values, only the last
    // few, or none in plain mode.
    subscribe(recorders[2]);
    // Joining first matters: a push after the completion would be ignored and the count of 1600
    // below would fall short.
    for (auto& t : threads) t.join();
    replay ? replaying.OnCompleted() : plain.OnCompleted();

    const auto all = recorders[0].Values();
    ASSERT_EQ(all.size(), size_t{kThreads * kEach});
    EXPECT_EQ(recorders[1].Values(), all);
    // The late subscriber saw a tail of the same sequence (with the replayed value first).
    const auto tail = recorders[2].Values();
    // Must stop the test on failure, since a longer tail would make all.end() - tail.size() point
    // before the beginning.
    ASSERT_LE(tail.size(), all.size());
    if (!tail.empty()) {
      EXPECT_TRUE(std::equal(tail.begin(), tail.end(), all.end() - tail.size()));
    }
    for (auto& r : recorders) {
      EXPECT_FALSE(r.Overlapped());
      EXPECT_TRUE(r.Completed());
    }
    // Holds the previous value of each producer, with -1 below the smallest value, 0. The strict
    // comparison also rejects duplicates, so together with the size check it shows that each value
    // arrived exactly once.
    std::vector<int> last(kThreads, -1);
    for (int v : all) {
      EXPECT_GT(v, last[v / kEach]);
      last[v / kEach] = v;
    }
  }
}

}  // namespace
}  // namespace Platform::Rx
