// Phone numbers and e-mail addresses as a log line may carry them: enough is left to tell two
// accounts apart while reading a log, not enough to reach the player.
//
//   Log::Info("Regeiste  " + LogMask::Account(account));   // "+86 138****8000", "a***@mail.test"
//   LogMask::In(answer.second, email);                     // the address masked inside a text
//
// Thread: any.
#pragma once

#include <string>
#include <string_view>

namespace Korvane::Services::Accounts::Utils {

class LogMask {
 public:
  // The first character of the local part, "***", then "@" and the domain ("a***@mail.test");
  // a text without "@" past its start is masked whole ("***").
  static std::string Email(std::string_view email);
  // A "+<code> " prefix stays; of the national number the first 3 and last 4 characters when
  // that hides at least 4 ("+86 138****8000"), else only its last 2 ("****67").
  static std::string Phone(std::string_view phone);
  // Email for a text with "@", Phone for anything else.
  static std::string Account(std::string_view account);
  // text with every occurrence of account replaced by Account(account).
  static std::string In(std::string_view text, std::string_view account);
};

}  // namespace Korvane::Services::Accounts::Utils
