// The kit's reversible scrambler, with which the stored texts of the IV and the run-time keys
// are turned into the real ones. Not a cipher.
#pragma once

#include <string>
#include <string_view>

namespace Halvern {

class XorCrypt {
 public:
  // Byte i of the text is combined by exclusive-or with the low 8 bits of password unit
  // i mod length (UTF-16 units, the password repeats) and with (i mod 15) * (i mod 5). The
  // text is taken and given as bytes, so Decrypt(Encrypt(x, p), p) == x for every x; ASCII
  // under an ASCII password stays ASCII. Empty text gives empty text; a non-empty text with an
  // empty password is an ArgumentException.
  static std::string Encrypt(std::string_view cleatText, std::string_view password);
  static std::string Decrypt(std::string_view cypherText, std::string_view password);
};

}  // namespace Halvern
