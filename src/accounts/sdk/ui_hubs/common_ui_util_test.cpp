#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  EXPECT_FALSE(log.Contains("passwd"));
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Utils
