// The Vietnam check end to end: the real-name client over the real HTTP stack against the
// sandbox's identity-check routes, the Vietnam form driven as a player would, the native date
// picker on the fake Android side and the manual clock. The two forms' screens are held against
// golden text outlines in golden/ (KORVANE_UPDATE_GOLDEN=1 writes them after a deliberate change).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/sdk/state/sdk_events.h"
#include "accounts/sdk/text/concrete_localization.h"
#include "accounts/sdk/text/localization.h"
#include "identity_check_store.h"
#include "platform/android/default_android_side.h"
#include "platform/android/fake_android.h"
#include "platform/base/date_time.h"
#include "platform/localization/localization_manager.h"
#include "platform/ui/outline.h"
#include "platform/ui/templates.h"
#include "platform/ui/text.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/real_name_client.h"
#include "real_name/server_time_poller.h"
#include "real_name/testing/check_flow_environment.h"
#include "real_name/verify_real_name_view.h"
#include "real_name/verify_real_name_view_vietnam.h"
#include "testing/golden.h"

namespace Korvane::RealName::Client {
namespace {

using Halvern::Config::RealNameCheckPolicy;
using Halvern::Config::RealNameSourcePolicy;
using Halvern::Config::UniversalSdkType;
using Platform::DateTime;
using ::testing::Contains;

constexpr const char* kToken = "player-vn";
constexpr int64_t kUserId = 2002;
constexpr const char* kForm = "VerifyRealNameViewVietnam(Clone)";
constexpr const char* kValidateRoute = "/Idcheck/ValidateVN";
constexpr const char* kNumber = "001090012345";
// 2026-03-10 12:00 UTC: 19:00 at UTC+7.
constexpr int64_t kNowUtc = 1773144000;

std::string Row(const std::string& row, const std::string& part = "input") {
  return std::string(kForm) + "/content/Scroll View/Viewport/Content/" + row + "/" + part;
}

class VietnamFlowTest : public ::testing::Test, protected Testing::CheckFlowEnvironment {
 protected:
  // The engine's frames are of ordinary length: longer ones run out the lookups' time limits (in
  // engine time) while a loaded machine is still answering them on loopback.
  VietnamFlowTest()
      : CheckFlowEnvironment({.token = kToken,
                              .userId = kUserId,
                              .loginBy = UniversalSdkType::Email,
                              .relations = {{UniversalSdkType::Email, RealNameSourcePolicy::KorvaneServerVietnam,
                                             RealNameCheckPolicy::KorvaneServerVietnam}}}) {
    setenv("TZ", "<+07>-7", 1);
    tzset();
    engine.Clock().SetUtcMicros(kNowUtc * 1000000);
    side = &account.Android();
    auto state = Services::Accounts::Sdk::AccountStateManager::Instance()->State();
    state->User.Email = "player@example.vn";
    state->User.Phone = "0987654321";
    // The game's texts: Vietnamese for most labels, one only in the current language, one nowhere.
    Services::Accounts::Localize::Localization::Instance().Inject(
        std::make_shared<Services::Accounts::ConcreteLocalization>());
    Platform::Localization::LocalizationManager::SetTerms(
        "Chinese", {{"realname/email", "电子邮箱"}, {"realname/name_real", "真实姓名"}});
    Platform::Localization::LocalizationManager::SetTerms(
        "English", {{"realname/email", "E-mail"}, {"realname/name_real", "Real name"}});
    Platform::Localization::LocalizationManager::SetTerms(
        "Vietnamese", {{"realname/verify_realname", "Xác thực danh tính"},
                       {"realname/verify_view_vnm_content", "Vui lòng nhập thông tin thật. "},
                       {"realname/vnm_tips", "Thông tin được bảo mật."},
                       {"realname/name_real", "Họ và tên"},
                       {"realname/address", "Địa chỉ"},
                       {"realname/phone", "Số điện thoại"},
                       {"realname/certificate_id", "Số CCCD"},
                       {"realname/birthday", "Ngày sinh"},
                       {"realname/approval_day", "Ngày cấp"}});
    Platform::Localization::LocalizationManager::SetCurrentLanguage("Chinese");
    Services::Accounts::Sdk::SdkEvents::ShouldShowRealNameView.Add([this](const std::string& e) { events.push_back("show " + e); });
    Services::Accounts::Sdk::SdkEvents::ShouldCloseRealNameView.Add([this](const std::string& e) { events.push_back("close " + e); });
  }
  ~VietnamFlowTest() override { unsetenv("TZ"); tzset(); }

