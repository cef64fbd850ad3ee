// Select, SelectMany, Where, First, Take, TakeUntil, Do, Finally and WhenAll.
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "platform/async/task.h"
#include "platform/rx/rx.h"
#include "platform/rx/testing/test_recorder.h"

namespace Platform::Rx {
namespace {

using Testing::Recorder;

// A source whose subscription can be watched and driven by the test.
struct Probe {
  Subject<int> subject;
  int subscriptions = 0;
  int disposals = 0;
  Observable<int> Stream() {
    // The recipe captures this, so a Probe must stay at its address for as long as its streams can
    // be subscribed or disposed.
    return Create<int>([this](Observer<int> o) {
      ++subscriptions;
      Disposable inner = subject.Subscribe(o);
      // Wraps the subject's subscription to count releases; the count rises whether the
      // subscription ends by completion, error or a Dispose from downstream.
      return Disposable([this, inner] {
        ++disposals;
        inner.Dispose();
      });
    });
  }
};

TEST(Operators, SelectAndWhereKeepOrder) {
  Subject<int> source;
  Recorder<std::string> r;
  (source.AsObservable() | Where([](int v) { return v % 2 == 1; }) |
   Select([](int v) { return std::to_string(v * 10); }))
      .Subscribe(r.Observe());
  // Where lets 1, 3 and 5 through and Select turns them into "10", "30" and "50".
  for (int v : {1, 2, 3, 4, 5}) source.OnNext(v);
  source.OnCompleted();
  EXPECT_EQ(r.Values(), (std::vector<std::string>{"10", "30", "50"}));
  EXPECT_TRUE(r.Completed());
}

TEST(Operators, SelectManyMergesInnerStreamsInArrivalOrder) {
  Subject<int> source;
  // Sized up front, so the references the selector uses stay valid; the outer value serves as the
  // index.
  std::vector<Subject<std::string>> inner(2);
  Recorder<std::string> r;
  (source.AsObservable() |
   SelectMany([&](int i) { return inner[i].AsObservable(); }))
      .Subscribe(r.Observe());
  source.OnNext(0);
  source.OnNext(1);
  inner[1].OnNext("b1");
  inner[0].OnNext("a1");
  inner[1].OnNext("b2");
  // The outer stream's completion alone must not end the result; that takes the completion of both
  // inner streams as well.
  source.OnCompleted();
  inner[1].OnCompleted();
  EXPECT_FALSE(r.Ended());  // inner 0 still runs
  inner[0].OnNext("a2");
  inner[0].OnCompleted();
  EXPECT_EQ(r.Values(), (std::vector<std::string>{"b1", "a1", "b2", "a2"}));
  EXPECT_TRUE(r.Completed());
}

TEST(Operators, SelectManyEndsOnTheFirstErrorAndDisposesTheRest) {
  Probe outer;
  std::vector<Probe> inner(2);
  Recorder<int> r;
  (outer.Stream() | SelectMany([&](int i) { return inner[i].Stream(); })).Subscribe(r.Observe());
  outer.subject.OnNext(0);
  outer.subject.OnNext(1);
  inner[0].subject.OnError(std::make_exception_ptr(TimeoutException("inner")));
  // Arrives after the error from inner 0, so 7 must not show up in the values.
  inner[1].subject.OnNext(7);
  EXPECT_TRUE(r.ErrorIs<TimeoutException>());
  EXPECT_TRUE(r.Values().empty());
  EXPECT_EQ(outer.disposals, 1);
  EXPECT_EQ(inner[1].disposals, 1);
}

TEST(Operators, SelectManyTakesTasks) {
  // Return(1) completes at once, yet the merged stream has to stay open until this task delivers
  // its result.
  TaskCompletionSource<int> later;
  Recorder<int> r;
  (Return(1) | SelectMany([&](int) { return later.GetTask(); })).Subscribe(r.Observe());
  EXPECT_FALSE(r.Ended());
  later.SetResult(5);
  EXPECT_EQ(r.Values(), std::vector<int>{5});
  EXPECT_TRUE(r.Completed());
}

TEST(Operators, FirstTakeAndTakeUntilStopTheSource) {
  {
    Probe p;
    Recorder<int> r;
    (p.Stream() | First()).Subscribe(r.Observe());
    p.subject.OnNext(4);
    p.subject.OnNext(5);
    EXPECT_EQ(r.Values(), std::vector<int>{4});
    EXPECT_TRUE(r.Completed());
    // The source is released by First itself, as the subject never completed.
    EXPECT_EQ(p.disposals, 1);
  }
  {
    Recorder<int> r;
    (Empty<int>() | First()).Subscribe(r.Observe());
    // First on a stream without values is an error, not an empty completion.
    EXPECT_TRUE(r.ErrorIs<InvalidOperationException>());
  }
  {
    Probe p;
    Recorder<int> r, none;
    (p.Stream() | Take(2)).Subscribe(r.Observe());
    for (int v : {1, 2, 3}) p.subject.OnNext(v);
    EXPECT_EQ(r.Values(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(r.Completed());
    EXPECT_EQ(p.disposals, 1);
    (p.Stream() | Take(0)).Subscribe(none.Observe());
    EXPECT_TRUE(none.Completed());
    // Still 1, from the Take(2) above: Take(0) completes without ever subscribing to its source.
    EXPECT_EQ(p.subscriptions, 1);
  }
  {
    Probe p;
    Subject<Unit> stop;
    Recorder<int> r;
    (p.Stream() | TakeUntil(stop.AsObservable())).Subscribe(r.Observe());
    p.subject.OnNext(1);
    // The value of the stop stream is not forwarded; it only completes the result.
    stop.OnNext(Unit{});
    p.subject.OnNext(2);
    EXPECT_EQ(r.Values(), std::vector<int>{1});
    EXPECT_TRUE(r.Completed());
    EXPECT_EQ(p.disposals, 1);
    // Both sides are let go: the source through its disposal and the stop subject through losing
    // its observer.
    EXPECT_FALSE(stop.HasObservers());
  }
}

TEST(Operators, DoSeesEverythingAndAThrowingCallbackEndsTheStream) {
  std::vector<std::string> seen;
  Recorder<int> r;
  (Return(1) | Do([&](int v) { seen.push_back("next " + std::to_string(v)); },
                  [&](std::exception_ptr) { seen.push_back("error"); },
                  [&] { seen.push_back("completed"); }))
      .Subscribe(r.Observe());
  EXPECT_EQ(seen, (std::vector<std::string>{"next 1", "completed"}));
  EXPECT_TRUE(r.Completed());

  Recorder<int> failed;
  (Return(1) | Do(nullptr, nullptr, [] { throw IOException("on completed"); }))
      .Subscribe(failed.Observe());
  // Empty callbacks are skipped, so the value still passes; the throw on completion then replaces
  // the completion with an error.
  EXPECT_EQ(failed.Values(), std::vector<int>{1});
  EXPECT_TRUE(failed.ErrorIs<IOException>());
}

TEST(Operators, FinallyRunsOnceOnEveryWayOut) {
  int runs = 0;
  // Counts into one shared runs, so the expected numbers below add up over the error case and the
  // dispose case.
  auto counted = [&](Observable<int> s) { return s | Finally([&] { ++runs; }); };

  std::vector<std::string> order;
  (Return(1) | Finally([&] { order.push_back("finally"); }))
      .Subscribe([](int) {}, {}, [&] { order.push_back("completed"); });
  // The action runs after the subscriber has been told of the end, not before.
  EXPECT_EQ(order, (std::vector<std::string>{"completed", "finally"}));

  Recorder<int> r;
  Disposable failed = counted(Throw<int>(TimeoutException("x"))).Subscribe(r.Observe());
  EXPECT_EQ(runs, 1);
  // The error has already run the action, so disposing afterwards must not run it again.
  failed.Dispose();
  EXPECT_EQ(runs, 1);

  Disposable open = counted(Never<int>()).Subscribe([](int) {});
  EXPECT_EQ(runs, 1);
  open.Dispose();
  open.Dispose();
  // Never does not end by itself, so only the first Dispose adds a run: 1 from the error plus 1
  // here.
  EXPECT_EQ(runs, 2);
}

TEST(Operators, WhenAllWaitsForEveryStream) {
  Subject<int> a, b;
  Recorder<std::vector<int>> all;
  WhenAll(std::vector<Observable<int>>{a.AsObservable(), b.AsObservable()})
      .Subscribe(all.Observe());
  // b delivers and completes before a, yet the result is {1, 2}: places follow the argument list,
  // not arrival.
  b.OnNext(2);
  b.OnCompleted();
  a.OnNext(0);
  a.OnNext(1);  // the last value counts
  EXPECT_FALSE(all.Ended());
  a.OnCompleted();
  EXPECT_EQ(all.Values(), (std::vector<std::vector<int>>{{1, 2}}));
  EXPECT_TRUE(all.Completed());

  Recorder<std::vector<int>> none;
  WhenAll(std::vector<Observable<int>>{}).Subscribe(none.Observe());
  // No streams still gives one value, an empty vector, rather than no value at all.
  EXPECT_EQ(none.Values(), (std::vector<std::vector<int>>{{}}));

  Recorder<std::tuple<int, std::string>> mixed;
  WhenAll(Return(3), Return(std::string("x"))).Subscribe(mixed.Observe());
  EXPECT_EQ(mixed.Values(), (std::vector<std::tuple<int, std::string>>{{3, "x"}}));

  Probe slow;
  Recorder<std::tuple<int, int>> failed;
  WhenAll(slow.Stream(), Throw<int>(TimeoutException("t"))).Subscribe(failed.Observe());
  EXPECT_TRUE(failed.ErrorIs<TimeoutException>());
  // The slow stream never ended on its own; the other stream's error is what disposes it.
  EXPECT_EQ(slow.disposals, 1);

  Recorder<std::tuple<int, int>> empty;
  WhenAll(Return(1), Empty<int>()).Subscribe(empty.Observe());
  EXPECT_TRUE(empty.Completed());
  // A stream that completes without a value leaves no full tuple to build, so the result completes
  // empty.
  EXPECT_TRUE(empty.Values().empty());
}

}  // namespace
}  // namespace Platform::Rx
