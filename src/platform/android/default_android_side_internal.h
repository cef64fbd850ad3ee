// Internal to the default Android side: what its parts (default_android_side.cpp and
// fake_pay_channels.cpp) share.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/android/fake_android.h"

namespace Platform::Android::detail {

// The fake's own field on a twin object that holds the path "callLinkAgent" gave it.
inline constexpr const char* kLinkedPathField = "fake.linkedPath";

// Accepts exactly count arguments, as a Java signature would.
inline void Arity(const FakeCallContext& c, size_t count) {
  if (c.ArgCount() != count)
    c.Throw(JavaErrors::kNoSuchMethod, "no method " + c.Method() + " taking " + std::to_string(c.ArgCount()) +
                                           " arguments in " + c.ClassName());
}

// A method of count text parameters that answers answer (nothing when empty).
inline FakeHandler Texts(size_t count, std::function<FakeValue(FakeCallContext&)> answer = nullptr) {
  return [count, answer = std::move(answer)](FakeCallContext& c) -> FakeValue {
    Arity(c, count);
    for (size_t i = 0; i < count; ++i) c.OptionalText(i);
    return answer ? answer(c) : FakeValue();
  };
}

struct FakePayChannelsState;
// Registers the channel pay twin classes on fake; their channels' state.
std::shared_ptr<FakePayChannelsState> InstallPayChannels(FakeAndroid& fake);

}  // namespace Platform::Android::detail