  void WaitForForm() { CheckFlowEnvironment::WaitForForm(kForm); }

  Platform::UI::Testing::UiDriver& ui() { return env.ui; }
  void Replace(const std::string& path, const std::string& text) {
    ui().Erase(path, static_cast<int>(ui().TextOf(path).size()));
    ui().Type(path, text);
  }
  // The date picker shown last: where it opened (month from 1).
  DateTime LastPickerStart() {
    auto made = Platform::Android::FakeAndroid::Get().Calls("android.app.DatePickerDialog", "<init>");
    EXPECT_FALSE(made.empty());
    if (made.empty()) return {};
    const auto& args = made.back().args;
    return DateTime(args.at(3).Int(), args.at(4).Int() + 1, args.at(5).Int());
  }
  // Pickers shown so far: a picker is made, then shown on the UI thread, and only then answers.
  size_t Pickers() { return side->ShownDatePickers(); }
  // Opens the row's picker from one of its buttons and picks the date (month from 1).
  void Pick(const std::string& row, const std::string& input, DateTime date) {
    const size_t before = Pickers();
    ui().Click(Row(row, input + "/Button"));
    ASSERT_TRUE(engine.RunUntil([&] { return Pickers() > before; }, {.real_seconds = 10}));
    side->ChooseDate({date.Year(), date.Month() - 1, date.Day()});
    ASSERT_TRUE(engine.RunUntil([&] { return ui().TextOf(Row(row, "yearInput")) == std::to_string(date.Year()); },
                                {.real_seconds = 10}));
  }
  bool Cached() {
    return CheckFlowEnvironment::Cached(RealNameInfoSourcePolicy::RealNameInfoSourcePolicy_Vietnam().RealNameCachePath());
  }

