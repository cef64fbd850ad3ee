/*
 * Combines each byte with a password unit and a position value by exclusive-or, which undoes
 * itself, so both directions run the same function.
 */
#include "agent_hub/util/xor_crypt.h"

#include "agent_hub/util/text_units.h"
#include "platform/base/errors.h"

namespace Halvern {
namespace {

std::string Transform(std::string_view text, std::string_view password) {
  // Tested before the password, so empty text passes even with an empty one.
  if (text.empty()) return {};
  std::u16string units = detail::Utf16Units(password);
  if (units.empty()) throw Platform::ArgumentException("The password must not be empty.", "password");
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    auto key = static_cast<unsigned char>(units[i % units.size()] & 0xFF);
    // Repeats every 15 bytes and peaks at 14 x 4 = 56, so it never touches the top bit; byte 7
    // gets 7 x 2 = 14.
    auto position = static_cast<unsigned char>((i % 15) * (i % 5));
    out[i] = static_cast<char>(static_cast<unsigned char>(out[i]) ^ key ^ position);
  }
  return out;
}

}  // namespace

std::string XorCrypt::Encrypt(std::string_view cleatText, std::string_view password) {
  return Transform(cleatText, password);
}

std::string XorCrypt::Decrypt(std::string_view cypherText, std::string_view password) {
  return Transform(cypherText, password);
}

}  // namespace Halvern
