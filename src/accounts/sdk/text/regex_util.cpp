#include "accounts/sdk/text/regex_util.h"

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <optional>

#include "accounts/sdk/text/input_pattern.h"
#include "accounts/sdk/text/localization.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "platform/base/text.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

using detail::InputPattern;

struct Patterns {
  InputPattern cn{RegexUtil::PhoneNumberRegexCN};
  InputPattern vn{RegexUtil::PhoneNumberRegexVN};
  InputPattern email{RegexUtil::EmailRegex};
  InputPattern six{RegexUtil::SixNumberRegex};
  InputPattern national{RegexUtil::NationalNumberRegex};
  InputPattern code_prefix{RegexUtil::PhoneCodePrefixRegex};
};

// Compiled on first use, kept for the process.
const Patterns& Rules() {
  static const Patterns* patterns = new Patterns;
  return *patterns;
}

// A phone number, an address or a code is the whole text: "$" alone would also take one with a
// final line feed (a paste), which would then be sent on as it is.
bool Matches(std::string_view text, const InputPattern& pattern) { return !text.empty() && pattern.IsWholeMatch(text); }

// The password's length as the login check counts it, in UTF-16 units, with the line rules of
// the patterns ("." stops at a line feed, "$" may stand before a final one): the units before
// the first line feed, and whether the text ends there (or one line feed later).
struct LineLength {
  size_t units;
  bool whole;
};
LineLength FirstLine(std::string_view text) {
  const size_t feed = text.find('\n');
  if (feed == std::string_view::npos) return {Platform::Text::Utf16Length(text), true};
  return {Platform::Text::Utf16Length(text.substr(0, feed)), feed + 1 == text.size()};
}

struct PasswordPatterns {
  InputPattern blank{"^(?=.*\\s+)"};
  InputPattern lower_and_upper{"^(?=.*[a-z])(?=.*[A-Z])"};
  InputPattern digit{"^(?=.*[0-9])"};
  InputPattern letter_and_digit{"^(?=.*[a-zA-Z])(?=.*[0-9])"};
  // Every printable ASCII punctuation character but the backslash, each escaped.
  InputPattern special{[] {
    std::string set;
    for (char c : std::string_view("!\"#$%&'()*+,-./:;<=>?@[]^_`{|}~")) {
      set += '\\';
      set += c;
    }
    return "^(?=.*[" + set + "])";
  }()};
};

const PasswordPatterns& Password() {
  static const PasswordPatterns* patterns = new PasswordPatterns;
  return *patterns;
}

bool UseComplexPasswordCheck() {
  auto config = Halvern::Config::SdkConfigManager::gameConfig();
  return config && config->Distro.AdditionalRules && config->Distro.AdditionalRules->UseComplexPasswordCheck;
}

std::string Text(const std::string& key, const std::string& defaultStr) {
  return Localize::Localization::Instance().GetNetLocalization(key, defaultStr);
}

// Where a text that begins "+<digits><white space>" has its first space (U+0020), when at
// least one character follows it.
std::optional<size_t> CallingCodeSplit(std::string_view text) {
  if (!text.starts_with('+') || !Rules().code_prefix.IsMatch(text)) return std::nullopt;
  const size_t split = text.find(' ');
  if (split == std::string_view::npos || split + 1 >= text.size()) return std::nullopt;
  return split;
}

}  // namespace

bool RegexUtil::IsChinaPhoneNumber(std::string_view phoneNumber) { return Matches(phoneNumber, Rules().cn); }

bool RegexUtil::IsVietnamPhoneNumber(std::string_view phoneNumber) {
  return Matches(phoneNumber, Rules().vn);
}

bool RegexUtil::IsNationalPhoneNumber(std::string_view nationalNumber) {
  return Matches(nationalNumber, Rules().national);
}

bool RegexUtil::IsEmail(std::string_view email) { return Matches(email, Rules().email); }

bool RegexUtil::IsSixNumber(std::string_view number) { return Matches(number, Rules().six); }

bool RegexUtil::IsValidNationalPhoneNumber(std::string_view nationalNumber) {
  if (nationalNumber.empty()) return false;
  if (nationalNumber.starts_with("+86 ")) return IsChinaPhoneNumber(nationalNumber.substr(4));
  if (nationalNumber.starts_with("+84 ")) return IsVietnamPhoneNumber(nationalNumber);
  auto split = CallingCodeSplit(nationalNumber);
  return split && IsNationalPhoneNumber(nationalNumber.substr(*split + 1));
}

std::pair<std::string, std::string> RegexUtil::GetPhoneNumberAndPhoneCode(std::string_view nationalNumber) {
  auto split = CallingCodeSplit(nationalNumber);
  if (!split) return {"", ""};
  return {std::string(nationalNumber.substr(1, *split - 1)), std::string(nationalNumber.substr(*split + 1))};
}

std::string RegexUtil::EmailToLowerCase(std::string_view email) {
  const size_t at = email.rfind('@');
  if (at == std::string_view::npos || at < 1) return std::string(email);
  std::string domain;
  icu::UnicodeString::fromUTF8(icu::StringPiece(email.data() + at, static_cast<int32_t>(email.size() - at)))
      .toLower(icu::Locale::getRoot())
      .toUTF8String(domain);
  return std::string(email.substr(0, at)) + domain;
}

bool RegexUtil::ValidatePassword(std::string_view userInput, std::string& ErrorMessage) {
  const bool complex = UseComplexPasswordCheck();
  const PasswordPatterns& p = Password();
  bool ok = true;
  std::string message;
  auto fail = [&](const std::string& key, const std::string& defaultStr) {
    ok = false;
    message = Text(key, defaultStr);
  };
  auto fail_format = [&] {
    if (complex)
      fail("account/password_special_invalid", "密码不少于八个字符，必须包含大小写字母，并包含数字或特殊字符");
    else
      fail("account/password_len_invalid", "密码不少于八个字符，必须包含字母和数字");
  };

  if (p.blank.IsMatch(userInput)) fail("cloudsave/password_cannot_contain_blank", "密码格式错误，请确保密码中不含空格");

  const LineLength line = FirstLine(userInput);
  if (!(line.whole && line.units >= 8 && line.units <= 32)) {
    if (line.units >= 32)
      fail("cloudsave/pass_long", "密码长度过长，不能超过32位");
    else
      fail_format();
  }

  const bool format_ok = complex ? p.lower_and_upper.IsMatch(userInput) &&
                                       (p.digit.IsMatch(userInput) || p.special.IsMatch(userInput))
                                 : p.letter_and_digit.IsMatch(userInput);
  if (!format_ok) fail_format();

  ErrorMessage = message;
  return ok;
}

}  // namespace Korvane::Services::Accounts::Utils