  std::vector<std::string> events;
  Platform::Android::DefaultAndroidSide* side = nullptr;
};

TEST_F(VietnamFlowTest, TheFilledFormIsSubmittedAfterARefusalAndTheAcceptedIdentityEndsTheCheck) {
  auto result = StartCheck();
  WaitForForm();
  EXPECT_EQ(ui().TextOf(Row("phoneInput")), "0987654321") << "the account's phone";
  EXPECT_FALSE(ui().Shown(std::string(kForm) + "/content/buttonGroup/skipButton")) << "skipping is not allowed";
  Platform::Testing::ExpectGolden(GOLDEN_DIR, "verify_real_name_view_vietnam", Platform::UI::Outline(ui().Find(kForm)));

  Replace(Row("nameInput"), "Nguyễn Văn An");
  Replace(Row("addressInput"), " 12 Lý Thường Kiệt, Hà Nội ");
  Replace(Row("emailInput"), "an@example.vn");
  Replace(Row("phoneInput"), "  0912345678 ");
  Replace(Row("idInput"), kNumber);
  Replace(Row("approvalAuthPlaceInput"), "Cục Cảnh sát");
  Pick("birthdayInput", "monthInput", DateTime(1990, 1, 15));
  EXPECT_EQ(LastPickerStart(), DateTime(2007, 3, 10)) << "an empty row opens today 19 years back";
  EXPECT_EQ(ui().TextOf(Row("birthdayInput", "dayInput")), "15");
  EXPECT_EQ(ui().TextOf(Row("birthdayInput", "monthInput")), "1") << "no leading zero";
  // A row typed by hand with no calendar date: the picker opens 19 years back, no crash.
  Replace(Row("approvalDateInput", "dayInput"), "31");
  Replace(Row("approvalDateInput", "monthInput"), "2");
  Replace(Row("approvalDateInput", "yearInput"), "2020");
  const size_t before = Pickers();
  ui().Click(Row("approvalDateInput", "dayInput/Button"));
  ASSERT_TRUE(engine.RunUntil([&] { return Pickers() > before; }, {.real_seconds = 10}));
  EXPECT_EQ(LastPickerStart(), DateTime(2007, 3, 10));
  // The birth row, now holding a date, opens there.
  Pick("birthdayInput", "yearInput", DateTime(1990, 1, 16));
  EXPECT_EQ(LastPickerStart(), DateTime(1990, 1, 15));

  Identity().SetVerdict(kNumber, "REJECT");
  ui().Click(std::string(kForm) + "/content/buttonGroup/submitButton");
  ASSERT_TRUE(engine.RunUntil([&] { return Calls(kValidateRoute) == 1 && Toasts().size() == 1; }, {.real_seconds = 10}));
  EXPECT_EQ(Toasts().back(), "实名信息校验未通过");
  EXPECT_EQ(ui().TextOf(Row("phoneInput")), "0912345678") << "trimmed in the input itself";
  EXPECT_EQ(ui().TextOf(Row("addressInput")), " 12 Lý Thường Kiệt, Hà Nội ") << "other inputs are kept as typed";
  EXPECT_TRUE(ui().Shown(kForm)) << "a refusal keeps the form open";
  EXPECT_FALSE(*result);

  Replace(Row("emailInput"), "an@");
  ui().Click(std::string(kForm) + "/content/buttonGroup/submitButton");
  engine.RunFrames(2);
  EXPECT_EQ(Toasts().back(), "电子邮件格式错误") << "refused before any request";
  EXPECT_EQ(Calls(kValidateRoute), 1u);

  Replace(Row("emailInput"), "an@example.vn");
  Identity().SetVerdict(kNumber, "PASS");
  ui().Click(std::string(kForm) + "/content/buttonGroup/submitButton");
  ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10})) << ui().Outline();
  ASSERT_TRUE((**result)->IsOk());
  auto sent = Identity().VietnamIdentity(kToken);
  ASSERT_TRUE(sent);
  EXPECT_EQ(sent->user_name, "player@example.vn");
  EXPECT_EQ(sent->full_name, "Nguyễn Văn An");
  EXPECT_EQ(sent->phone_number, "0912345678");
  EXPECT_EQ(sent->address, " 12 Lý Thường Kiệt, Hà Nội ");
  EXPECT_EQ(sent->identify_number, kNumber);
  EXPECT_EQ(sent->birthday, DateTime(1990, 1, 16).ToUnixSeconds() - 7 * 3600) << "midnight in the device's zone";
  EXPECT_GE(sent->agree_term_time, kNowUtc) << "the clock's now, not the machine's";
  EXPECT_LT(sent->agree_term_time, kNowUtc + 60);
  auto current = realName->GetCurrentRealNameInfo();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->Uid, "2002");
  EXPECT_EQ(current->Name, "Nguyễn Văn An");
  EXPECT_EQ(current->IdCardNumber, kNumber);
  EXPECT_TRUE(Cached());
  EXPECT_FALSE(ui().TryFind(kForm)) << "the form closes on acceptance";
  EXPECT_THAT(Toasts(), Contains("设置实名信息成功"));
  EXPECT_EQ(events, (std::vector<std::string>{"show 1", "close 1"}));
  ASSERT_TRUE(env.log.Contains("[MT] deviceModel:")) << "the capture hears the submission";
  for (const char* secret : {kNumber, "Nguyễn Văn An", "0912345678", "an@example.vn", "Lý Thường Kiệt"})
    EXPECT_FALSE(env.log.Contains(secret)) << "the log never holds the identity";
}

TEST_F(VietnamFlowTest, SkipPassesWithTheUserIdOnlyWithoutARequestAndClosesTheForm) {
  Settings().isAllowSkip = true;
  auto result = StartCheck();
  WaitForForm();
  Replace(Row("nameInput"), "Nguyễn Văn An");
  ui().Click(std::string(kForm) + "/content/buttonGroup/skipButton");
  ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10}));
  ASSERT_TRUE((**result)->IsOk());
  auto current = realName->GetCurrentRealNameInfo();
  ASSERT_TRUE(current);
  EXPECT_EQ(current->Uid, "2002");
  EXPECT_TRUE(current->Name.empty());
  EXPECT_FALSE(Cached()) << "a skipped check must not pass a later one from the cache";
  EXPECT_EQ(Calls(kValidateRoute), 0u);
  EXPECT_FALSE(ui().TryFind(kForm));
  EXPECT_EQ(events, (std::vector<std::string>{"show 1", "close 1"}));
}

