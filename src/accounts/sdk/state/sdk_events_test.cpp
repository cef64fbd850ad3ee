#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "accounts/sdk/password/frequent_check_util.h"
#include "accounts/sdk/state/sdk_events.h"
#include "service_core/testing/core_environment.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Sdk {
namespace {

using Utils::Handler;
using Utils::HandlerList;
using ::testing::StartsWith;

using LoginHandler = Handler<void(const AccountEventResult&)>;

struct Subscriber {
  void OnLogout(bool) { ++calls; }
  int calls = 0;
};

AccountEventResult Success() {
  return Core::Result<AccountSuccessResult, Core::Failure<AccountFailResult>>::Ok(
      AccountSuccessResult(UniversalSdkType::Guest));
}

class SdkEventsTest : public ::testing::Test {
 protected:
  // The service core's log, which the guarded raisers write to.
  Platform::Testing::TestEngine engine;
  Core::Testing::CoreEnvironment core{engine};
  Platform::Testing::LogCapture log;
  SdkEvents events;
};

TEST_F(SdkEventsTest, AFailingHandlerIsLoggedAndTheLaterOnesStillRun) {
  std::vector<int> ran;
  SdkEvents::LoginResultAction.Add([&](const AccountEventResult&) { ran.push_back(1); });
  SdkEvents::LoginResultAction.Add([&](const AccountEventResult&) {
    ran.push_back(2);
    throw Platform::InvalidOperationException("handler two");
  });
  SdkEvents::LoginResultAction.Add([&](const AccountEventResult&) { ran.push_back(3); });
  SdkEvents::LoginResultAction.Add([&](const AccountEventResult&) {
    ran.push_back(4);
    throw Platform::InvalidOperationException("handler four");
  });
  EXPECT_NO_THROW(events.OnLoginResultAction(Success()));
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3, 4}));
  ASSERT_EQ(log.Count(Platform::LogType::Error, "CloudSavaLoginResultAction Get Err:"), 2u) << "one line per failure";
  EXPECT_TRUE(log.Contains("handler two"));
  EXPECT_TRUE(log.Contains("handler four"));

  // The texts of the other guarded members.
  SdkEvents::LogoutAction.Add([](bool) { throw Platform::InvalidOperationException("x"); });
  SdkEvents::SignUpResultAction.Add([](const AccountEventResult&) { throw Platform::InvalidOperationException("x"); });
  SdkEvents::OnAccountChange.Add([](const AccountSdk::LoginResult&) { throw Platform::InvalidOperationException("x"); });
  events.OnLogoutAction(true);
  events.OnSignUpResultAction(Success());
  events.OnAccountChanged(nullptr);
  for (const char* text : {"LogOutAction Get Err:", "RegisteResultAction Get Err:", "OnChangeAccount Get Err:"})
    EXPECT_EQ(log.Count(text), 1u) << text;

  // A handler may change the list it runs from (a sign-in waiter unsubscribes itself): the raise
  // goes on over the list as it began, whose handlers stay alive to the end.
  HandlerList<void()> list;
  std::vector<int> order;
  Handler<void()> leaving([&] {
    order.push_back(1);
    list.Clear();
  });
  list.Set({leaving, Handler<void()>([&] { order.push_back(2); })});
  EXPECT_TRUE(list.InvokeGuarded("x {0}"));
  EXPECT_FALSE(list.InvokeGuarded("x {0}"));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));

  // A plain raiser lets the failure through.
  SdkEvents::OnInitialized.Add([] { throw Platform::InvalidOperationException("init"); });
  EXPECT_THROW(events.Initialized(), Platform::InvalidOperationException);
}

