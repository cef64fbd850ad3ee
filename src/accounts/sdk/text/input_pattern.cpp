/*
 * Compiles one input rule with ICU and tests UTF-8 texts against it. The constructor first
 * rewrites the shorthand classes through SpellOutClasses, so that ICU's own reading of them does
 * not apply, and then compiles the result. Both match methods go through Run, which builds a new
 * matcher for each call and shares only the compiled pattern.
 */
#include "accounts/sdk/text/input_pattern.h"

#include <unicode/regex.h>
#include <unicode/unistr.h>

#include "platform/base/errors.h"

namespace Korvane::Services::Accounts::Utils::detail {
namespace {

icu::UnicodeString FromUtf8(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
}

// The members of each class, for use inside brackets.
constexpr std::string_view kDigit = "\\p{Nd}";
constexpr std::string_view kWord = "\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}";
constexpr std::string_view kSpace = "\\t\\n\\x{0B}\\f\\r\\x{85}\\p{Z}";

}  // namespace

std::string InputPattern::SpellOutClasses(std::string_view pattern) {
  std::string out;
  bool in_class = false;
  for (size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    // An escape is taken as a pair, so "\[" and "\]" never open or close a class, and "\D" passes
    // through unchanged.
    if (c == '\\' && i + 1 < pattern.size()) {
      const char e = pattern[++i];
      std::string_view members;
      if (e == 'd') members = kDigit;
      else if (e == 'w') members = kWord;
      else if (e == 's') members = kSpace;
      if (members.empty()) {
        out += c;
        out += e;
      } else if (in_class) {
        out += members;
        // "[\w-.]": a hyphen after a class cannot start a range, so it stands for itself.
        if (i + 2 < pattern.size() && pattern[i + 1] == '-' && pattern[i + 2] != ']') {
          // "[\w-.]" becomes the word members, then "\-", then "."; a hyphen right before "]" is
          // literal already and is left alone.
          out += "\\-";
          ++i;
        }
      } else {
        out += '[';
        out += members;
        out += ']';
      }
      continue;
    }
    if (c == '[' && !in_class) in_class = true;
    else if (c == ']' && in_class) in_class = false;
    out += c;
  }
  return out;
}

InputPattern::InputPattern(std::string_view pattern) {
  UErrorCode status = U_ZERO_ERROR;
  UParseError where;
  pattern_.reset(icu::RegexPattern::compile(FromUtf8(SpellOutClasses(pattern)), UREGEX_UNIX_LINES, where, status));
  if (U_FAILURE(status) || !pattern_)
    throw Platform::ArgumentException("Invalid pattern '" + std::string(pattern) + "': " + u_errorName(status) +
                                      " at offset " + std::to_string(where.offset) + ".");
}

// Defined here, where RegexPattern is a complete type, because unique_ptr has to delete it and the
// header only declares it.
InputPattern::~InputPattern() = default;

bool InputPattern::IsMatch(std::string_view text) const { return Run(text, false); }

bool InputPattern::IsWholeMatch(std::string_view text) const { return Run(text, true); }

bool InputPattern::Run(std::string_view text, bool whole) const {
  const icu::UnicodeString input = FromUtf8(text);
  UErrorCode status = U_ZERO_ERROR;
  // The matcher refers to input instead of copying it, so input has to outlive it.
  std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(input, status));
  if (U_FAILURE(status) || !matcher) return false;
  const bool found = whole ? matcher->matches(status) : matcher->find(status);
  // An ICU error counts as no match, and the caller cannot tell it from a text that breaks the
  // rule.
  return U_SUCCESS(status) && found;
}

}  // namespace Korvane::Services::Accounts::Utils::detail