TEST_F(VietnamFlowTest, TheFormsStreamEndsAtTheSkipAndSubmitsAreReportedUntilThen) {
  Settings().isAllowSkip = true;
  std::vector<UI::LaunchAnswer> values;
  bool ended = false;
  auto subscription = UI::VerifyRealNameViewVietnam::LaunchSetRealNameViewObservable().Subscribe(
      [&](const UI::LaunchAnswer& a) { values.push_back(a); }, [](std::exception_ptr) {}, [&] { ended = true; });
  WaitForForm();
  ui().Click(std::string(kForm) + "/content/buttonGroup/submitButton");
  ui().Click(std::string(kForm) + "/content/buttonGroup/submitButton");
  ui().Click(std::string(kForm) + "/content/buttonGroup/skipButton");
  ASSERT_EQ(values.size(), 3u);
  EXPECT_EQ(values[0]->Data().Type, "1");
  EXPECT_FALSE(values[1]->Data().IsSkip);
  EXPECT_TRUE(values[2]->Data().IsSkip);
  EXPECT_TRUE(values[2]->Data().Type.empty()) << "a skip carries nothing else";
  EXPECT_TRUE(ended);
}

TEST_F(VietnamFlowTest, EveryRefusalOrFailureOfTheServiceIsToastedAndTheFormStaysOpenForAnotherPress) {
  auto result = StartCheck();
  WaitForForm();
  Replace(Row("nameInput"), "Nguyễn Văn An");
  Replace(Row("emailInput"), "an@example.vn");
  Replace(Row("idInput"), kNumber);
  Replace(Row("birthdayInput", "dayInput"), "1");
  Replace(Row("birthdayInput", "monthInput"), "1");
  Replace(Row("birthdayInput", "yearInput"), "2000");
  struct Case {
    std::function<void()> script;
    const char* toast;
  };
  const Case cases[] = {
      {[&] { Identity().SetVerdict(kNumber, "PENDING"); }, "实名信息正在校验中"},
      {[&] { Identity().SetVerdict(kNumber, "UNKNOWN"); }, "设置实名信息失败，未知错误"},
      {[&] { Identity().script.FailNext(kValidateRoute, 500, "down"); }, "Internal server error, status code: 500"},
  };
  size_t sent = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.toast);
    c.script();
    const size_t toasts = Toasts().size();
    ui().Click(std::string(kForm) + "/content/buttonGroup/submitButton");
    ASSERT_TRUE(engine.RunUntil([&] { return Toasts().size() > toasts; }, {.real_seconds = 10}));
    EXPECT_EQ(Calls(kValidateRoute), ++sent);
    EXPECT_EQ(Toasts().back(), c.toast);
    EXPECT_TRUE(ui().Shown(kForm));
    EXPECT_FALSE(*result);
  }
  Identity().SetVerdict(kNumber, "PERMISSIVE");
  ui().Click(std::string(kForm) + "/content/buttonGroup/submitButton");
  ASSERT_TRUE(engine.RunUntil([&] { return result->has_value(); }, {.real_seconds = 10}));
  EXPECT_TRUE((**result)->IsOk()) << "a permissive verdict is accepted";
}

