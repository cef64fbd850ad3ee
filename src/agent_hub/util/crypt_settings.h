// The kit's built-in cipher texts, as settings (Platform::Settings) so that the embedding app
// and tests can replace them. Their built-in values are the ones the shipped crypt files were
// written with. Nothing here is ever logged.
//
// The crypt file format they serve (DES with a fixed IV and a key of at most 8 characters) is
// obfuscation of files inside the app, not protection: anyone with the app has the key. It stays
// as it is because the shipped files are in it.
#pragma once

#include <string>
#include <string_view>

namespace Halvern {

class CryptSettings {
 public:
  // The settings keys.
  static constexpr std::string_view kMaskKey = "halvern.crypt.xor_mask";                 // 8 characters
  static constexpr std::string_view kScrambledIvKey = "halvern.crypt.scrambled_iv";       // 6 characters
  static constexpr std::string_view kScrambledDistroKeyKey = "halvern.crypt.scrambled_distro_key";  // 6 characters
  static constexpr std::string_view kProjectKeyKey = "halvern.crypt.project_key";         // 14 characters
  static constexpr std::string_view kScrambledPendingOrderKeyKey = "halvern.crypt.scrambled_pending_order_key";  // 6

  // Registers the settings with their built-in values (done by every reader below; call it
  // before overriding one).
  static void Define();

  // The scrambler mask, the same for the IV and every run-time key.
  static std::string Mask();
  // The stored scrambled texts; unscramble with CryptUtil::DecryptXor(text, Mask()).
  static std::string ScrambledIv();
  static std::string ScrambledDistroKey();
  // The key of the distro configuration, the stored SDK states and the caches that share it.
  static std::string DistroKey();
  // The plain key of the project configuration.
  static std::string ProjectKey();
  // The key of the Google Play agent's pending-order cache, unscrambled at each use.
  static std::string PendingOrderKey();
};

}  // namespace Halvern
