// Error codes, their texts and the localization source, over the platform's localization kit
// with a Chinese and an English term table.
#include "accounts/sdk/text/localization.h"

#include <gtest/gtest.h>

#include <memory>

#include "accounts/sdk/text/concrete_localization.h"
#include "accounts/sdk/text/err_code_localize.h"
#include "accounts/sdk/text/login_error_code_extension.h"
#include "platform/base/errors.h"
#include "platform/localization/localization_manager.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts {
namespace {

using Code = AccountSdk::LoginErrorCode;
using Localize::ClientLanguage;
using Localize::ErrCodeLocalize;
using Localize::Localization;
using Localize::ServerLanguage;
using Platform::Localization::LocalizationManager;
using Sdk::LegacyErrCode;

// Loads small Chinese and English term tables whose gaps matter: absent and empty entries let the
// tests tell a term, a default, a built-in text and a bare name apart. The engine member is built
// before the constructor body runs, so it exists when the terms are loaded. No source is installed
// here; a test that needs one calls Inject itself.
class LocalizationTest : public ::testing::Test {
 protected:
  LocalizationTest() {
    // A translated term wins over the built-in text; an empty one counts as missing.
    LocalizationManager::LoadTerms("Chinese", R"({"Err/Operate_too_often": "操作太频繁了", "cloudsave/password_err": ""})");
    LocalizationManager::LoadTerms("English", R"({
      "cloudsave/not_fount_account": "Account not registered",
      "cloudsave/password_err": "Wrong account or password",
      "Err/Operate_too_often": "Too many attempts",
      "Err/Account_forbidden": "Account frozen",
      "Err/ConnectError": "Connection failed",
      "Err/Net_err_try_again": "Network error",
      "Err/Unknow_error": "Unknown error"})");
  }
  static void Inject() { Localization::Instance().Inject(std::make_shared<ConcreteLocalization>()); }

  Platform::Testing::TestEngine engine;
};