TEST_F(SdkEventsTest, HandlersAreRemovedByAnEqualOne) {
  Subscriber a, b;
  auto of = [](Subscriber* s) { return Handler<void(bool)>::Of<&Subscriber::OnLogout>(s); };
  SdkEvents::LogoutAction.Add(of(&a));
  SdkEvents::LogoutAction.Add(of(&a));
  SdkEvents::LogoutAction.Add(of(&b));
  events.OnLogoutAction(true);
  EXPECT_EQ(a.calls, 2) << "added twice, runs twice";
  SdkEvents::LogoutAction.Remove(of(&a));  // made anew: same object, same method
  SdkEvents::LogoutAction.Remove(of(&a));
  SdkEvents::LogoutAction.Remove(of(&a));  // not there any more: nothing changes
  events.OnLogoutAction(true);
  EXPECT_EQ(a.calls, 2);
  EXPECT_EQ(b.calls, 2);

  // A callable equals its copies only.
  int lambda_calls = 0;
  Handler<void(bool)> lambda([&](bool) { ++lambda_calls; });
  SdkEvents::LogoutAction.Remove(lambda);
  SdkEvents::LogoutAction.Add(lambda);
  SdkEvents::LogoutAction.Remove(Handler<void(bool)>([&](bool) { ++lambda_calls; }));
  events.OnLogoutAction(true);
  EXPECT_EQ(lambda_calls, 1) << "unsubscribe, subscribe: exactly one";

  // Removal takes the last occurrence.
  HandlerList<void(std::vector<int>&)> list;
  Handler<void(std::vector<int>&)> one([](std::vector<int>& v) { v.push_back(1); });
  list.Add(one);
  list.Add([](std::vector<int>& v) { v.push_back(2); });
  list.Add(one);
  list.Remove(one);
  std::vector<int> order;
  list.Invoke(order);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(SdkEventsTest, FunctionMembersAnswerTheLastHandlerOrNothing) {
  EXPECT_EQ(events.GetLocalDeviceId(), std::nullopt);
  EXPECT_EQ(events.GetLocalDataId(), std::nullopt);
  EXPECT_FALSE(events.GetLegencyAvailable());
  EXPECT_NO_THROW(events.OnLoginResultAction(Success()));
  EXPECT_NO_THROW(SdkEvents::OnMialClaim({}));

  int first_calls = 0;
  SdkEvents::OnGetLocalDeviceId.Add([&] { ++first_calls; return std::string("first"); });
  SdkEvents::OnGetLocalDeviceId.Add([] { return std::string("second"); });
  SdkEvents::OnGetLegencyAvailable.Add([] { return true; });
  EXPECT_EQ(events.GetLocalDeviceId(), "second");
  EXPECT_EQ(first_calls, 1) << "every handler runs";
  EXPECT_TRUE(events.GetLegencyAvailable());

  // A public field may be replaced whole.
  int claims = 0;
  SdkEvents::OnMailClaim.Add([&](const SdkEvents::ClaimedItems&) { claims += 10; });
  SdkEvents::OnMailClaim.Set({[&](const SdkEvents::ClaimedItems& items) { claims += static_cast<int>(items.size()); }});
  SdkEvents::OnMialClaim({MailService::V1::ClaimedPlatformGameItems{.Id = "m1"}});
  EXPECT_EQ(claims, 1);
}

TEST_F(SdkEventsTest, ConcurrentSubscriptionsAreNeverLost) {
  HandlerList<void()> list;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 250; ++i) {
        Handler<void()> h([] {});
        list.Add(h);
        if (i % 2) list.Remove(h);
      }
    });
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(list.Count(), 500u);
}

using UiHubsTest = SdkEventsTest;

