/*
 * Runs OneKeyAuth and OneKeyBridge against a fake Android wrapper and a fake account service, and
 * checks the calls sent, the results, the login events and the log. Answer sets what a wrapper
 * method replies, Hold keeps it unanswered, and FakeOneKeyWrapper::Reply or Send then delivers a
 * reply by hand. The fixture supplies the engine whose frames move the tasks on.
 */
#include "accounts/sdk/one_key/one_key_auth.h"

#include <gmock/gmock.h>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/testing/sdk_flow_test.h"

namespace Korvane::Services::Accounts {
namespace {

using Features::Accounts::OneKeyAuth;
using Features::Accounts::TXAuthResult;
using Halvern::Config::UniversalSdkType;
using Platform::LogType;
using Testing::AccountEnvironment;
using Testing::FakeOneKeyWrapper;
using ::testing::HasSubstr;
using Code = AccountSdk::LoginErrorCode;

// The default configuration carries the one-key secret; a derived fixture passes its own to test
// the set-up without it.
class OneKeyTest : public Testing::SdkFlowTest {
 protected:
  explicit OneKeyTest(std::string config = Testing::SdkGameConfig(false, R"({"oneKeyLoginSecret":"key-123"})"))
      : SdkFlowTest(std::move(config)) {}

  template <typename T>
  T Await(const Platform::Task<T>& task) {
    return Testing::AwaitTask(engine, task);
  }

  // A login follows its preparation, which makes the wrapper.
  void Prepare() { ASSERT_TRUE(Testing::AwaitOne(engine, auth.PrepareLogin())); }

  // Starts without set-up. Tests that skip Initialize therefore go through the set-up request
  // inside PrepareLogin.
  OneKeyAuth auth;
};

TEST(TXAuthResultTest, CodesAndTextForm) {
  // "600001" shows that success is an exact match and not a matter of the leading digits.
  for (const auto& [code, success] : std::vector<std::pair<std::string, bool>>{
           {"600000", true}, {"600024", true}, {"600001", false}, {"", false}, {"700010", false}}) {
    TXAuthResult r;
    r.SetResultCode(code);
    EXPECT_EQ(r.IsSuccess(), success) << code;
  }
  auto parsed = TXAuthResult::Parse(R"({"type":4,"resultCode":"600000","msg":"ok","token":"tok-secret"})");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->type, 4);
  EXPECT_EQ(parsed->Token(), "tok-secret");
  EXPECT_THAT(parsed->ToString(), HasSubstr("600000"));
  EXPECT_THAT(parsed->ToString(), ::testing::Not(HasSubstr("tok-secret")));
  // Members of the wrong JSON type read as empty; a text that is no JSON object reads as nothing.
  auto odd = TXAuthResult::Parse(R"({"type":"2","resultCode":600000})");
  // The type is a string and the code a number, the reverse of what Parse accepts: the object is
  // still read, but with type 0 and an empty code.
  ASSERT_TRUE(odd);
  EXPECT_EQ(odd->type, 0);
  EXPECT_EQ(odd->ResultCode(), "");
  EXPECT_FALSE(TXAuthResult::Parse("not json"));
  EXPECT_FALSE(TXAuthResult::Parse("[1,2]"));
}

TEST_F(OneKeyTest, SetUpSendsTheSecretChecksTheEnvironmentAndWarmsThePageUp) {
  auth.Initialize();
  // The warm-up is the last of the three requests, so once it is seen the other two have been sent
  // and answered.
  ASSERT_TRUE(engine.RunUntil([&] { return one_key.Calls("accelerateLoginPage").size() == 1; }));
  auto set = one_key.Calls("setAuthSDKInfo");
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(set[0].Text(0), "key-123");
  EXPECT_TRUE(set[0].args.at(1).As<bool>());
  EXPECT_TRUE(one_key.Calls("checkEnvAvailableWithAuthType").at(0).args.empty()) << "the auth type is not passed";
  // The 3 seconds given to AccelerateLoginPage arrive as 3000 milliseconds.
  EXPECT_EQ(one_key.Calls("accelerateLoginPage")[0].args.at(0).As<int32_t>(), 3000);
  EXPECT_TRUE(auth.IsInitialized());
  EXPECT_TRUE(OneKeyAuth::IsSupported());
  EXPECT_TRUE(log.Contains("OneKeyAuth auth_token_key found in app params"));
  EXPECT_FALSE(log.Contains("key-123"));

  auth.Initialize();
  // The frames give a wrongly repeated set-up time to show up; the count of one below would then
  // fail.
  engine.RunFrames(3);
  EXPECT_EQ(log.Count(LogType::Warning, "OneKeyAuth already initialized"), 1u);
  EXPECT_EQ(one_key.Calls("setAuthSDKInfo").size(), 1u);
}

class OneKeyNoSecretTest : public OneKeyTest {
 protected:
  OneKeyNoSecretTest() : OneKeyTest(Testing::SdkGameConfig()) {}
};

// Follows a refused set-up through Initialize and three preparations, the first still refused and
// the next two accepted.
TEST_F(OneKeyNoSecretTest, WithoutTheSecretTheSetUpStillAsksAndARefusalRepeatsInPrepareLogin) {
  one_key.Answer("setAuthSDKInfo", "600011");
  auth.Initialize();
  // Waits for the log line, since a refused set-up sends no further request that could be waited
  // for.
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("OneKeyAuth SetAuthSDKInfo:"); }));
  EXPECT_EQ(one_key.Calls("setAuthSDKInfo").at(0).Text(0), "");
  EXPECT_TRUE(log.Contains("OneKeyAuth 一键登录参数未在app params中找到"));
  EXPECT_TRUE(log.Contains("TestDistro 的app params中添加oneKeyLoginSecret参数"));
  EXPECT_FALSE(auth.IsInitialized());
  EXPECT_TRUE(one_key.Calls("checkEnvAvailableWithAuthType").empty());

  EXPECT_FALSE(Testing::AwaitOne(engine, auth.PrepareLogin()));
  one_key.Answer("setAuthSDKInfo", "600000");
  EXPECT_TRUE(Testing::AwaitOne(engine, auth.PrepareLogin()));
  EXPECT_TRUE(Testing::AwaitOne(engine, auth.PrepareLogin()));
  // One call from Initialize and three from PrepareLogin make 4: a successful preparation does not
  // mark the instance as initialized. The environment was checked twice, because the two refusals
  // ended before that step.
  EXPECT_EQ(one_key.Calls("setAuthSDKInfo").size(), 4u) << "every preparation asks again";
  EXPECT_EQ(one_key.Calls("checkEnvAvailableWithAuthType").size(), 2u);
}