// Runs one table three times, and the order counts: the pass without a source has to come before
// Inject, then Chinese as the starting language, then English. The texts of 10010 to 10013 are
// equal in all columns because they are fixed and not looked up.
TEST_F(LocalizationTest, LoginErrorTextsInTwoLanguagesAndWithoutASource) {
  struct Case {
    int32_t code;
    const char* chinese;
    const char* english;
    // Empty where the text comes from a legacy code: Localize passes an empty default, and
    // Localization hands it back without reaching the built-in table.
    const char* no_source;
  };
  // In the Chinese pass 429 shows the loaded term, 10004 and 10005 show built-in texts because the
  // Chinese table has no term for them, and 10000 shows the default because its term is empty.
  const Case cases[] = {
      {0, "该账号未注册，请注册后重新登录", "Account not registered", "该账号未注册，请注册后重新登录"},
      {200, "未知错误", "Unknown error", ""},
      {429, "操作太频繁了", "Too many attempts", ""},
      {10000, "账号或密码错误", "Wrong account or password", "账号或密码错误"},
      {10001, "账号或密码错误", "Wrong account or password", "账号或密码错误"},
      {10002, "未知错误", "Unknown error", ""},
      {10003, "未知错误", "Unknown error", ""},
      {10004, "您的账号已冻结了", "Account frozen", ""},
      {10005, "连接失败，请稍后再尝试", "Connection failed", ""},
      {10006, "未知错误", "Unknown error", ""},
      {10007, "未知错误", "Unknown error", ""},
      {10008, "未知错误", "Unknown error", ""},
      {10009, "操作太频繁了", "Too many attempts", ""},
      {10010, "该账号无测试资格", "该账号无测试资格", "该账号无测试资格"},
      {10011, "测试已结束", "测试已结束", "测试已结束"},
      {10012, "游戏暂未开启", "游戏暂未开启", "游戏暂未开启"},
      {10013, "服务已停止", "服务已停止", "服务已停止"},
      {10014, "未知错误", "Unknown error", ""},  // no such member
      {10015, "未知错误", "Unknown error", ""},
      {10016, "未知错误", "Unknown error", ""},
      {10017, "未知错误", "Unknown error", ""},
      {10018, "未知错误", "Unknown error", ""},
      {100014, "未知错误", "Unknown error", ""},
      {100015, "网络异常，请稍后尝试", "Network error", ""},
      {20000, "未知错误", "Unknown error", ""},
      {20001, "未知错误", "Unknown error", ""},
      {20002, "未知错误", "Unknown error", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LoginErrorCodeExtension::Localize(static_cast<Code>(c.code)), c.no_source) << c.code;
  Inject();
  for (const auto& c : cases)
    EXPECT_EQ(LoginErrorCodeExtension::Localize(static_cast<Code>(c.code)), c.chinese) << c.code;
  LocalizationManager::SetCurrentLanguage("English");
  for (const auto& c : cases)
    EXPECT_EQ(LoginErrorCodeExtension::Localize(static_cast<Code>(c.code)), c.english) << c.code;
  // These two have six digits, while 10014 names no member; 10015 and 100015 have different texts
  // in the table, which would show a mix-up.
  EXPECT_EQ(static_cast<int32_t>(Code::Cancelled), 100014);
  EXPECT_EQ(static_cast<int32_t>(Code::InternalError), 100015);
}

TEST_F(LocalizationTest, ErrorTextIsTermThenDefaultThenBuiltInThenName) {
  Inject();
  auto& l = Localization::Instance();
  EXPECT_EQ(l.GetErrorCodeLocalization(LegacyErrCode::Operate_too_often, "default"), "操作太频繁了");
  // ConnectError has no Chinese term, so a default that is not empty hides the built-in text; the
  // empty one in the next check lets it through.
  EXPECT_EQ(l.GetErrorCodeLocalization(LegacyErrCode::ConnectError, "default"), "default");
  EXPECT_EQ(l.GetErrorCodeLocalization(LegacyErrCode::ConnectError, ""), "连接失败，请稍后再尝试");
  EXPECT_EQ(l.GetErrorCodeLocalization(LegacyErrCode::Owned, ""), "Owned");  // 152 has no built-in text
  // 9999 fits uint16_t but names no member, so its digits are the last resort.
  EXPECT_EQ(l.GetErrorCodeLocalization(static_cast<LegacyErrCode>(9999), ""), "9999");
  // Terms by key, in the current or a named language; empty translations are missing.
  EXPECT_EQ(l.GetNetLocalization("cloudsave/password_err", "账号或密码错误"), "账号或密码错误");
  // The current language is still Chinese, whose empty term gave the default just before; naming
  // English reads the other table without switching.
  EXPECT_EQ(l.GetNetLocalization("cloudsave/password_err", "English", "账号或密码错误"), "Wrong account or password");
  EXPECT_EQ(l.GetNetLocalization("cloudsave/nothing", "English", "默认"), "默认");
}

// 66 is 12 entries for 0 to 11, 50 for 100 to 149 and four of the six members from 9000 on. The
// two loops over the ranges catch what the total would miss, such as one entry lost and another
// added.
TEST_F(LocalizationTest, BuiltInTableHasSixtySixEntries) {
  const auto& table = ErrCodeLocalize::err2Message();
  EXPECT_EQ(table.size(), 66u);
  for (auto missing : {LegacyErrCode::NRIC_not_match, LegacyErrCode::ThirdParty_err, LegacyErrCode::Owned,
                       LegacyErrCode::ChangeLoginSvrTooMuch, LegacyErrCode::UnExpectedException}) {
    EXPECT_EQ(table.count(missing), 0u);
    EXPECT_EQ(ErrCodeLocalize::GetMessage(missing), Sdk::NameOf(missing));
  }
  for (int code = 0; code <= 11; ++code) EXPECT_EQ(table.count(static_cast<LegacyErrCode>(code)), 1u) << code;
  for (int code = 100; code <= 149; ++code) EXPECT_EQ(table.count(static_cast<LegacyErrCode>(code)), 1u) << code;
  EXPECT_EQ(ErrCodeLocalize::GetMessage(LegacyErrCode::Invalid), "没验证过邮箱的账户");
  EXPECT_EQ(ErrCodeLocalize::GetMessage(LegacyErrCode::SMS_unreachable), "发送验证码过于频繁，请稍后尝试");
  EXPECT_EQ(ErrCodeLocalize::GetMessage(LegacyErrCode::DataHashChanged), "存档完整性校验异常，请稍后重试");
  EXPECT_EQ(ErrCodeLocalize::GetMessage(static_cast<LegacyErrCode>(7777)), "7777");
}

TEST_F(LocalizationTest, WithoutASourceEveryLookupAnswersItsDefault) {
  auto& l = Localization::Instance();
  EXPECT_EQ(l.CurrentLanguage(), "");
  l.CurrentLanguage("English");  // nowhere to go
  // Asked of the kit itself, because Localization answers an empty name without a source whether
  // or not the setting got through.
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Chinese");
  EXPECT_EQ(l.GetNetLocalization("cloudsave/password_err", "English", "d"), "d");
  EXPECT_EQ(l.GetErrorCodeLocalization(LegacyErrCode::ConnectError, "d"), "d");
  // Without a source both calls do nothing; the test only needs them to return.
  l.InjectEvent();
  l.RemoveEvent();
}

TEST_F(LocalizationTest, ASecondSourceReplacesTheFirstOnTheChangeEvent) {
  int raised = 0;
  Platform::Subscription counting = Localization::Instance().OnLocalizeEvent.Subscribe([&] { ++raised; });
  Inject();
  Inject();
  Localization::Instance().CurrentLanguage("English");
  // It would be two if the first source still followed the kit, since each would raise the event.
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(Localization::Instance().CurrentLanguage(), "English");
  // The kit ends up with its own "Chinese" for this longer name, and the switch back is the second
  // raise.
  Localization::Instance().CurrentLanguage("Chinese (Simplified)");
  EXPECT_EQ(LocalizationManager::CurrentLanguage(), "Chinese");
  EXPECT_EQ(raised, 2);
}

TEST_F(LocalizationTest, LanguagesToServerLanguagesAndCultures) {
  EXPECT_EQ(Localization::ClientLanguage2ServerLanguage("chinese"), ServerLanguage::Zh);
  EXPECT_EQ(Localization::ClientLanguage2ServerLanguage("ChineseTraditional"), ServerLanguage::Zh_Hant);
  EXPECT_EQ(Localization::ClientLanguage2ServerLanguage("7"), ServerLanguage::Pt_Br);
  EXPECT_EQ(Localization::ClientLanguage2ServerLanguage("Klingon"), ServerLanguage::En);
  EXPECT_EQ(Localization::ClientLanguage2ServerLanguage(ClientLanguage::Thai), ServerLanguage::Thai);

  Inject();
  auto& l = Localization::Instance();
  const std::pair<const char*, const char*> cultures[] = {
      {"Chinese", "zh-CN"}, {"English", "en-US"}, {"portuguese", "pt-PT"}, {"ArabicEgypt", "ar-EG"},
      {"Vietnamese", "vi-VN"}, {"Klingon", "en-US"}, {"15", "th-TH"},
  };
  for (const auto& [language, culture] : cultures) {
    // The kit is given each name before the switch, so that "Klingon" and "15" become the current
    // language too.
    LocalizationManager::AddLanguage(language);
    l.CurrentLanguage(language);
    EXPECT_EQ(l.GetCultureFromCurrentLanguage(), culture) << language;
  }
  // 16 is one past Thai: it parses as a number and so meets the range check, instead of falling
  // back to "en-US" as "Klingon" does.
  LocalizationManager::AddLanguage("16");
  l.CurrentLanguage("16");
  try {
    l.GetCultureFromCurrentLanguage();
    // Reached only when nothing was thrown; without it the test would then pass in silence.
    FAIL() << "no culture for 16";
  } catch (const Platform::ArgumentException& e) {
    EXPECT_STREQ(e.what(), "Unsupported client language.");
  }
}

}  // namespace
}  // namespace Korvane::Services::Accounts
