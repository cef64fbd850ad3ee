// The real-name module's built-in values, as settings (Platform::Settings) that the embedding
// app and tests replace: the identity-check gateways, the content host of the holiday file and
// the scrambled key of the encrypted caches. None of them is ever logged.
//
// The caches' cipher (single DES under a six-character key, the kit's fixed IV) keeps files on
// the device unreadable to a casual look, no more: anyone with the app has the key. It stays
// because the stored files are in that format; the files are also private to the app (0600).
#pragma once

#include <string>
#include <string_view>

namespace Korvane::RealName::Config {

class RealNameSettings {
 public:
  // TLS base URLs without a trailing "/". The policies switch between them by the suffix of
  // the address in use: ".com" production, ".room" internal, ".tech" test.
  static constexpr std::string_view kChinaMainlandGatewayKey = "korvane.real_name.gateway.china_mainland";
  static constexpr std::string_view kVietnamGatewayKey = "korvane.real_name.gateway.vietnam";
  static constexpr std::string_view kInternalGatewayKey = "korvane.real_name.gateway.internal";
  static constexpr std::string_view kTestGatewayKey = "korvane.real_name.gateway.test";
  // The content host's base URL, whose path is "/game".
  static constexpr std::string_view kContentHostKey = "korvane.real_name.content_host";
  // Six characters, unscrambled with the kit's mask (Halvern::CryptSettings) at each use.
  static constexpr std::string_view kScrambledCacheKeyKey = "korvane.real_name.scrambled_cache_key";

  // Registers the settings with their built-in values (every reader does it; call it before
  // overriding one).
  static void Define();

  static std::string ChinaMainlandGateway();
  static std::string VietnamGateway();
  static std::string InternalGateway();
  static std::string TestGateway();
  static std::string ContentHost();
  static std::string ScrambledCacheKey();
};

}  // namespace Korvane::RealName::Config
