// The input rules and the web-mail links, as tables.
#include "accounts/sdk/text/regex_util.h"

#include <gtest/gtest.h>

#include <memory>

#include "accounts/sdk/text/concrete_localization.h"
#include "accounts/sdk/text/email_util.h"
#include "accounts/sdk/text/input_pattern.h"
#include "accounts/sdk/text/log_mask.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "platform/base/settings.h"
#include "platform/localization/localization_manager.h"
#include "testing/test_engine.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

TEST(RegexUtil, PhoneAccounts) {
  struct Case {
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {"+86 13800138000", true},
      {"+86 23800138000", false},     // mainland numbers begin with 1
      {"+8613800138000", false},      // no space after the calling code
      {"+86 1380013800", false},
      {"+86 138001380001", false},
      {"+84 0912345678", true},
      {"+84 912345678", true},        // the leading 0 is optional
      {"+84 0012345678", false},
      {"+84 09123456789", false},
      {"+1 2025550123", true},
      {"+44 1234567", true},          // 7 to 11 digits for other codes
      {"+44 12345678901", true},
      {"+1 202555", false},
      {"+1 202555012345", false},
      {"+1 ", false},                 // nothing after the space
      {"+1", false},
      {"+1\t2025550123", false},      // white space, but no space character
      {"+1 202 5550123", false},
      {"+1 \xEF\xBC\x92\xEF\xBC\x90\xEF\xBC\x92\xEF\xBC\x95\xEF\xBC\x95\xEF\xBC\x95\xEF\xBC\x90", true},  // full-width digits are digits
      {"13800138000", false},
      {"", false},
      // The number is the whole text: a final line feed is no part of it.
      {"+86 13800138000\n", false},
      {"+84 0912345678\n", false},
      {"+1 2025550123\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(RegexUtil::IsValidNationalPhoneNumber(c.text), c.valid) << c.text;

  EXPECT_EQ(RegexUtil::GetPhoneNumberAndPhoneCode("+86 13800138000"), std::make_pair(std::string("86"), std::string("13800138000")));
  EXPECT_EQ(RegexUtil::GetPhoneNumberAndPhoneCode("+1 5"), std::make_pair(std::string("1"), std::string("5")));
  for (const char* none : {"86 13800138000", "+86 ", "+86abc", ""})
    EXPECT_EQ(RegexUtil::GetPhoneNumberAndPhoneCode(none), std::make_pair(std::string(), std::string())) << none;
}

TEST(RegexUtil, NumbersAddressesAndCodes) {
  struct Case {
    bool (*rule)(std::string_view);
    const char* text;
    bool valid;
  };
  const Case cases[] = {
      {RegexUtil::IsChinaPhoneNumber, "13800138000", true},
      {RegexUtil::IsChinaPhoneNumber, "1a800138000", false},
      {RegexUtil::IsChinaPhoneNumber, "1380013800a", false},
      {RegexUtil::IsChinaPhoneNumber, "23800138000", false},
      {RegexUtil::IsChinaPhoneNumber, "138001380000", false},
      {RegexUtil::IsChinaPhoneNumber, "", false},
      {RegexUtil::IsVietnamPhoneNumber, "0912345678", true},
      {RegexUtil::IsVietnamPhoneNumber, "+84912345678", true},
      {RegexUtil::IsVietnamPhoneNumber, "+84 0912345678", true},
      {RegexUtil::IsVietnamPhoneNumber, "0012345678", false},
      {RegexUtil::IsVietnamPhoneNumber, "091234567", false},
      {RegexUtil::IsNationalPhoneNumber, "1234567", true},
      {RegexUtil::IsNationalPhoneNumber, "123456", false},
      {RegexUtil::IsEmail, "user.name-1@mail.example.com", true},
      {RegexUtil::IsEmail, "a@b.co", true},
      {RegexUtil::IsEmail, "a@b.info", true},
      {RegexUtil::IsEmail, "a@b.museum", false},  // five letters at the end
      {RegexUtil::IsEmail, "a@[192.168.0.1]", true},
      {RegexUtil::IsEmail, "a@10.0.0.1", true},
      {RegexUtil::IsEmail, "a@10.0.0.1234", false},
      {RegexUtil::IsEmail, "\xE7\x94\xA8\xE6\x88\xB7@\xE4\xBE\x8B\xE5\xAD\x90.com", true},  // 用户@例子.com: Unicode word characters
      {RegexUtil::IsEmail, "a b@c.com", false},
      {RegexUtil::IsEmail, "@c.com", false},
      {RegexUtil::IsEmail, "a@c", false},
      {RegexUtil::IsEmail, "", false},
      {RegexUtil::IsSixNumber, "123456", true},
      {RegexUtil::IsSixNumber, "12345", false},
      {RegexUtil::IsSixNumber, "1234567", false},
      {RegexUtil::IsSixNumber, "12345a", false},
      {RegexUtil::IsSixNumber, "123456\n", false},
      {RegexUtil::IsChinaPhoneNumber, "13800138000\n", false},
      {RegexUtil::IsVietnamPhoneNumber, "0912345678\n", false},
      {RegexUtil::IsNationalPhoneNumber, "1234567\n", false},
      {RegexUtil::IsEmail, "a@b.co\n", false},
      {RegexUtil::IsEmail, "a@[192.168.0.1]\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.rule(c.text), c.valid) << c.text;
}

TEST(LogMask, LeavesEnoughToTellAccountsApart) {
  struct Case {
    const char* account;
    const char* masked;
  };
  const Case cases[] = {
      {"ann@mail.test", "a***@mail.test"},
      {"\xE7\x94\xA8\xE6\x88\xB7@x.com", "\xE7\x94\xA8***@x.com"},  // 用户@: a whole first character
      {"a@b@c.com", "a***@c.com"},                                   // from the last "@"
      {"@c.com", "***"},
      {"+86 13800138000", "+86 138****8000"},
      {"13800138000", "138****8000"},
      {"+84 0912345678", "+84 ****78"},
      {"1234567", "****67"},
      {"12", "****"},
      {"", "****"},
  };
  for (const auto& c : cases) EXPECT_EQ(LogMask::Account(c.account), c.masked) << c.account;
  EXPECT_EQ(LogMask::In("sent to ann@mail.test, again ann@mail.test.", "ann@mail.test"),
            "sent to a***@mail.test, again a***@mail.test.");
  EXPECT_EQ(LogMask::In("nothing to hide", ""), "nothing to hide");
}

TEST(RegexUtil, EmailToLowerCaseLowersTheDomainOnly) {
  EXPECT_EQ(RegexUtil::EmailToLowerCase("John.Doe@Example.COM"), "John.Doe@example.com");
  EXPECT_EQ(RegexUtil::EmailToLowerCase("A@B@C.COM"), "A@B@c.com");  // from the last "@"
  EXPECT_EQ(RegexUtil::EmailToLowerCase("x@\xC3\x84\xC3\x96.DE"), "x@\xC3\xA4\xC3\xB6.de");  // ÄÖ
  EXPECT_EQ(RegexUtil::EmailToLowerCase("NoAtSign"), "NoAtSign");
  EXPECT_EQ(RegexUtil::EmailToLowerCase("@ABC"), "@ABC");
}

TEST(InputPattern, SpellsOutTheUnicodeClasses) {
  EXPECT_EQ(detail::InputPattern::SpellOutClasses("^\\d\\s"), "^[\\p{Nd}][\\t\\n\\x{0B}\\f\\r\\x{85}\\p{Z}]");
  EXPECT_EQ(detail::InputPattern::SpellOutClasses("[\\w-\\.]"), "[\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}\\-\\.]");
  EXPECT_EQ(detail::InputPattern::SpellOutClasses("[\\w-]\\[\\+"), "[\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}-]\\[\\+");
  // "." stops only at a line feed, "$" also matches before a final one.
  EXPECT_TRUE(detail::InputPattern("^a.b$").IsMatch("a\rb\n"));
  EXPECT_FALSE(detail::InputPattern("^a.b$").IsMatch("a\nb"));
  EXPECT_THROW(detail::InputPattern("(unclosed"), Platform::ArgumentException);
}

// U+1F600, two UTF-16 units.
constexpr const char* kEmoji = "\xF0\x9F\x98\x80";

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

class PasswordTest : public ::testing::Test {
 protected:
  PasswordTest() {
    // Every message term translates to its own key, so the tables below name the checks.
    Platform::Localization::LocalizationManager::SetTerms(
        "Chinese", {{"cloudsave/password_cannot_contain_blank", "blank"},
                    {"cloudsave/pass_long", "long"},
                    {"account/password_special_invalid", "special"},
                    {"account/password_len_invalid", "len"}});
    Localize::Localization::Instance().Inject(std::make_shared<ConcreteLocalization>());
  }

  static void UseComplexCheck(bool on) {
    auto config = std::make_shared<Halvern::Config::GameConfig>();
    config->Distro.AdditionalRules = Halvern::Config::AdditionalRules{};
    config->Distro.AdditionalRules->UseComplexPasswordCheck = on;
    Halvern::Config::SdkConfigManager::gameConfig(config);
  }
  static std::string Check(const std::string& password) {
    std::string message = "unchanged";
    const bool ok = RegexUtil::ValidatePassword(password, message);
    EXPECT_EQ(ok, message.empty()) << password;
    return message;
  }

  Platform::Testing::TestEngine engine;
};

TEST_F(PasswordTest, LettersAndDigitsRule) {
  UseComplexCheck(false);
  const std::pair<std::string, std::string> cases[] = {
      {"abcd1234", ""},
      {"abcdefgh", "len"},
      {"abc 12d", "len"},                  // the length failure replaces the blank one
      {"abcd 1234", "blank"},
      {"abcd1234\xE3\x80\x80", "blank"},   // an ideographic space is white space too
      {"abcd1234\n", "blank"},
      {std::string(40, 'a'), "len"},       // the format failure replaces "too long"
      {std::string(32, 'a') + "1", "long"},
      {std::string(31, 'a') + "1", ""},
      {"", "len"},
      {"abcd\n1234", "len"},               // "." stops at the line feed
      // Lengths in UTF-16 units, as the login check counts: an emoji is two.
      {"ab1" + Repeat(kEmoji, 3), ""},
      {"a1" + Repeat(kEmoji, 15), ""},
      {"ab1" + Repeat(kEmoji, 15), "long"},
  };
  for (const auto& [password, message] : cases) EXPECT_EQ(Check(password), message) << password;
}

TEST_F(PasswordTest, ComplexRule) {
  UseComplexCheck(true);
  const std::pair<std::string, std::string> cases[] = {
      {"Abcdefg1", ""},
      {"Abcdefg!", ""},
      {"abcdefg1", "special"},
      {"ABCDEFG1", "special"},
      {"Abcdefgh", "special"},
      {"Abcdefg\\", "special"},  // the backslash is no special character
      {"Ab1", "special"},
      {"Abc 1234", "blank"},
  };
  for (const auto& [password, message] : cases) EXPECT_EQ(Check(password), message) << password;
  for (char special : std::string("!\"#$%&'()*+,-./:;<=>?@[]^_`{|}~"))
    EXPECT_EQ(Check(std::string("Abcdefg") + special), "") << special;
}

TEST_F(PasswordTest, MessagesFallBackToTheirChineseDefaults) {
  Localize::Localization::Instance().Inject(nullptr);
  UseComplexCheck(false);
  EXPECT_EQ(Check("abcdefgh"), "密码不少于八个字符，必须包含字母和数字");
  EXPECT_EQ(Check("abcd 1234"), "密码格式错误，请确保密码中不含空格");
  EXPECT_EQ(Check(std::string(33, '1') + "a"), "密码长度过长，不能超过32位");
  UseComplexCheck(true);
  EXPECT_EQ(Check("abcdefg1"), "密码不少于八个字符，必须包含大小写字母，并包含数字或特殊字符");
}

TEST(EmailUtil, ProviderPagesOrASearchForTheDomain) {
  Platform::Testing::TestEngine engine;
  const std::pair<const char*, const char*> cases[] = {
      {"someone@qq.com", "https://mail.qq.com"},
      {"someone@vip.qq.com", "https://mail.qq.com"},       // a provider's subdomain
      {"a@my126box.net", "https://mail.126.com"},           // a name that merely contains "126"
      {"a@gmail.com", "https://mail.google.com"},
      {"a@hotmail.com", "https://outlook.live.com"},
      {"a@Outlook.com", "https://outlook.live.com"},
      {"a@outlook.com", "https://www.baidu.com/s?wd=outlook"},  // letter case counts
      {"a@example.org", "https://www.baidu.com/s?wd=example"},
      {"a@ex&wd=1#y.org", "https://www.baidu.com/s?wd=ex%26wd%3D1%23y"},
      {"a@b", "https://www.baidu.com/s?wd=b"},
      {"a.b@c", "https://www.baidu.com/s?wd=c"},
      {"noatsign", "https://www.baidu.com/s?wd=noatsign"},
  };
  for (const auto& [address, page] : cases) EXPECT_EQ(EmailUtil::GetEmailMainUrl(address), page) << address;
  Platform::Settings::Override(std::string(EmailUtil::kSearchUrlSetting), "https://search.test");
  Platform::Settings::Override(std::string(EmailUtil::kPageSettingPrefix) + "qq", "https://qq.test");
  EXPECT_EQ(EmailUtil::GetEmailMainUrl("a@example.org"), "https://search.test/s?wd=example");
  EXPECT_EQ(EmailUtil::GetEmailMainUrl("a@qq.com"), "https://qq.test");
}

}  // namespace
}  // namespace Korvane::Services::Accounts::Utils
