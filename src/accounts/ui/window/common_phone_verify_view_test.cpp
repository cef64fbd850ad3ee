/*
 * Checks the shared phone form on its own: the tests show the view directly and add handlers by
 * hand, so they begin no opening themselves. They type and click by path, then read what
 * VerifyPhoneResult handed over, what the fields hold and which toast came. An empty or unchanged
 * number must end in a toast, with no dialog opened.
 */
#include "accounts/ui/window/common_phone_verify_view.h"

#include <gtest/gtest.h>

#include <tuple>

#include "accounts/ui/phone_code_selector_component.h"
#include "accounts/ui/window/testing/window_test.h"
#include "platform/ui/input_field.h"

namespace Korvane::Services::Accounts::Sdk::UI {
namespace {

using Testing::WindowTest;

constexpr const char* kNumber = "Content/PhoneNumberInputField";
constexpr const char* kSms = "Content/SmsContent/SmsInputField";
constexpr const char* kPassword = "Content/PasswordInputField";

class VerifyViewTest : public WindowTest {
 public:
  CommonPhoneVerifyView& Show() {
    auto& view = *Open()._commonPhoneVerifyView;
    view.ShowView({});
    Settle();
    return view;
  }
  std::string Path(const char* part) { return At("CommonPhoneVerifyView", part); }
};

TEST_F(VerifyViewTest, HandsTheNumberAsTheOpenerSendsIt) {
  auto& view = Show();
  ASSERT_EQ(view.phoneCodeSelector->GetSelectedPhoneCode(), "86");
  // Each row is the typed text, the number handed over and what the field holds afterwards. Eleven
  // digits lose their spaces and get the calling code; a text with "+86" is already full; 6 and 12
  // digits fall outside 7 to 11 and stay as typed.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {" 13800138000 ", "+86 13800138000", "13800138000"},
      {"+86 13800138000", "+86 13800138000", "+86 13800138000"},
      {"123456", "123456", "123456"},
      {"123456789012", "123456789012", "123456789012"},
  };
  for (const auto& [typed, handed, field] : cases) {
    SCOPED_TRACE(typed);
    std::string got;
    // The string got belongs to this pass, so the handler has to be removed before the pass ends,
    // or the next click would write to a dead string.
    auto token = view.VerifyPhoneResult.Add(
        [&](bool result, const std::string& phone, const std::string&, const std::string&) {
          EXPECT_TRUE(result);
          got = phone;
        });
    driver.Type(Path(kNumber), typed);
    driver.Click(Path("Content/VerifySmsCodeBtn"));
    EXPECT_EQ(got, handed);
    EXPECT_EQ(driver.TextOf(Path(kNumber)), field);
    view.VerifyPhoneResult.Remove(token);
    // Typing adds to what is there, so the field is emptied for the next row.
    view.PhoneNumberInputField->SetText("");
  }
  // Confirming with nobody listening does nothing and keeps the view.
  driver.Click(Path("Content/VerifySmsCodeBtn"));
  EXPECT_TRUE(driver.Shown(Path("")));
}

TEST_F(VerifyViewTest, TheCodeKeepsSixCharactersAndEveryHideEmptiesTheFieldsAndDropsTheOpener) {
  auto& view = Show();
  driver.Type(Path(kSms), "12345678");
  EXPECT_EQ(driver.TextOf(Path(kSms)), "123456");
  driver.Type(Path(kNumber), "13800138000");
  driver.Type(Path(kPassword), "pass-word1");
  int results = 0, afterHide = 0;
  view.VerifyPhoneResult.Add([&](bool, const std::string&, const std::string&, const std::string&) { ++results; });
  view.AfterHideView.Add([&] { ++afterHide; });
  // Added after the counter, this one throws: the hide must log it and still go through.
  view.AfterHideView.Add([] { throw std::runtime_error("after-hide failed"); });
  driver.Click(Path("Title/ExitBtn"));
  EXPECT_FALSE(driver.Shown(Path("")));
  EXPECT_TRUE(driver.Shown(At("AccountInformationView"))) << "the exit returns to the account information";
  for (const char* field : {kSms, kNumber, kPassword}) EXPECT_EQ(driver.TextOf(Path(field)), "") << field;
  EXPECT_EQ(afterHide, 1);
  EXPECT_TRUE(log.Contains("CommonPhoneVerifyView AfterHideView Err"));

  // The second round adds no handlers, so a count that moves now would come from one left over.
  Show();
  driver.Click(Path("Content/VerifySmsCodeBtn"));
  EXPECT_EQ(results, 0) << "the earlier opener's handler went with the hide";
  view.HideView({});
  EXPECT_EQ(afterHide, 1) << "after-hide handlers run once";
}

TEST_F(VerifyViewTest, TheSignedInNumberItselfIsNotSentACode) {
  SignIn(43, "", "+86 13800138000", Halvern::Config::UniversalSdkType::Phone);
  Show();
  // Typed in full, the form in which the view compares it with the last sign-in account.
  driver.Type(Path(kNumber), "+86 13800138000");
  driver.Click(Path("Content/SmsContent/SendSmsBtn"));
  Settle();
  EXPECT_EQ(driver.Toasts().back(), "请修改不同的手机号");
  EXPECT_TRUE(driver.Dialogs().empty());
}

// Nothing typed is compared with no number at all (a guest never signed in with one): the
// player hears the core's format error, not that the number must differ.
TEST(VerifyViewEmptyField, ShowsTheFormatErrorAndSendsNothing) {
  for (bool signedIn : {false, true}) {
    SCOPED_TRACE(signedIn);
    // A fixture made for each pass keeps the two apart. Signed out, the last account is empty like
    // the field, which is where a plain comparison would answer with the wrong message.
    Testing::Held<VerifyViewTest> t;
    if (signedIn) t.SignIn(43, "", "+86 13800138000", Halvern::Config::UniversalSdkType::Phone);
    t.Show();
    t.driver.Click(t.Path("Content/SmsContent/SendSmsBtn"));
    t.Settle();
    ASSERT_FALSE(t.driver.Toasts().empty());
    EXPECT_EQ(t.driver.Toasts().back(), "手机号格式不正确，请输入正确的手机号格式");
    EXPECT_TRUE(t.driver.Dialogs().empty());
    EXPECT_TRUE(t.Sent("/UserAuth/SendVerificationCode").empty());
  }
}

TEST_F(VerifyViewTest, TheTitlePictureIsOneOfThree) {
  auto& view = Show();
  view.SetTitleGa(view.ChangePhoneImageGa);
  EXPECT_TRUE(driver.Shown(Path("Title/ChangePhoneImage")));
  EXPECT_FALSE(driver.Shown(Path("Title/BindPhoneImage")));
  EXPECT_FALSE(driver.Shown(Path("Title/SercurityVerifyImage")));
  // Null matches none of the three pictures, so it is the way to show no picture at all.
  view.SetTitleGa(nullptr);
  for (const char* image : {"Title/ChangePhoneImage", "Title/BindPhoneImage", "Title/SercurityVerifyImage"})
    EXPECT_FALSE(driver.Shown(Path(image))) << image;
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Sdk::UI
