#include "accounts/sdk/testing/password_flow_test.h"

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/text/concrete_localization.h"
#include "accounts/sdk/text/localization.h"

namespace Korvane::Services::Accounts::Testing {

using Sdk::AccountSdkController;

PasswordFlowTest::PasswordFlowTest(std::string config) : env(engine, std::move(config)) {
  Localize::Localization::Instance().Inject(std::make_shared<ConcreteLocalization>());
  AccountSdkController::SetShowLoadingTransformParent(std::string("canvas"));
  AccountSdkController::SetShowLoadingCloudSaveParent(std::string("cloud"));
}

Sdk::PasswordAuthService& PasswordFlowTest::Service() { return AccountSdkController::_agent(); }

void PasswordFlowTest::SignIn() {
  env.Service().ReplyOnce("POST", "/UserAuth/Login", {.body = AccountEnvironment::LoginReplyJson(42, "tok")});
  ASSERT_TRUE(Await(Service().BaseLogin("a@b.cd", "pass-word1", nullptr, true)).first);
  ui.Clear();
  events.Clear();
  env.Service().ClearRequests();
}

std::vector<Platform::Testing::RecordedRequest> PasswordFlowTest::Sent(const std::string& route) {
  std::vector<Platform::Testing::RecordedRequest> out;
  for (const auto& r : env.Service().Requests())
    if (r.path == route) out.push_back(r);
  return out;
}

Platform::Testing::HttpReply PasswordFlowTest::Refusal(int32_t error) {
  return {.status = 400, .body = R"({"error":)" + std::to_string(error) + R"(,"msg":"server says no"})"};
}

std::vector<std::string> PasswordFlowTest::ToastTexts() const {
  std::vector<std::string> out;
  for (const auto& toast : ui.Toasts()) out.push_back(toast.text);
  return out;
}

}  // namespace Korvane::Services::Accounts::Testing
