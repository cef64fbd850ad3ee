// The stream contract itself: cold subscription, the end, disposal, throwing callbacks and
// serialized delivery.
#include "platform/rx/observable.h"

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/rx/creation.h"
#include "platform/rx/filter.h"
#include "platform/rx/subject.h"
#include "platform/rx/testing/test_recorder.h"
#include "platform/rx/transform.h"
#include "testing/log_capture.h"

namespace Platform::Rx {
namespace {

using Testing::Recorder;

// The factory returns the running count, so the recorded 1 and 2 prove that it ran once per
// Subscribe, and the 0 before them that building the stream ran nothing.
TEST(Observable, IsColdEachSubscriptionRunsTheRecipeAnew) {
  int runs = 0;
  auto stream = Defer([&] {
    ++runs;
    return Return(runs);
  });
  EXPECT_EQ(runs, 0);
  Recorder<int> a, b;
  stream.Subscribe(a.Observe());
  stream.Subscribe(b.Observe());
  EXPECT_EQ(a.Values(), std::vector<int>{1});
  EXPECT_EQ(b.Values(), std::vector<int>{2});
  EXPECT_TRUE(a.Completed() && b.Completed());
}

TEST(Observable, SimpleSourcesEndAsTheySay) {
  Recorder<int> empty, never, thrown, thrown_object;
  Empty<int>().Subscribe(empty.Observe());
  Never<int>().Subscribe(never.Observe());
  // Throw takes either a ready exception_ptr or an exception object; ErrorIs checks that the
  // concrete exception type survives both ways.
  Throw<int>(std::make_exception_ptr(TimeoutException("t"))).Subscribe(thrown.Observe());
  Throw<int>(ArgumentException("a")).Subscribe(thrown_object.Observe());
  EXPECT_TRUE(empty.Completed());
  EXPECT_TRUE(empty.Values().empty());
  EXPECT_FALSE(never.Ended());
  EXPECT_TRUE(thrown.ErrorIs<TimeoutException>());
  EXPECT_TRUE(thrown_object.ErrorIs<ArgumentException>());
  // A default-made handle has no subscribe function, so Subscribe throws straight at the caller
  // before it builds a gate; nothing reaches the observer.
  EXPECT_THROW(Observable<int>().Subscribe(empty.Observe()), InvalidOperationException);
}

TEST(Observable, NothingIsDeliveredAfterTheEndAndResourcesGoWithIt) {
  Observer<int> producer;
  int released = 0;
  auto stream = Create<int>([&](Observer<int> o) {
    // Keeping a copy of the observer works because copies share one receiver; it lets the test go
    // on calling as the producer after Subscribe has returned.
    producer = o;
    return Disposable([&] { ++released; });
  });
  Recorder<int> r;
  stream.Subscribe(r.Observe());
  producer.OnNext(1);
  producer.OnCompleted();
  EXPECT_EQ(released, 1);  // the end releases the producer's resources at once
  // These three calls come after the end and must all be dropped: the values stay {1}, the end
  // count stays 1 and no error is stored.
  producer.OnNext(2);
  producer.OnError(std::make_exception_ptr(TimeoutException("late")));
  producer.OnCompleted();
  EXPECT_EQ(r.Values(), std::vector<int>{1});
  EXPECT_EQ(r.Ends(), 1);
  EXPECT_FALSE(r.Error());
}

TEST(Observable, DisposingStopsDeliveryOnceFromAnyThread) {
  Observer<int> producer;
  // Atomic because whichever thread wins the race to dispose may be the one that runs the release
  // callback.
  std::atomic<int> released{0};
  auto stream = Create<int>([&](Observer<int> o) {
    producer = o;
    return Disposable([&] { ++released; });
  });
  Recorder<int> r;
  Disposable subscription = stream.Subscribe(r.Observe());
  producer.OnNext(1);
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([&] { subscription.Dispose(); });
  for (auto& t : threads) t.join();
  // A fifth Dispose, after the four racing ones, must also leave released at 1.
  subscription.Dispose();
  producer.OnNext(2);
  producer.OnCompleted();
  EXPECT_EQ(released.load(), 1);
  EXPECT_EQ(r.Values(), std::vector<int>{1});
  // Disposing is not an end in the stream's grammar: the observer hears neither completion nor
  // error.
  EXPECT_FALSE(r.Ended());
  EXPECT_TRUE(subscription.IsDisposed());
}

TEST(Observable, ScopedDisposableEndsTheSubscriptionWithItsScope) {
  Observer<int> producer;
  // This recipe returns no Disposable, so there is nothing upstream to release, and the missing 2
  // shows that the subscription itself stops delivery.
  auto stream = Create<int>([&](Observer<int> o) { producer = o; });
  Recorder<int> r;
  {
    ScopedDisposable scoped = stream.Subscribe(r.Observe());
    producer.OnNext(1);
  }
  producer.OnNext(2);
  EXPECT_EQ(r.Values(), std::vector<int>{1});
}

// Whatever throws inside the chain (the subscribe function, a selector, a predicate, the
// subscriber's own onNext) ends the stream with that exception, and the source is disposed.
TEST(Observable, ThrowingCallbacksBecomeTheStreamsError) {
  struct Case {
    const char* name;
    std::function<Observable<int>(Observable<int>)> chain;
    // Set when the subscriber's own callback should throw; in that case the chain is just the bare
    // source.
    bool throw_in_on_next;
  };
  const std::vector<Case> cases = {
      {"selector", [](Observable<int> s) {
         return s | Select([](int v) -> int {
                  if (v == 2) throw FormatException("selector");
                  return v;
                });
       }, false},
      {"predicate", [](Observable<int> s) {
         return s | Where([](int v) -> bool {
                  if (v == 2) throw FormatException("predicate");
                  return true;
                });
       }, false},
      {"onNext", [](Observable<int> s) { return s; }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Observer<int> producer;
    bool disposed = false;
    auto source = Create<int>([&](Observer<int> o) {
      producer = o;
      return Disposable([&] { disposed = true; });
    });
    std::vector<int> values;
    std::exception_ptr error;
    c.chain(source).Subscribe(
        [&](int v) {
          // Throws before the push_back, so a failing 2 leaves no trace in values.
          if (c.throw_in_on_next && v == 2) throw FormatException("onNext");
          values.push_back(v);
        },
        [&](std::exception_ptr e) { error = e; });
    producer.OnNext(1);
    // In each case 1 passes, 2 throws and ends the stream, and 3 arrives too late, which leaves
    // {1}.
    producer.OnNext(2);
    producer.OnNext(3);
    EXPECT_EQ(values, std::vector<int>{1});
    // ASSERT rather than EXPECT, since rethrow_exception must not be given a null pointer in the
    // next step.
    ASSERT_TRUE(error);
    EXPECT_THROW(std::rethrow_exception(error), FormatException);
    EXPECT_TRUE(disposed);
  }

  Recorder<int> r;
  // The recipe throws before it can return a Disposable; Subscribe catches this and passes it to
  // OnError. The lambda needs its explicit return type because its body has no return statement to
  // deduce one from.
  Create<int>([](Observer<int>) -> Disposable { throw IOException("subscribe"); })
      .Subscribe(r.Observe());
  EXPECT_TRUE(r.ErrorIs<IOException>());
}

TEST(Observable, AnErrorWithoutHandlerIsLoggedNotFatal) {
  Platform::Testing::LogCapture log;
  // With no error callback given, CallbackObserver falls back to LogUnhandledError.
  Throw<int>(TimeoutException("nobody listens")).Subscribe([](int) {});
  // The exception from onNext first becomes the stream's error and then, for want of an error
  // callback, goes to the log as well; a count of 1 shows it is written once, not once per step.
  Return(1).Subscribe([](int) { throw FormatException("handler bug"); });
  EXPECT_EQ(log.Count(LogType::Exception, "nobody listens"), 1u);
  EXPECT_EQ(log.Count(LogType::Exception, "handler bug"), 1u);
}

// A producer that breaks the rules and calls from several threads at once still reaches the
// observer one notification at a time, each exactly once.
TEST(Observable, DeliveryIsSerializedPerSubscription) {
  Observer<int> producer;
  auto stream = Create<int>([&](Observer<int> o) { producer = o; });
  Recorder<int> r;
  stream.Subscribe(r.Observe());
  constexpr int kThreads = 4, kEach = 500;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // The value encodes its producer: thread 2 at i = 3 sends 2 * 500 + 3 = 1003, and 1003 / 500
      // gives back 2.
      for (int i = 0; i < kEach; ++i) producer.OnNext(t * kEach + i);
    });
  for (auto& t : threads) t.join();
  // Sent only after the joins; an earlier completion would cut off values still on their way, and
  // the count of 2000 would fail.
  producer.OnCompleted();
  auto values = r.Values();
  EXPECT_FALSE(r.Overlapped());
  ASSERT_EQ(values.size(), size_t{kThreads * kEach});
  // Starts at -1 so that thread 0's first value, 0, already counts as greater.
  std::vector<int> last(kThreads, -1);
  for (int v : values) {  // each producer's values keep their order
    EXPECT_GT(v, last[v / kEach]);
    last[v / kEach] = v;
  }
  EXPECT_TRUE(r.Completed());
}

// A notification raised from inside a callback waits until that callback has returned.
TEST(Observable, ReentrantNotificationsAreQueuedNotNested) {
  Observer<int> producer;
  auto stream = Create<int>([&](Observer<int> o) { producer = o; });
  std::vector<std::string> trace;
  stream.Subscribe([&](int v) {
    trace.push_back("begin " + std::to_string(v));
    // Calls the producer from inside its own callback. Nested delivery would trace begin 1, begin
    // 2, end 2, end 1; queued delivery lets 1 finish first.
    if (v == 1) producer.OnNext(2);
    trace.push_back("end " + std::to_string(v));
  });
  producer.OnNext(1);
  EXPECT_EQ(trace, (std::vector<std::string>{"begin 1", "end 1", "begin 2", "end 2"}));
}

// The stages of a chain refer to each other while a subscription lives; when the producer goes
// without ending the stream, the whole chain must go with it.
TEST(Observable, AnAbandonedSubscriptionIsFreedWithItsProducer) {
  auto alive = std::make_shared<int>(0);
  // Watches the token without owning it, so it expires exactly when the last owning copy is gone.
  std::weak_ptr<int> watch = alive;
  {
    auto subject = std::make_unique<Subject<int>>();
    (subject->AsObservable() | Select([](int v) { return v + 1; }) |
     Where([](int) { return true; }))
        .Subscribe([alive](int) {});
    // Drops the test's own reference; from here the token lives only through the copy captured in
    // the subscriber's callback. The Disposable from Subscribe was discarded, so no handle keeps
    // the chain alive either.
    alive.reset();
    subject->OnNext(1);
    EXPECT_FALSE(watch.expired());  // listening as long as the subject lives
  }
  // The subject was destroyed without completing. If the stages still owned each other in a cycle,
  // the callback and its token would survive here.
  EXPECT_TRUE(watch.expired());
}

}  // namespace
}  // namespace Platform::Rx