TEST_F(VietnamFlowTest, LabelsAreVietnameseThenTheCurrentLanguageAndFollowALanguageChangeWhileShown) {
  auto view = UI::VerifyRealNameViewVietnam::Show();
  engine.RunFrames(1);
  EXPECT_EQ(ui().TextOf(std::string(kForm) + "/title/label"), "Xác thực danh tính");
  EXPECT_EQ(ui().TextOf(Row("desc", "label")), "Vui lòng nhập thông tin thật. Thông tin được bảo mật.");
  EXPECT_EQ(ui().TextOf(Row("nameInput", "label")), "Họ và tên");
  EXPECT_EQ(ui().TextOf(Row("emailInput", "label")), "电子邮箱") << "missing in Vietnamese: the current language";
  EXPECT_EQ(ui().TextOf(Row("approvalAuthPlaceInput", "label")), "") << "missing everywhere: empty";

  Platform::Localization::LocalizationManager::SetCurrentLanguage("English");
  engine.RunFrames(1);
  EXPECT_EQ(ui().TextOf(Row("emailInput", "label")), "E-mail");
  EXPECT_EQ(ui().TextOf(Row("nameInput", "label")), "Họ và tên");

  // Hidden, it does not follow; shown again, the same form with its inputs, refreshed.
  Replace(Row("nameInput"), "An");
  UI::VerifyRealNameViewVietnam::Hide();
  Platform::Localization::LocalizationManager::SetCurrentLanguage("Chinese");
  engine.RunFrames(1);
  EXPECT_EQ(view->emailLabel->GetText(), "E-mail");
  EXPECT_EQ(UI::VerifyRealNameViewVietnam::Show(), view);
  engine.RunFrames(1);
  EXPECT_EQ(ui().TextOf(Row("emailInput", "label")), "电子邮箱");
  EXPECT_EQ(ui().TextOf(Row("nameInput")), "An");
  EXPECT_EQ(ui().FindAll(kForm).size(), 1u);
  EXPECT_EQ(events, (std::vector<std::string>{"show 1", "show 1"}));
}

TEST_F(VietnamFlowTest, TheFallbackTemplateStandsInForAMissingOne) {
  Platform::UI::Resources::Override(std::string(UI::VerifyRealNameViewVietnam::kTemplatePath), std::nullopt);
  auto view = UI::VerifyRealNameViewVietnam::Show();
  engine.RunFrames(1);
  ASSERT_TRUE(view->submitButton && view->birthday.yearButton && view->phoneInput);
  EXPECT_EQ(ui().TextOf(Row("nameInput", "label")), "Họ và tên");
}

TEST(VietnamDatePicker, StartsAtTheRowsDateOrNineteenYearsBackWhenItHoldsNoValidDate) {
  Platform::Testing::TestEngine engine;
  setenv("TZ", "<+07>-7", 1);
  tzset();
  struct Case {
    const char *day, *month, *year;
    DateTime start;
  };
  engine.Clock().SetUtcMicros(kNowUtc * 1000000);
  const DateTime back(2007, 3, 10, 19, 0, 0, 0, 7 * 60);
  for (const Case& c : {Case{"5", "6", "2001", DateTime(2001, 6, 5)}, Case{" 5", "06", "2001", DateTime(2001, 6, 5)},
                        Case{"", "", "", back}, Case{"5", "", "2001", back}, Case{"31", "2", "2000", back},
                        Case{"x", "1", "2000", back}, Case{"1", "13", "2000", back}}) {
    EXPECT_EQ(UI::detail::DatePickerStart(c.day, c.month, c.year), c.start) << c.day << "/" << c.month << "/" << c.year;
  }
  // 29 February 2024 has no twin in 2005.
  engine.Clock().SetUtcMicros(DateTime(2024, 2, 29, 5, 0, 0).ToUnixSeconds() * 1000000);
  EXPECT_EQ(UI::detail::DatePickerStart("", "", "").Day(), 28);
  unsetenv("TZ");
  tzset();
}

TEST_F(VietnamFlowTest, TheChinaFormsScreen) {
  auto subscription = UI::VerifyRealNameView::LaunchSetRealNameViewObservable().Subscribe([](const UI::LaunchAnswer&) {});
  ASSERT_TRUE(engine.RunUntil([&] { return ui().TryFind("VerifyRealNameView(Clone)"); }));
  engine.RunFrames(1);
  Platform::Testing::ExpectGolden(GOLDEN_DIR, "verify_real_name_view", Platform::UI::Outline(ui().Find("VerifyRealNameView(Clone)")));
}

}  // namespace
}  // namespace Korvane::RealName::Client
