// The test fixture of the password-account service and flows: the account environment over a
// loopback account service, the error texts of the built-in tables, the two UI parents
// ("canvas" and "cloud"), a recording account window and the account events.
//
//   class RegisterFlowTest : public Testing::PasswordFlowTest {};
//   TEST_F(RegisterFlowTest, ...) {
//     auto answer = Await(AccountSdkController::EmailRegiste(...));
//     EXPECT_TRUE(Sent("/UserAuth/RegisterByEmail").empty());
//   }
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "accounts/sdk/password/password_auth_service.h"
#include "accounts/sdk/testing/account_environment.h"
#include "accounts/sdk/testing/account_event_recorder.h"
#include "accounts/sdk/testing/recording_ui.h"
#include "testing/log_capture.h"

namespace Korvane::Services::Accounts::Testing {

inline constexpr const char* kTestPhone = "+86 13800138000";

class PasswordFlowTest : public ::testing::Test {
 protected:
  explicit PasswordFlowTest(std::string config = kAccountGameConfig);

  Sdk::PasswordAuthService& Service();
  Sdk::AccountStateManager& Manager() { return *env.Manager(); }
  Sdk::ResultPair Await(const Platform::Task<Sdk::ResultPair>& task) { return AwaitTask(engine, task); }
  // Signs in as account 42 ("a@b.cd", no phone) and clears what the sign-in recorded.
  void SignIn();
  // The requests sent to route.
  std::vector<Platform::Testing::RecordedRequest> Sent(const std::string& route);
  // A refusal of the account service with its error number.
  static Platform::Testing::HttpReply Refusal(int32_t error);
  // The texts of the toasts shown.
  std::vector<std::string> ToastTexts() const;

  Platform::Testing::TestEngine engine;
  Platform::Testing::LogCapture log;
  AccountEnvironment env;
  RecordingUi ui;
  AccountEventRecorder events;
};

}  // namespace Korvane::Services::Accounts::Testing
