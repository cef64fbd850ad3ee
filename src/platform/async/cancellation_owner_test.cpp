#include <future>
#include <memory>

#include <gtest/gtest.h>

#include "platform/async/cancellation.h"
#include "testing/test_engine.h"

namespace Platform {
namespace {

// A callback may own the registration it was registered under (an operation that keeps both):
// cancelling then drops the last owner from inside the cancellation, which must not wait on
// itself.
TEST(CancellationRegistration, ACallbackThatOwnsItsRegistrationMayBeTheLastOwner) {
  Testing::TestEngine engine;
  struct Operation {
    CancellationRegistration registration;
    bool* ran = nullptr;
  };
  CancellationTokenSource source;
  bool ran = false;
  auto operation = std::make_shared<Operation>();
  operation->ran = &ran;
  operation->registration = source.Token().Register([operation] { *operation->ran = true; });
  operation.reset();  // the callback holds the only reference now
  auto cancelled = std::async(std::launch::async, [&] { source.Cancel(); });
  ASSERT_EQ(cancelled.wait_for(std::chrono::seconds(5)), std::future_status::ready);
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace Platform
