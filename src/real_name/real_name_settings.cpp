/*
 * Registers the built-in gateways, content host and cache key as settings and reads them back. The
 * public readers share one file-local helper that registers before it looks a value up, so no
 * caller needs a setup step before reading.
 */
#include "real_name/real_name_settings.h"

#include <mutex>

#include "platform/base/settings.h"

namespace Korvane::RealName::Config {

void RealNameSettings::Define() {
  // One flag serves the whole process, and call_once holds concurrent first readers back until the
  // lambda has finished, so none of them looks up a key that is not registered yet.
  static std::once_flag once;
  std::call_once(once, [] {
    Platform::Settings::Define(std::string(kChinaMainlandGatewayKey), "https://realname.korvane.com");
    Platform::Settings::Define(std::string(kVietnamGatewayKey), "https://realname-vn.korvane.com");
    Platform::Settings::Define(std::string(kInternalGatewayKey), "https://idcheck.korvane.room");
    Platform::Settings::Define(std::string(kTestGatewayKey), "https://realname.korvane.tech");
    Platform::Settings::Define(std::string(kContentHostKey), "https://static.korvane.com/game");
    Platform::Settings::Define(std::string(kScrambledCacheKeyKey), "25FA2d");
  });
}

namespace {
std::string Get(std::string_view key) {
  RealNameSettings::Define();
  return Platform::Settings::Get(key);
}
}  // namespace

std::string RealNameSettings::ChinaMainlandGateway() { return Get(kChinaMainlandGatewayKey); }
std::string RealNameSettings::VietnamGateway() { return Get(kVietnamGatewayKey); }
std::string RealNameSettings::InternalGateway() { return Get(kInternalGatewayKey); }
std::string RealNameSettings::TestGateway() { return Get(kTestGatewayKey); }
std::string RealNameSettings::ContentHost() { return Get(kContentHostKey); }
std::string RealNameSettings::ScrambledCacheKey() { return Get(kScrambledCacheKeyKey); }

}  // namespace Korvane::RealName::Config
