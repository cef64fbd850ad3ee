// Serial and composite handles; the plain handle is covered by the stream tests.
#include "platform/rx/disposable.h"

#include <gtest/gtest.h>

namespace Platform::Rx {
namespace {

TEST(SerialDisposable, ReplacingDisposesThePreviousAndLateOnesGoAtOnce) {
  int a = 0, b = 0, c = 0;
  SerialDisposable serial;
  serial.Set(Disposable([&] { ++a; }));
  serial.Set(Disposable([&] { ++b; }));
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 0);
  // The conversion captures a copy sharing the same state, so disposing handle also ends serial.
  Disposable handle = serial;
  handle.Dispose();
  EXPECT_EQ(b, 1);
  serial.Set(Disposable([&] { ++c; }));
  EXPECT_EQ(c, 1);
  EXPECT_TRUE(serial.IsDisposed());
}

TEST(CompositeDisposable, DisposesMembersTogetherOrOneByOne) {
  int a = 0, b = 0, late = 0;
  CompositeDisposable group;
  auto key = group.Add(Disposable([&] { ++a; }));
  group.Add(Disposable([&] { ++b; }));
  group.Remove(key);
  EXPECT_EQ(a, 1);
  group.Dispose();
  // The first call emptied the member map, so b is not counted twice.
  group.Dispose();
  EXPECT_EQ(b, 1);
  EXPECT_EQ(group.Add(Disposable([&] { ++late; })), 0u);
  EXPECT_EQ(late, 1);
}

TEST(Disposable, AnActionMayDisposeItsOwnHandle) {
  int runs = 0;
  Disposable self;
  // self is captured by reference, because a copy taken here would still be the empty handle. The
  // flag is set before the action runs, so the nested Dispose returns at once.
  self = Disposable([&] {
    ++runs;
    self.Dispose();
  });
  self.Dispose();
  EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace Platform::Rx
