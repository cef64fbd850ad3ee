/*
 * Checks two promises that callers of the UI hubs depend on: only web pages reach an opener, and a
 * handler's failure stays inside the hub. Each test adds handlers that record into a local vector,
 * calls the raisers, then compares both the record and the captured log, since a swallowed failure
 * shows only there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/sdk/ui_hubs/cloud_save_ui_util.h"
#include "accounts/sdk/ui_hubs/common_ui_util.h"
#include "service_core/testing/core_environment.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

TEST(CommonUiUtil, OnlyWebPageAddressesReachAnOpener) {
  Platform::Testing::TestEngine engine;
  Core::Testing::CoreEnvironment core{engine};
  Platform::Testing::LogCapture log;
  std::vector<std::string> opened;
  CommonUiUtil::OpenUrlAction.Add([&](const std::string& url) { opened.push_back(url); });
  for (const char* url : {"https://mail.qq.com", "http://mail.example.com/inbox?x=1", "javascript:alert(1)",
                          "file:///etc/passwd", "intent://scan#Intent;end", "mailto:a@b.c", "https://", ""})
    CommonUiUtil::OpenUlr(url);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://mail.qq.com", "http://mail.example.com/inbox?x=1"}));
  EXPECT_EQ(log.Count(Platform::LogType::Error, "OpenUlr: the address is no http(s) web page"), 6u);
  // The word is part of a refused address, so finding it would mean the log gave an address away.
  EXPECT_FALSE(log.Contains("passwd"));
}

// One failing subscriber does not silence the others: the later handlers still run, and each
// failure is one error line of its raiser.
TEST(CommonUiUtil, AFailingHandlerIsLoggedAndTheLaterOnesStillRun) {
  Platform::Testing::TestEngine engine;
  Core::Testing::CoreEnvironment core{engine};
  Platform::Testing::LogCapture log;
  std::vector<std::string> ran;
  // Generic parameters let one handler fit lists of different signatures: three arguments for
  // ShowMsgAction, none for PasswordDiffAction.
  auto fail = [](auto&&...) { throw Platform::InvalidOperationException("no canvas"); };
  CommonUiUtil::ShowMsgAction.Add(fail);
  CommonUiUtil::ShowMsgAction.Add([&](const UiParent&, const std::string& msg, float) { ran.push_back(msg); });
  CloudSaveUiUtil::PasswordDiffAction.Add([&] { ran.push_back("first"); });
  // Placed in the middle, so that handlers on both sides of the failure are seen to run.
  CloudSaveUiUtil::PasswordDiffAction.Add(fail);
  CloudSaveUiUtil::PasswordDiffAction.Add([&] { ran.push_back("third"); });
  EXPECT_NO_THROW(CommonUiUtil::ShowMsg(UiParent{}, "登录成功", 4));
  EXPECT_NO_THROW(CloudSaveUiUtil::OnPasswordDiffAction());
  EXPECT_EQ(ran, (std::vector<std::string>{"登录成功", "first", "third"}));
  EXPECT_EQ(log.Count(Platform::LogType::Error, "ShowMsg Get Err:"), 1u);
  EXPECT_EQ(log.Count(Platform::LogType::Error, "PasswordDiffAction Get Err:"), 1u);
  EXPECT_TRUE(log.Contains("no canvas"));
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Utils
