#include "accounts/ui/window/account_change_password_view.h"

#include <gtest/gtest.h>

#include "accounts/sdk/ui_hubs/event_system.h"
#include "accounts/ui/phone_code_selector_component.h"
#include "accounts/ui/window/testing/window_test.h"
#include "platform/ui/input_field.h"

namespace Korvane::Services::Accounts::Sdk::UI {
namespace {

using Halvern::Config::UniversalSdkType;
using Testing::WindowTest;

constexpr const char* kAccount = "Content/AccountInputField";
constexpr const char* kSms = "Content/SendSmsContent/SmsInputField";
constexpr const char* kPassword = "Content/PasswordContent/PasswordInputField";
constexpr const char* kConfirm = "Content/ConfirmPasswordInputField";
constexpr const char* kReset = "Content/ConfirmChangePasswordBtn";

class ChangePasswordTest : public WindowTest {
 public:
  AccountChangePasswordView& Show(AccountChangePasswordOptions options) {
    auto& window = Open();
    window.OpenChangePasswordView(options);
    Settle();
    return *window._accountChangePasswordView;
  }
  std::string Path(const char* part) { return At("AccountChangePasswordView", part); }
  void Fill(const std::string& password, const std::string& again, const std::string& code) {
    driver.Type(Path(kPassword), password);
    driver.Type(Path(kConfirm), again);
    if (!code.empty()) driver.Type(Path(kSms), code);
  }
};

TEST_F(ChangePasswordTest, ThePhoneFormResetsWithTheCodeAndOpensTheLoginViewWithTheAccount) {
  env.Service().Reply("POST", "/UserAuth/ResetPasswordByPhone", {.body = "{}"});
  auto& view = Show({.Account = " 13800138000 ", .AccountType = UniversalSdkType::Phone, .PhoneCode = "86"});
  EXPECT_TRUE(driver.Shown(Path("Content/SendSmsContent")));
  EXPECT_TRUE(driver.Shown(Path("Content/AccountInputField/OnlyPhone")));
  EXPECT_EQ(view.phoneCodeSelector->GetSelectedPhoneCode(), "86");
  EXPECT_EQ(view.AccountInputField->GetContentType(), Platform::UI::InputField::ContentType::IntegerNumber);
  EXPECT_EQ(view.AccountInputField->PlaceholderText(), "手机号");
  Fill("pass-word9", "pass-word9", "12345678");
  EXPECT_EQ(driver.TextOf(Path(kSms)), "123456") << "the code keeps six characters";
  driver.Click(Path(kReset));
  ASSERT_TRUE(engine.RunUntil([&] { return !driver.Shown(Path("")); }));
  EXPECT_EQ(Sent("/UserAuth/ResetPasswordByPhone").at(0).body,
            R"({"phone":"+86 13800138000","password":"pass-word9","code":"123456"})");
  EXPECT_TRUE(driver.Shown(At("AccountLoginView")));
  EXPECT_EQ(driver.TextOf(At("AccountLoginView", "AccountLoginContent/AccountContent/AccountInputField")),
            "13800138000")
      << "pre-filled with the account the reset was for";
}

TEST_F(ChangePasswordTest, AFullNumberIsShownWholeAndSentAsItIsAndDifferentPasswordsKeepTheView) {
  auto& view = Show({.Account = "+86 13800138000", .AccountType = UniversalSdkType::Phone});
  EXPECT_EQ(driver.TextOf(Path(kAccount)), "+86 13800138000") << "set before the number-only content type";
  Fill("pass-word9", "pass-word8", "123456");
  driver.Click(Path(kReset));
  const std::string marker = std::string(kPassword) + "/DiffImage";
  ASSERT_TRUE(engine.RunUntil([&] { return driver.Shown(Path(marker.c_str())); }));
  EXPECT_TRUE(driver.Shown(Path("")));
  EXPECT_EQ(driver.TextOf(Path(kSms)), "123456");
  engine.RunFor(2.1);
  EXPECT_FALSE(driver.Shown(Path(marker.c_str())));
  EXPECT_TRUE(Sent("/UserAuth/ResetPasswordByPhone").empty());
  (void)view;
}

TEST_F(ChangePasswordTest, TheEmailFormNeedsNoCodeAndASignedInPlayerReturnsToTheAccountInformation) {
  SignIn(42, "a@b.cd");
  env.Service().Reply("POST", "/UserAuth/ResetPasswordByEmail", {.body = "{}"});
  auto& view = Show({.Account = "a@b.cd", .AccountType = UniversalSdkType::Email});
  EXPECT_FALSE(driver.Shown(Path("Content/SendSmsContent")));
  EXPECT_FALSE(driver.Shown(Path("Content/AccountInputField/PhoneCodeSelector")));
  EXPECT_TRUE(driver.Shown(Path("Content/AccountInputField/OnlyEmail")));
  EXPECT_EQ(view.AccountInputField->PlaceholderText(), "邮箱");
  EXPECT_TRUE(view.AccountInputField->ReadOnly()) << "signed in: only the shown account";
  Fill("pass-word9", "pass-word9", "");
  driver.Click(Path(kReset));
  ASSERT_TRUE(engine.RunUntil([&] { return !driver.Shown(Path("")); }));
  EXPECT_EQ(Sent("/UserAuth/ResetPasswordByEmail").at(0).body, R"({"email":"a@b.cd","password":"pass-word9"})");
  EXPECT_TRUE(driver.Shown(At("AccountInformationView")));
}

TEST_F(ChangePasswordTest, ExitWhileSignedOutOpensAnEmptyLoginView) {
  Show({.Account = "a@b.cd", .AccountType = UniversalSdkType::Email});
  EXPECT_FALSE(driver.Find(Path(kAccount)).GetComponent<Platform::UI::InputField>()->ReadOnly());
  driver.Click(Path("Title/ExitBtn"));
  EXPECT_TRUE(driver.Shown(At("AccountLoginView")));
  EXPECT_EQ(driver.TextOf(At("AccountLoginView", "AccountLoginContent/EmailContent/AccountInputField")), "");
  EXPECT_EQ(driver.TextOf(Path(kAccount)), "") << "hiding empties the fields";
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk::UI
