/*
 * Calls Renew directly against a scripted profile endpoint to check which stored sessions qualify,
 * what the request carries, and how transient, final and missing answers end. The tests put a
 * session in the cache, choose the service's replies, await the renewal, and then compare the
 * caller's result with the raised events, the manager's state and the number of requests. Fixed
 * replies are enough for most of them; those about retries use Script, which hands out replies in
 * order and records when each request came.
 */
#include <gmock/gmock.h>

#include <atomic>
#include <mutex>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/testing/sdk_flow_test.h"
#include "platform/engine/application.h"

namespace Korvane::Services::Accounts {
namespace {

using Halvern::Config::UniversalSdkType;
using Platform::NetworkReachability;
using Testing::AccountEnvironment;
using ::testing::HasSubstr;
using Code = AccountSdk::LoginErrorCode;

class SessionRenewalTest : public Testing::SdkFlowTest {
 protected:
  SessionRenewalTest() = default;
  explicit SessionRenewalTest(std::string config) : SdkFlowTest(std::move(config)) {}
  static constexpr const char* kProfile = "/UserProfile/GetUserProfile";

  // Answers the profile requests in turn (the last one again once used up), noting when each came.
  void Script(std::vector<Platform::Testing::HttpReply> replies) {
    // The handler keeps its own copy of the replies, so the caller's list may go away once Script
    // returns.
    env.Service().Handle("POST", kProfile, [this, replies](const Platform::Testing::RecordedRequest&) {
      // Requests may be handled on another thread than the test body, so Arrivals takes the same
      // lock and returns a copy.
      std::lock_guard lock(mu_);
      arrivals_.push_back(engine.Clock().MonotonicNanos());
      // The arrival is recorded first, so the size is the request's number counted from 1. With
      // two replies, request 1 gets index 0, and requests 2 and 3 both get index 1. The list must
      // hold at least one reply, or at() throws.
      return replies.at(std::min(arrivals_.size(), replies.size()) - 1);
    });
  }
  std::vector<int64_t> Arrivals() {
    std::lock_guard lock(mu_);
    return arrivals_;
  }

