/*
 * Masks accounts for log lines by keeping a few characters and putting asterisks in place of the
 * rest. Account chooses between the e-mail and the phone form, and In puts that result wherever
 * the account stands inside a longer text. Kept characters are taken as whole code points, so a
 * multi-byte one is not split.
 */
#include "accounts/sdk/text/log_mask.h"

#include <vector>

#include "platform/base/text.h"

namespace Korvane::Services::Accounts::Utils {

namespace {

constexpr const char* kHidden = "***";

}  // namespace

std::string LogMask::Email(std::string_view email) {
  const size_t at = email.rfind('@');
  if (at == std::string_view::npos || at == 0) return kHidden;
  const auto first = Platform::Text::CodePoints(email.substr(0, at)).front();
  return std::string(first) + kHidden + std::string(email.substr(at));
}

std::string LogMask::Phone(std::string_view phone) {
  std::string out;
  if (phone.starts_with('+')) {
    const size_t space = phone.find(' ');
    if (space != std::string_view::npos) {
      out = phone.substr(0, space + 1);
      phone.remove_prefix(space + 1);
    }
  }
  const std::vector<std::string_view> chars = Platform::Text::CodePoints(phone);
  const size_t n = chars.size();
  const size_t head = n >= 11 ? 3 : 0;
  const size_t tail = n >= 11 ? 4 : (n > 2 ? 2 : 0);
  for (size_t i = 0; i < head; ++i) out += chars[i];
  // Eleven characters keep 3 and 4 around four asterisks, and twelve get five. A shorter number
  // gets a fixed four, which hides its length: "234567" gives "****67", and one or two characters
  // leave only the asterisks.
  out += std::string(n >= 11 ? n - head - tail : 4, '*');
  for (size_t i = n - tail; i < n; ++i) out += chars[i];
  return out;
}

std::string LogMask::Account(std::string_view account) {
  return account.find('@') != std::string_view::npos ? Email(account) : Phone(account);
}

std::string LogMask::In(std::string_view text, std::string_view account) {
  // An empty account would be found at the same place again and again, and the loop below would
  // never end.
  if (account.empty()) return std::string(text);
  const std::string masked = Account(account);
  std::string out;
  size_t from = 0;
  for (size_t at = text.find(account); at != std::string_view::npos; at = text.find(account, from)) {
    out.append(text.substr(from, at - from)).append(masked);
    from = at + account.size();
  }
  return out.append(text.substr(from));
}

}  // namespace Korvane::Services::Accounts::Utils
