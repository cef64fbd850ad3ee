// The account window as its tests meet it: the account SDK bootstrapped over a loopback account
// service (accounts/sdk/testing/sdk_flow_test.h) with this build's account UI installed, a
// portrait screen, and a driver that types and clicks as a player would.
//
//   class LoginViewTest : public Testing::WindowTest {};
//   TEST_F(LoginViewTest, ...) {
//     Open().ShowPasswordLoginUI();
//     driver.Type(Login("AccountLoginContent/AccountContent/AccountInputField"), "13800138000");
//   }
#pragma once

#include <string>
#include <string_view>

#include "accounts/sdk/testing/sdk_flow_test.h"
#include "accounts/ui/window/account_sdk_ui_facade.h"
#include "platform/ui/testing/ui_driver.h"

namespace Korvane::Services::Accounts::Sdk::UI::Testing {

inline constexpr const char* kWindow = "AccountsCanvas/LoginWindow(Clone)";

// Password (phone and e-mail; phone registration), guest and channel sign-in, as
// Accounts::Testing::SdkGameConfig, with distro members added or replaced: grants (the
// "grantTypes" array), and extra members of "distro" (",\"profiles\":{...}").
std::string WindowConfig(const std::string& grants = "", const std::string& distroExtra = "");
// The password grant with these rules.
std::string PasswordGrant(int allowLogin, int registerType, const std::string& extra = "");
// Profiles (a distro member for WindowConfig) that let the player edit the e-mail, the phone,
// the password and Google, and log out; a channel session may change the phone only.
inline constexpr const char* kEditableProfiles =
    R"(,"profiles":{"email":{"editable":1,"channelAllowed":false},"phone":{"editable":1,"channelAllowed":true},)"
    R"("logout":{"editable":1,"channelAllowed":false},"google":{"editable":1},"password":{"editable":1}})";

// Public throughout, so that a test may also hold one per case of a table.
class WindowTest : public Accounts::Testing::SdkFlowTest {
 public:
  explicit WindowTest(std::string config = WindowConfig());
  using SdkFlowTest::engine;
  using SdkFlowTest::env;
  using SdkFlowTest::log;
  using SdkFlowTest::Manager;
  using SdkFlowTest::Sent;

  // The window, made when there is none, and shown.
  AccountSdkUIFacade& Open();
  // The path of part below the window's child view ("AccountLoginView", "").
  static std::string At(std::string_view view, std::string_view part = "");

  // Signs in through the password flow as account id with this e-mail and phone (empty: none),
  // by session type loginBy.
  void SignIn(int64_t id = 42, const std::string& email = "a@b.cd", const std::string& phone = "",
              Halvern::Config::UniversalSdkType loginBy = Halvern::Config::UniversalSdkType::Email);
  // A login reply of account id with the user's members extra (",\"phone\":\"...\"").
  static std::string Reply(int64_t id, const std::string& userExtra);
  // Runs a few frames for the screen to settle; it waits on no request: wait on the result's log line.
  void Settle(int frames = 3);
  // Types the number 13900139000, a code and the e-mail session's password into the phone
  // verification view and confirms them.
  void ConfirmAPhone();

  Platform::UI::Testing::UiDriver driver{engine};
};

// A fixture held by a test rather than run by it, one per case of a table:
//   Held<WindowTest> f(WindowConfig(grant));
template <typename Fixture>
struct Held : Fixture {
  using Fixture::Fixture;
  void TestBody() override {}
};

}  // namespace Korvane::Services::Accounts::Sdk::UI::Testing