 private:
  std::mutex mu_;
  std::vector<int64_t> arrivals_;
};

TEST_F(SessionRenewalTest, OnlyAMatchingStoredSessionIsRenewed) {
  EXPECT_FALSE(sdk->HasSession());
  auto none = AwaitLogin(sdk->Renew(UniversalSdkType::Guest));
  ASSERT_FALSE(none->IsOk());
  EXPECT_EQ(none->Error().Error, Code::Unauthenticated);
  // An Unauthenticated answer of this kind brings no text, so a caller that wants to show
  // something needs its own.
  EXPECT_EQ(none->Error().Description, "");

  struct Case {
    UniversalSdkType stored;
    UniversalSdkType asked;
    bool renews;
  };
  const Case cases[] = {{UniversalSdkType::Email, UniversalSdkType::Phone, true},
                        {UniversalSdkType::Phone, UniversalSdkType::Email, true},
                        {UniversalSdkType::Guest, UniversalSdkType::Guest, true},
                        {UniversalSdkType::Guest, UniversalSdkType::Email, false},
                        {UniversalSdkType::Oppo, UniversalSdkType::HuaWei, false}};
  env.Service().Reply("POST", kProfile, {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  for (const auto& c : cases) {
    // Packs both types into one number for the failure message: a stored value of 2 and an asked
    // value of 5 would show as 205.
    SCOPED_TRACE(static_cast<int>(c.stored) * 100 + static_cast<int>(c.asked));
    StoreSession(c.stored);
    EXPECT_TRUE(sdk->HasSession());
    events.Clear();
    auto result = AwaitLogin(sdk->Renew(c.asked));
    ASSERT_EQ(result->IsOk(), c.renews);
    if (!c.renews) {
      EXPECT_EQ(result->Error().Error, Code::Unauthenticated);
      // A mismatch is settled before any request, so listeners are not told of a renewal at all.
      EXPECT_TRUE(events.Renewals().empty());
      continue;
    }
    // Compares pointers: the caller gets the manager's own state object, not a copy of it.
    EXPECT_EQ(result->Data(), Manager().State());
    EXPECT_EQ(Manager().State()->Status, Sdk::LoginStatus::LoggedIn);
    EXPECT_EQ(Manager().State()->CurrentLoginType, c.asked);
    ASSERT_EQ(events.Renewals().size(), 1u);
    ASSERT_EQ(events.Logins().size(), 1u);
    EXPECT_TRUE(events.Logins()[0]->Data().IsRenew);
    // The event names the type that was stored, while the state above takes the type asked for.
    // Email renewed as Phone gives Email here and Phone there.
    EXPECT_EQ(events.Logins()[0]->Data().SdkType, c.stored);
  }
  // Set by the three cases that renewed; the two refused ones after them leave it as it was.
  EXPECT_EQ(Hub().userInfo.GetUserId(), "42");
  // The stored token rides on the request; a session with an empty token is none.
  EXPECT_THAT(Sent(kProfile).back().headers,
              ::testing::Contains(std::pair<std::string, std::string>("Authorization", "Bearer stored-token")));
  StoreSession(UniversalSdkType::Guest, "");
  EXPECT_FALSE(sdk->HasSession());
}

// A minimal configuration whose only grant type is Guest, so any other type in the request must
// have been added by the renewal itself.
class GuestOnlyRenewTest : public SessionRenewalTest {
 protected:
  GuestOnlyRenewTest()
      : SessionRenewalTest(R"({"id":"7","name":"Test","version":"1.4.0","distro":{"id":"d1","grantTypes":[{"type":"Guest"}],)"
                  R"("buildConfig":{}}})") {}
};

TEST_F(GuestOnlyRenewTest, AGuestDistroAsksForTheEmailAndPhoneProfilesToo) {
  StoreSession(UniversalSdkType::Guest);
  env.Service().Reply("POST", kProfile, {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  // Without an argument, Renew takes the default grant type from the configuration, which has to
  // come out as Guest to match the stored session.
  ASSERT_TRUE(AwaitLogin(sdk->Renew())->IsOk());
  // The expected text fixes the order too: the configured type comes first, then the added Email
  // and Phone.
  EXPECT_THAT(Sent(kProfile).at(0).body, HasSubstr(R"("grantTypes":["Guest","Email","Phone"])"));
}

TEST_F(SessionRenewalTest, TransientErrorsAreTriedThreeTimesOneSecondApart) {
  StoreSession(UniversalSdkType::Guest);
  // The single scripted reply is repeated, so every attempt meets the same transient error.
  Script({Refusal(31)});
  auto exhausted = AwaitLogin(sdk->Renew(UniversalSdkType::Guest));
  ASSERT_FALSE(exhausted->IsOk());
  EXPECT_EQ(exhausted->Error().Error, Code::UnExpectError);
  EXPECT_FALSE(exhausted->Error().Description.empty());
  auto at = Arrivals();
  ASSERT_EQ(at.size(), 3u);
  // Three arrivals leave two gaps, measured in nanoseconds on the engine's clock. Only the lower
  // bound is checked, as a request may well take longer to arrive.
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 1'000'000'000) << i;
  ASSERT_EQ(events.Renewals().size(), 1u) << "only the final failure is announced";
  // The service's code 31 is not passed on: after the last attempt the event carries 0.
  EXPECT_EQ(events.Renewals()[0]->Error().Error.ErrCode, 0);
  EXPECT_TRUE(events.Renewals()[0]->Error().Error.IsRenew);
  EXPECT_TRUE(events.Logins().empty());
}

TEST_F(SessionRenewalTest, ATransientErrorThenSuccessRenews) {
  StoreSession(UniversalSdkType::Guest);
  Script({Refusal(10007), {.body = AccountEnvironment::LoginReplyJson(42, "tok")}});
  EXPECT_TRUE(AwaitLogin(sdk->Renew(UniversalSdkType::Guest))->IsOk());
  EXPECT_EQ(Arrivals().size(), 2u);
}

TEST_F(SessionRenewalTest, FinalErrorsAreAnsweredAtOnce) {
  StoreSession(UniversalSdkType::Guest);
  // The ban's time and user id arrive as strings and have to end up as the numbers 3600 and 77 on
  // the user.
  env.Service().Reply("POST", kProfile,
                      {.status = 400, .body = R"({"error":10004,"msg":"banned","errordetails":{"timeLeft":"3600","uid":"77"}})"});
  auto banned = AwaitLogin(sdk->Renew(UniversalSdkType::Guest));
  ASSERT_FALSE(banned->IsOk());
  EXPECT_EQ(banned->Error().Error, Code::PlayerHasBeenBanned);
  EXPECT_TRUE(Manager().State()->User.Banned);
  EXPECT_EQ(Manager().State()->User.RemainingBanTime, 3600);
  EXPECT_EQ(Manager().State()->User.Id, 77);
  ASSERT_EQ(events.Renewals().size(), 1u);
  EXPECT_EQ(events.Renewals()[0]->Error().Error.ErrCode, 10004);
  // The code 10004 is not among the transient ones, so the first answer is final.
  EXPECT_EQ(Sent(kProfile).size(), 1u);

  // No answer within 10 seconds: the unexpected failure, without another attempt.
  env.Service().ClearRequests();
  env.Service().Reply("POST", kProfile, {.action = Platform::Testing::HttpReply::Action::Stall});
  // The ban left the stored session in place, so this second renewal gets as far as sending its
  // request.
  auto silent = AwaitLogin(sdk->Renew(UniversalSdkType::Guest));
  ASSERT_FALSE(silent->IsOk());
  EXPECT_EQ(silent->Error().Error, Code::UnExpectError);
  EXPECT_EQ(Sent(kProfile).size(), 1u);
}

TEST_F(SessionRenewalTest, AnOfflineDeviceSendsNothing) {
  StoreSession(UniversalSdkType::Guest);
  Platform::Application::SetInternetReachability(NetworkReachability::NotReachable);
  auto offline = AwaitLogin(sdk->Renew(UniversalSdkType::Guest));
  // Reachability is set for the whole application. It is put back before the first ASSERT, because
  // a failing ASSERT leaves the test at once and later tests would then run offline.
  Platform::Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  ASSERT_FALSE(offline->IsOk());
  EXPECT_EQ(offline->Error().Error, Code::NetworkUnavailable);
  EXPECT_TRUE(env.Service().Requests().empty());
  // The network check comes before the request loop, so this failure reaches the caller only and
  // no listener.
  EXPECT_TRUE(events.Renewals().empty());
}

}  // namespace
}  // namespace Korvane::Services::Accounts
