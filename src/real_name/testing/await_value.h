// The one value a policy's stream gives, for tests: subscribes, then pumps frames (moving the
// manual clock) until the value came or the limit passed.
//
//   auto answer = AwaitValue(engine, policy->CanPlay(realName, antiAddiction));
//   ASSERT_TRUE(answer);
#pragma once

#include <memory>
#include <optional>

#include "platform/rx/observable.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::Testing {

template <typename T>
std::optional<T> AwaitValue(Platform::Testing::TestEngine& engine, const Platform::Rx::Observable<T>& stream,
                            Platform::Testing::RunLimit limit = {.seconds = 60}) {
  auto value = std::make_shared<std::optional<T>>();
  stream.Subscribe([value](const T& v) {
    if (!*value) *value = v;
  });
  engine.RunUntil([&] { return value->has_value(); }, limit);
  return *value;
}

}  // namespace Korvane::RealName::Testing
