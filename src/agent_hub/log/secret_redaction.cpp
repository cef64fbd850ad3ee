#include "agent_hub/log/secret_redaction.h"

#include "platform/base/text.h"

namespace Halvern {
namespace {

constexpr std::string_view kScheme = "bearer";

// The token characters of an HTTP bearer credential (b64token), with its closing "=" pads.
bool IsTokenChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_' || c == '~' || c == '+' || c == '/' || c == '=';
}

}  // namespace

std::string RedactSecrets(std::string_view text) {
  std::string out;
  size_t copied = 0;
  for (size_t at = 0; at + kScheme.size() < text.size(); ++at) {
    if ((text[at] | 0x20) != 'b' ||
        !Platform::Text::EqualsIgnoreCaseAscii(text.substr(at, kScheme.size()), kScheme))
      continue;
    size_t token = at + kScheme.size();
    size_t blanks = token;
    while (blanks < text.size() && (text[blanks] == ' ' || text[blanks] == '\t')) ++blanks;
    if (blanks == token) continue;
    size_t end = blanks;
    while (end < text.size() && IsTokenChar(text[end])) ++end;
    if (end == blanks) continue;
    out.append(text.substr(copied, blanks - copied));
    out.append("***");
    copied = end;
    at = end - 1;
  }
  if (copied == 0) return std::string(text);
  out.append(text.substr(copied));
  return out;
}

}  // namespace Halvern
