#include "accounts/ui/window/testing/window_test.h"

#include "accounts/sdk/password/account_sdk_controller.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "platform/engine/application.h"

namespace Korvane::Services::Accounts::Sdk::UI::Testing {

using Halvern::Config::UniversalSdkType;

std::string PasswordGrant(int allowLogin, int registerType, const std::string& extra) {
  return R"({"type":"Password","allowLogin":)" + std::to_string(allowLogin) + R"(,"allowRegister":{"accountType":)" +
         std::to_string(registerType) + extra + "}}";
}

std::string WindowConfig(const std::string& grants, const std::string& distroExtra) {
  std::string config = Accounts::Testing::SdkGameConfig();
  const std::string list = R"("grantTypes":[)";
  if (!grants.empty()) {
    const size_t from = config.find(list);
    const size_t to = config.find("],", from);
    config.replace(from, to + 1 - from, list + grants + "]");
  }
  const std::string build = R"(,"buildConfig":)";
  config.insert(config.find(build), distroExtra);
  return config;
}

WindowTest::WindowTest(std::string config) : SdkFlowTest(std::move(config), false) {
  Platform::Screen::SetSize(1080, 1920);
  Platform::Screen::SetOrientation(Platform::ScreenOrientation::Portrait);
  Platform::Screen::SetSafeArea({0, 0, 1080, 1920});
  InstallAccountUi();
  sdk = Boot();
}

AccountSdkUIFacade& WindowTest::Open() {
  auto window = AccountSdkUIFacade::GetAccountSdkUIFacade();
  window->ShowView({});
  return *window;
}

std::string WindowTest::At(std::string_view view, std::string_view part) {
  std::string path = kWindow;
  path += "/";
  path += view;
  if (!part.empty()) {
    path += "/";
    path += part;
  }
  return path;
}

std::string WindowTest::Reply(int64_t id, const std::string& userExtra) {
  const std::string uid = std::to_string(id);
  return R"({"session":{"uid":")" + uid + R"(","token":"tok-)" + uid + R"(","expire":"4102444800"},)" +
         R"("user":{"id":")" + uid + R"(","createdAt":"1600000000")" + userExtra + R"(},)" +
         R"("player":{"id":"9","betaAccess":true},"isNewUser":false})";
}

void WindowTest::SignIn(int64_t id, const std::string& email, const std::string& phone, UniversalSdkType loginBy) {
  std::string extra;
  if (!email.empty()) extra += R"(,"email":")" + email + "\"";
  if (!phone.empty()) extra += R"(,"phone":")" + phone + "\"";
  env.Service().ReplyOnce("POST", "/UserAuth/Login", {.body = Reply(id, extra)});
  const std::string account = loginBy == UniversalSdkType::Phone ? phone : email;
  auto answer = Accounts::Testing::AwaitTask(engine, AccountSdkController::EmailOrPhoneLogin(account, "pass-word1"));
  ASSERT_TRUE(answer.first) << answer.second;
  env.Service().ClearRequests();
  ui.Clear();
  Settle();
}

void WindowTest::Settle(int frames) { engine.RunFrames(frames); }

void WindowTest::ConfirmAPhone() {
  const std::string view = "CommonPhoneVerifyView";
  driver.Type(At(view, "Content/PhoneNumberInputField"), "13900139000");
  driver.Type(At(view, "Content/SmsContent/SmsInputField"), "123456");
  driver.Type(At(view, "Content/PasswordInputField"), "pass-word1");
  driver.Click(At(view, "Content/VerifySmsCodeBtn"));
}

}  // namespace Korvane::Services::Accounts::Sdk::UI::Testing