TEST_F(OneKeyTest, ALoginExchangesTheTokenAndAnnouncesAOneKeyPhoneLogin) {
  Prepare();
  // Uses the second success code, so that both are covered across the login tests.
  one_key.Answer("getLoginTokenWithTimeout", "600024", "carrier-token");
  env.Service().Reply("POST", "/UserAuth/PNVSLogin", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  auto result = AwaitLogin(auth.Login({}));
  ASSERT_TRUE(result->IsOk());
  EXPECT_EQ(one_key.Calls("getLoginTokenWithTimeout").at(0).args.at(0).As<int32_t>(), 3000);
  EXPECT_THAT(Sent("/UserAuth/PNVSLogin").at(0).body, HasSubstr("carrier-token"));
  ASSERT_EQ(events.Logins().size(), 1u);
  EXPECT_TRUE(events.Logins()[0]->IsOk());
  // The login is announced as Phone with the one-key mark, although the service is asked with the
  // OneKey type.
  EXPECT_EQ(events.Logins()[0]->Data().SdkType, UniversalSdkType::Phone);
  EXPECT_TRUE(events.Logins()[0]->Data().IsOneKeyLogin);
  EXPECT_FALSE(log.Contains("carrier-token"));
}

// Runs three wrapper refusals and then one service refusal, and compares what the caller gets with
// what the event carries.
TEST_F(OneKeyTest, CarrierRefusalsAndServiceErrors) {
  struct Case {
    const char* code;
    Code answer;
    int32_t event_code;
    const char* event_msg;
  };
  Prepare();
  // Each row reads: wrapper code, code in the result, then number and name in the event. "600011"
  // stands for the codes without a mapping of their own.
  const Case cases[] = {{"700010", Code::NativeClientCancel, 20000, "NativeClientCancel"},
                        {"700001", Code::NativeClientSwitchLoginType, 20002, "NativeClientSwitchLoginType"},
                        {"600011", Code::NativeClientError, 10008, "NativeClientError"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    // Events add up over the cases; without clearing, the count of one would fail from the second
    // case on.
    events.Clear();
    one_key.Answer("getLoginTokenWithTimeout", c.code);
    auto result = AwaitLogin(auth.Login({}));
    ASSERT_FALSE(result->IsOk());
    EXPECT_EQ(result->Error().Error, c.answer);
    // The readable text is in the event only; the result leaves its description empty.
    EXPECT_EQ(result->Error().Description, "");
    ASSERT_EQ(events.Logins().size(), 1u);
    const auto& event = events.Logins()[0]->Error();
    EXPECT_EQ(event.Error.ErrCode, c.event_code);
    EXPECT_EQ(event.Error.ErrMsg, c.event_msg);
    EXPECT_EQ(event.Description, c.event_msg);
    // An exception_ptr can be inspected only by rethrowing it. Another exception type would not be
    // caught here and would fail the test.
    try {
      std::rethrow_exception(event.Exception);
    } catch (const AccountSdk::NativeClientException& e) {
      EXPECT_EQ(e.ErrorCode(), c.code);
    }
  }
  // A refusal ends the login before the exchange, so the service has seen no request after all
  // three cases.
  EXPECT_TRUE(Sent("/UserAuth/PNVSLogin").empty());

  // The service refuses the token: the event carries the server's own number and message.
  events.Clear();
  one_key.Answer("getLoginTokenWithTimeout", "600000", "t");
  env.Service().Reply("POST", "/UserAuth/PNVSLogin", Refusal(429));
  auto refused = AwaitLogin(auth.Login({}));
  ASSERT_FALSE(refused->IsOk());
  ASSERT_EQ(events.Logins().size(), 1u);
  EXPECT_EQ(events.Logins()[0]->Error().Error.ErrCode, 429);
  EXPECT_EQ(events.Logins()[0]->Error().Error.ErrMsg, "server says no");
}

// With the wrapper silent, the 4 second wait in LoginRoutine ends the login.
TEST_F(OneKeyTest, NoTokenWithinFourSecondsIsACancelAndALateReplyIsIgnored) {
  Prepare();
  one_key.Hold("getLoginTokenWithTimeout");
  auto result = AwaitLogin(auth.Login({}));
  ASSERT_FALSE(result->IsOk());
  // The caller sees a cancel while the event below reports Timeout, 10006; the two are meant to
  // differ.
  EXPECT_EQ(result->Error().Error, Code::NativeClientCancel);
  EXPECT_FALSE(result->Error().Exception);
  ASSERT_EQ(events.Logins().size(), 1u);
  EXPECT_EQ(events.Logins()[0]->Error().Error.ErrCode, 10006);
  EXPECT_EQ(events.Logins()[0]->Error().Error.ErrMsg, "Timeout");
  EXPECT_TRUE(log.Contains("OneKeyAuth. Timeout."));

  // The request's slot is still filled, so this reply completes a task whose login is already
  // over: no second event and no exchange may follow.
  FakeOneKeyWrapper::Reply(4, "600000", "late");
  engine.RunFrames(3);
  EXPECT_EQ(events.Logins().size(), 1u);
  EXPECT_TRUE(Sent("/UserAuth/PNVSLogin").empty());
}

TEST_F(OneKeyTest, RepliesReachTheirOwnRequestAndNoWaiterIsLeftBehind) {
  for (const char* method : {"setAuthSDKInfo", "checkEnvAvailableWithAuthType", "accelerateLoginPage"})
    one_key.Hold(method);
  // Has to be the first request, as it creates the wrapper the other two need. All three then wait
  // in slots 1, 2 and 3.
  auto set = OneKeyBridge::SetAuthSDKInfo("k");
  auto env_check = OneKeyBridge::CheckEnvAvailableWithAuthType(2);
  auto warm = OneKeyBridge::AccelerateLoginPage(3);

  // Answers the last request first, to show that the type decides who gets the reply and not the
  // order of sending.
  FakeOneKeyWrapper::Reply(3, "600000");
  // 9 lies outside 1 to 4: it is logged and touches no waiter, so the set-up is still pending
  // below.
  FakeOneKeyWrapper::Reply(9, "600000");
  engine.RunFrames(2);
  EXPECT_EQ(Await(warm).ResultCode(), "600000");
  EXPECT_FALSE(set.IsCompleted());
  EXPECT_EQ(log.Count(LogType::Warning, "Unknown operation type: 9"), 1u);
  FakeOneKeyWrapper::Reply(2, "600024");
  EXPECT_TRUE(Await(env_check).IsSuccess());

  // A second request of the same operation replaces the first, which ends cancelled.
  auto again = OneKeyBridge::SetAuthSDKInfo("k");
  // True without running a frame, because the second request cancels the first before it returns.
  EXPECT_TRUE(set.IsCanceled());
  // A reply that is no JSON object names no request: the waiting one fails instead of hanging.
  FakeOneKeyWrapper::Send("garbage");
  ASSERT_TRUE(engine.RunUntil([&] { return again.IsCompleted(); }));
  EXPECT_TRUE(again.IsFaulted());
  EXPECT_FALSE(log.Contains("garbage"));

  // The empty answer of the cancel operation needs no wrapper at all.
  EXPECT_EQ(Await(OneKeyBridge::CancelLoginVCAnimatedWithComplete(1)).ResultCode(), "");
}

TEST_F(OneKeyTest, AMissingWrapperFailsEveryRequest) {
  // Must come before the first request: once a wrapper is held, Initialize returns early and would
  // not look for the class.
  Platform::Android::FakeAndroid::Get().RemoveClass(OneKeyBridge::kWrapperClass);
  auto set = OneKeyBridge::SetAuthSDKInfo("k");
  // No frame has run: the request fails inside its own call and hands back a finished task.
  ASSERT_TRUE(set.IsCompleted());
  EXPECT_TRUE(set.IsFaulted());
  EXPECT_TRUE(log.Contains("Failed to initialize OneKeyBridge: "));
  // This request does not try to create the wrapper; it fails on the one that is still absent.
  EXPECT_TRUE(OneKeyBridge::GetLoginTokenWithTimeout(3, "").IsFaulted());
}

}  // namespace
}  // namespace Korvane::Services::Accounts