TEST_F(UiHubsTest, MissingServicesAreSkippedAndFailingOnesLogged) {
  EXPECT_NO_THROW(Utils::CommonUiUtil::ShowMsg(std::string("parent"), "hi"));
  std::vector<float> seconds;
  Utils::CommonUiUtil::ShowMsgAction.Add(
      [&](const Utils::UiParent&, const std::string&, float s) { seconds.push_back(s); });
  Utils::CommonUiUtil::ShowMsgAction.Add([](const Utils::UiParent&, const std::string&, float) {
    throw Platform::InvalidOperationException("no canvas");
  });
  Utils::CommonUiUtil::ShowMsg(std::string("parent"), "hi");
  EXPECT_EQ(seconds, std::vector<float>{4}) << "the default time";
  EXPECT_EQ(log.Count(Platform::LogType::Error, "ShowMsg Get Err:"), 1u);

  Utils::CloudSaveUiUtil::AddLocalizeAction.Add(
      [](const std::shared_ptr<Platform::UI::Text>&, const std::string&) { throw Platform::InvalidOperationException("x"); });
  EXPECT_THROW(Utils::CloudSaveUiUtil::AddLocalize(nullptr, "term"), Platform::InvalidOperationException);
}

TEST_F(UiHubsTest, ADialogOrBindingViewNobodyShowsCountsAsClosedAtOnce) {
  using Utils::CommonUiUtil;
  int closed = 0;
  int bound = 0;
  auto ask = [&] {
    CommonUiUtil::ShowDialogWindow(std::string("parent"), "title", "content", {"ok", [] {}}, {"no", [] {}},
                                   [&] { ++closed; });
  };
  ask();
  Utils::CloudSaveUiUtil::OnOpenBindPhoneViewAction([&] { ++bound; });
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(bound, 1);
  EXPECT_EQ(log.Count(Platform::LogType::Warning, "No account window shows"), 2u);

  // A window whose only handler fails shows nothing either; one that works keeps the dialog open.
  CommonUiUtil::ShowNewDialogAction.Add([](const Utils::UiParent&, const std::string&, const std::string&,
                                           const Utils::LabelledButton&, const Utils::LabelledButton&,
                                           const Utils::UiAction&) { throw Platform::InvalidOperationException("x"); });
  ask();
  EXPECT_EQ(closed, 2);
  CommonUiUtil::ShowNewDialogAction.Add([](const Utils::UiParent&, const std::string&, const std::string&,
                                           const Utils::LabelledButton&, const Utils::LabelledButton&,
                                           const Utils::UiAction&) {});
  ask();
  EXPECT_EQ(closed, 2);
}

using AccountSdkControllerTest = SdkEventsTest;

TEST_F(AccountSdkControllerTest, OneServiceHoldsTheParentsAndSetsUpTheThrottles) {
  using Utils::FrequentCheckUtil;
  EXPECT_THROW(FrequentCheckUtil::CheckFrequent("LoginTag"), Platform::KeyNotFoundException);
  AccountSdkController::SetShowLoadingTransformParent(std::string("canvas"));
  EXPECT_EQ(std::any_cast<std::string>(AccountSdkController::_agent().ShowLoadingTransformParent), "canvas");
  AccountSdkController::_agent().ShowLoadingCloudSaveParent = 7;
  EXPECT_EQ(std::any_cast<int>(AccountSdkController::ShowLoadingCloudSaveParent()), 7);

  for (const char* tag : {"RegisteTag", "LoginTag", "ClickForgetPasswordTag", "VerifySMSCodeTag"})
    EXPECT_FLOAT_EQ(FrequentCheckUtil::GetFreezeTime(tag, false), 5) << tag;
  EXPECT_FLOAT_EQ(FrequentCheckUtil::GetFreezeTime("SendSmsCodeTag", false), 60);
  EXPECT_FALSE(FrequentCheckUtil::CheckFrequent("SendSmsCodeTag").first);
  EXPECT_TRUE(FrequentCheckUtil::CheckFrequent("SendSmsCodeTag").first) << "one code a minute";
  EXPECT_THROW(FrequentCheckUtil::CheckFrequent("SendEmailCodeTag"), Platform::KeyNotFoundException);

  EXPECT_EQ(AccountSdkController::expFunc(nullptr), "无法连接到服务器，请稍后重试");
  EXPECT_TRUE(log.Contains("异常没有捕捉到"));
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk
