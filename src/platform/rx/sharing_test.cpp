// Share and ShareReplay: one run of the source for everybody who waits on it.
#include "platform/rx/sharing.h"

#include <gtest/gtest.h>

#include "platform/rx/creation.h"
#include "platform/rx/testing/test_recorder.h"

namespace Platform::Rx {
namespace {

using Testing::Recorder;

// A one-value request the test answers by hand.
struct Request {
  int started = 0;
  int cancelled = 0;
  Subject<int> reply;
  Observable<int> Stream() {
    return Create<int>([this](Observer<int> o) {
      ++started;
      Disposable inner = reply.Subscribe(o);
      return Disposable([this, inner] {
        // Asked before inner is disposed, because disposing takes away the entry that HasObservers
        // looks for. Once reply has ended, its list is already empty, so a teardown after a normal
        // end is not counted as a cancellation.
        if (reply.HasObservers()) ++cancelled;
        inner.Dispose();
      });
    });
  }
};

TEST(ShareReplay, OneRunForEveryoneAndTheAnswerIsKept) {
  Request request;
  auto shared = request.Stream() | ShareReplay();
  Recorder<int> a, b, after;
  shared.Subscribe(a.Observe());
  shared.Subscribe(b.Observe());
  EXPECT_EQ(request.started, 1);
  request.reply.OnNext(5);
  request.reply.OnCompleted();
  // Joins the kept run, whose replay subject has ended but still hands out the stored 5 and then
  // the completion.
  shared.Subscribe(after.Observe());
  EXPECT_EQ(request.started, 1);
  for (auto* r : {&a, &b, &after}) {
    EXPECT_EQ(r->Values(), std::vector<int>{5});
    EXPECT_TRUE(r->Completed());
  }
}

TEST(ShareReplay, TheRunStopsWhenTheLastSubscriberLeavesAndAFailureIsNotKept) {
  Request request;
  auto shared = request.Stream() | ShareReplay();
  Disposable a = shared.Subscribe([](int) {});
  Disposable b = shared.Subscribe([](int) {});
  // The count of subscribers goes from 2 to 1 here, so the source stays subscribed; b.Dispose()
  // takes it to 0 and disposes the source while reply is still open.
  a.Dispose();
  EXPECT_EQ(request.cancelled, 0);
  b.Dispose();
  EXPECT_EQ(request.cancelled, 1);

  Recorder<int> failed, retried;
  shared.Subscribe(failed.Observe());
  EXPECT_EQ(request.started, 2);
  request.reply.OnError(std::make_exception_ptr(IOException("x")));
  EXPECT_TRUE(failed.ErrorIs<IOException>());
  shared.Subscribe(retried.Observe());
  EXPECT_EQ(request.started, 3);  // the failed run was dropped, so this one asks again
}

TEST(Share, LateSubscribersJoinTheRunningOneAndANewRunFollowsTheEnd) {
  Subject<int> source;
  int runs = 0;
  auto shared = Defer([&] {
                  ++runs;
                  return source.AsObservable();
                }) |
                Share();
  Recorder<int> a, b;
  shared.Subscribe(a.Observe());
  source.OnNext(1);
  shared.Subscribe(b.Observe());
  source.OnNext(2);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(a.Values(), (std::vector<int>{1, 2}));
  EXPECT_EQ(b.Values(), std::vector<int>{2});
  source.OnCompleted();
  EXPECT_TRUE(a.Completed() && b.Completed());

  Recorder<int> c;
  // The second run has a subject of its own, and c is subscribed to it before the source is. A
  // completion that arrives while the source is being subscribed therefore still reaches c.
  shared.Subscribe(c.Observe());
  EXPECT_EQ(runs, 2);
  EXPECT_TRUE(c.Completed());  // the (ended) subject completes the new run at once
}

}  // namespace
}  // namespace Platform::Rx
