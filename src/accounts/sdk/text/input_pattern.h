// A regular expression of the input rules, compiled once with ICU and matched with the rules'
// semantics: case-sensitive; \d, \w and \s are the Unicode decimal digits, word characters
// (letters, non-spacing marks, decimal digits, connector punctuation) and white space
// (\t \n \v \f \r U+0085 and the separators); "." is any character but a line feed, "$" the
// end or a final line feed; a match may start anywhere. A hyphen right after \w or \d inside a
// character class is a literal hyphen. Internal to the account SDK.
#pragma once

#include <unicode/uversion.h>

#include <memory>
#include <string>
#include <string_view>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace Korvane::Services::Accounts::Utils::detail {

class InputPattern {
 public:
  // ArgumentException when the pattern does not compile.
  explicit InputPattern(std::string_view pattern);
  ~InputPattern();
  InputPattern(const InputPattern&) = delete;
  InputPattern& operator=(const InputPattern&) = delete;

  // Whether the pattern matches somewhere in text (UTF-8; ill-formed bytes read as U+FFFD).
  bool IsMatch(std::string_view text) const;
  // Whether one match spans the whole text: a "$" that stops before a final line feed does not.
  bool IsWholeMatch(std::string_view text) const;

  // The pattern with \d, \w and \s spelled out as ICU classes of the meaning above.
  static std::string SpellOutClasses(std::string_view pattern);

 private:
  bool Run(std::string_view text, bool whole) const;

  std::unique_ptr<icu::RegexPattern> pattern_;
};

}  // namespace Korvane::Services::Accounts::Utils::detail
