// The rules for what a player types: phone numbers (China mainland, Vietnam, other calling
// codes), e-mail addresses, six-digit codes, the split of a phone account into calling code and
// number, the lower-casing of an e-mail domain, and the password rule with its messages.
//
// A phone account is written "+", the calling code, one space and the national number
// ("+86 13800138000"); an e-mail account is the address as typed. Every Is... rule is false for
// the empty text. The patterns match as described in input_pattern.h (ICU underneath: std::regex
// has no Unicode classes and counts bytes, not characters); a phone number, an e-mail address or
// a code must be the whole text, so one with a trailing line feed is refused.
//
// Thread: any.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace Korvane::Services::Accounts::Utils {

class RegexUtil {
 public:
  // Eleven ASCII digits, the first a 1.
  static constexpr std::string_view PhoneNumberRegexCN = "^1[0-9]{10}$";
  static constexpr std::string_view PhoneNumberRegexVN = "^(?:[0][1-9][0-9]{8}|\\+84\\s?[0]?[1-9][0-9]{8})$";
  static constexpr std::string_view EmailRegex =
      "^([\\w-\\.]+)@((\\[[0-9]{1,3}\\.[0-9]{1,3}\\.[0-9]{1,3}\\.)|(([\\w-]+\\.)+))([a-zA-Z]{2,4}|[0-9]{1,3})(\\]?)$";
  static constexpr std::string_view SixNumberRegex = "^[0-9]{6}$";
  static constexpr std::string_view NationalNumberRegex = "^\\d{7,11}$";
  static constexpr std::string_view PhoneCodePrefixRegex = "^\\+\\d+\\s";

  static bool IsChinaPhoneNumber(std::string_view phoneNumber);
  static bool IsVietnamPhoneNumber(std::string_view phoneNumber);
  static bool IsNationalPhoneNumber(std::string_view nationalNumber);
  static bool IsEmail(std::string_view email);
  static bool IsSixNumber(std::string_view number);
  // A phone account: "+86 " and a China mainland number, "+84 ..." matching the Vietnam rule
  // as a whole, or another calling code, one space and 7 to 11 digits.
  static bool IsValidNationalPhoneNumber(std::string_view nationalNumber);
  // (calling code without "+", national number) of a phone account; ("", "") for anything else.
  static std::pair<std::string, std::string> GetPhoneNumberAndPhoneCode(std::string_view nationalNumber);
  // The part from the last "@" on lower-cased; a text without "@" past its start unchanged.
  static std::string EmailToLowerCase(std::string_view email);

  // White space, length (8 to 32 UTF-16 units, as the login check counts them) and format, all
  // three checked; the message is the localized text of the last failing check, empty on
  // success. The format is a letter and a digit, or with the distro's complex-password switch a
  // lower- and an upper-case letter and a digit or one of the 31 ASCII punctuation characters
  // other than the backslash. Reads the distro configuration (SdkConfigManager), so fails as
  // that read does when it is missing.
  static bool ValidatePassword(std::string_view userInput, std::string& ErrorMessage);
};

}  // namespace Korvane::Services::Accounts::Utils
