#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/password/generic_login_result_extensions.h"
#include "accounts/sdk/testing/account_environment.h"
#include "accounts/sdk/testing/recording_ui.h"
#include "testing/log_capture.h"

namespace Korvane::Services::Accounts {
namespace {

using Code = AccountSdk::LoginErrorCode;
using Kind = Testing::UiRequest::Kind;
using Platform::Testing::HttpReply;
using Platform::Testing::TestEngine;
using Sdk::AccountSdkController;
using Utils::CommonUiUtil;

AccountSdk::LoginResult Failed(Code code, std::string description, std::map<std::string, std::string> details = {}) {
  Core::Failure<Code> failure;
  failure.Error = code;
  failure.Description = std::move(description);
  failure.Details = std::move(details);
  return AccountSdk::LoginGenericResult::Err(std::move(failure));
}

class LoginNoticeTest : public ::testing::Test {
 protected:
  LoginNoticeTest() {
    AccountSdkController::SetShowLoadingTransformParent(std::string("canvas"));
    AccountSdkController::SetShowLoadingCloudSaveParent(std::string("cloud"));
  }
  std::pair<bool, std::string> Show(const AccountSdk::LoginResult& result, const std::string& account = "") {
    ui.Clear();
    return GenericLoginResultExtensions::ShowUINotification(result, account);
  }

  TestEngine engine;
  Testing::AccountEnvironment env{engine};
  Testing::RecordingUi ui;
  Platform::Testing::LogCapture log;
};

TEST_F(LoginNoticeTest, ToastsForSuccessAndPlainFailures) {
  struct Case {
    AccountSdk::LoginResult result;
    std::string account;
    bool ok;
    std::string text;
  };
  const Case cases[] = {
      {AccountSdk::LoginGenericResult::Ok(env.Manager()->State()), "", true, "登录成功"},
      {Failed(Code::InvalidArgument, "账号或密码错误"), "a@b.cd", false, "登录失败: 账号或密码错误"},
      {Failed(Code::Timeout, ""), "", false, "登录失败"},
      {Failed(Code::UserNotExists, "没有这个账号"), "", false, "登录失败: 没有这个账号"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto answer = Show(c.result, c.account);
    EXPECT_EQ(answer, std::make_pair(c.ok, c.text));
    ASSERT_EQ(ui.Requests().size(), 1u);
    const auto& toast = ui.Requests()[0];
    EXPECT_EQ(toast.kind, Kind::Toast);
    EXPECT_EQ(toast.text, c.text);
    EXPECT_EQ(toast.seconds, 4);
    EXPECT_EQ(toast.ParentAs<std::string>(), "canvas");
  }
}

TEST_F(LoginNoticeTest, AnUnknownAccountOffersRegistration) {
  auto answer = Show(Failed(Code::UserNotExists, "未注册"), "a@b.cd");
  EXPECT_EQ(answer, std::make_pair(false, std::string("未注册")));
  ASSERT_EQ(ui.Requests().size(), 2u);
  const auto& dialog = ui.Requests()[0];
  EXPECT_EQ(dialog.kind, Kind::Dialog);
  EXPECT_EQ(dialog.ParentAs<std::string>(), "cloud");
  EXPECT_EQ(dialog.title, "警告");
  EXPECT_EQ(dialog.text, "该账号未注册，请注册后重新登录");
  EXPECT_EQ(dialog.option, CommonUiUtil::DialogOption::OnlyAgreeBtn);
  EXPECT_EQ(ui.Requests()[1].kind, Kind::RegisterAccount);
  EXPECT_EQ(ui.Requests()[1].text, "a@b.cd");
}

TEST_F(LoginNoticeTest, ABanShowsItsReasonOnlyWhenTheServerGivesOne) {
  struct Case {
    std::map<std::string, std::string> details;
    std::string content;
  };
  const Case cases[] = {
      {{{"reason", "cheating"}}, "检测到该账号有异常行为"},
      {{{"reason", "cheating"}, {"localizedDetail", "Banned for a week"}}, "Banned for a week"},
      {{{"reason", "cheating"}, {"localizedDetail", ""}}, "检测到该账号有异常行为"},
      {{{"localizedDetail", "ignored without a reason"}}, "账号被封"},
      {{}, "账号被封"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.content);
    auto answer = Show(Failed(Code::PlayerHasBeenBanned, "账号被封", c.details));
    EXPECT_EQ(answer, std::make_pair(false, std::string("账号被封")));
    ASSERT_EQ(ui.Dialogs().size(), 1u);
    const auto dialog = ui.Dialogs()[0];
    EXPECT_EQ(dialog.title, "登录失败");
    EXPECT_EQ(dialog.text, c.content);
    EXPECT_EQ(dialog.option, CommonUiUtil::DialogOption::OnlyAgreeBtn);
    EXPECT_FALSE(dialog.confirm.second) << "no action";
  }
}

TEST_F(LoginNoticeTest, AnAccountBeingDeletedCanBeReactivated) {
  env.Service().Reply("POST", "/UserAuth/CancelDeactivationRequest", {.body = ""});
  auto answer =
      Show(Failed(Code::AccountDeactivating, "deactivating", {{"cancelDeactivationToken", "deact-1"}}), "a@b.cd");
  EXPECT_EQ(answer, std::make_pair(false, std::string("登录失败")));
  ASSERT_EQ(ui.Requests().size(), 1u);
  const auto dialog = ui.Requests()[0];
  EXPECT_EQ(dialog.kind, Kind::LabelledDialog);
  EXPECT_EQ(dialog.title, "警告");
  EXPECT_THAT(dialog.text, ::testing::HasSubstr("？\n\n注：自您提交注销申请之日起15天为注销确认期"));
  EXPECT_EQ(dialog.confirm.first, "重新激活账号");
  EXPECT_EQ(dialog.cancel.first, "取消");
  dialog.Cancel();
  EXPECT_EQ(env.Service().RequestCount(), 0u) << "cancel does nothing";

  ui.Clear();
  dialog.Confirm();
  ASSERT_EQ(ui.Requests().size(), 1u);
  EXPECT_EQ(ui.Requests()[0].kind, Kind::ShowLoading);
  EXPECT_EQ(ui.Requests()[0].seconds, 3);
  EXPECT_EQ(ui.Requests()[0].ParentAs<std::string>(), "canvas");
  ASSERT_TRUE(engine.RunUntil([&] { return ui.Toasts().size() == 1; }));
  EXPECT_EQ(env.Service().Requests().at(0).body, R"({"deactivationToken":"deact-1"})");
  EXPECT_EQ(ui.Requests()[1].kind, Kind::HideLoading);
  EXPECT_EQ(ui.Toasts()[0].text, "您的账号已激活成功");

  // Without a token the request goes without one; a refusal only goes to the log.
  env.Service().Reply("POST", "/UserAuth/CancelDeactivationRequest", {.status = 500});
  Show(Failed(Code::AccountDeactivating, ""));
  auto again = ui.Dialogs().at(0);
  ui.Clear();
  again.Confirm();
  ASSERT_TRUE(engine.RunUntil([&] { return log.Contains("could not be re-activated"); }));
  engine.RunFrames(2);
  EXPECT_EQ(env.Service().Requests().at(1).body, "{}");
  ASSERT_EQ(ui.Requests().size(), 1u) << "only the loading window, which goes by its own time";
  EXPECT_EQ(ui.Requests()[0].kind, Kind::ShowLoading);
}

}  // namespace
}  // namespace Korvane::Services::Accounts
