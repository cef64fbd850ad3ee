#include "accounts/sdk/binding/account_web_pages.h"

#include "platform/base/settings.h"
#include "platform/base/text.h"
#include "platform/http/uri.h"

namespace Korvane::Services::Accounts {

void AccountWebPages::DefineSettings() {
  Platform::Settings::Define(kProductionSetting, "https://account.korvane.com");
  Platform::Settings::Define(kTestSetting, "https://account.korvane.tech");
  Platform::Settings::Define(kInternalSetting, "https://account.korvane.room");
  Platform::Settings::Define(kTestSuffixSetting, ".tech");
  Platform::Settings::Define(kInternalSuffixSetting, ".room");
  Platform::Settings::Define(kAllowedHostsSetting, "account.korvane.com,account.korvane.tech,account.korvane.room");
  Platform::Settings::Define(kAllowLoopbackSetting, "false");
}

std::string AccountWebPages::AddressFor(std::string_view backendHost) {
  DefineSettings();
  if (backendHost.ends_with(Platform::Settings::Get(kTestSuffixSetting))) return Platform::Settings::Get(kTestSetting);
  if (backendHost.ends_with(Platform::Settings::Get(kInternalSuffixSetting)))
    return Platform::Settings::Get(kInternalSetting);
  return Platform::Settings::Get(kProductionSetting);
}

bool AccountWebPages::IsTrustedPage(std::string_view url) {
  DefineSettings();
  auto uri = Platform::Http::ParseAbsoluteUri(url);
  if (!uri || uri->scheme != "https") return false;
  const std::string host = Platform::Text::ToLowerAscii(uri->host);
  for (const std::string& allowed : Platform::Text::Split(Platform::Settings::Get(kAllowedHostsSetting), ","))
    if (Platform::Text::ToLowerAscii(Platform::Text::Trim(allowed)) == host) return true;
  const bool loopback = host == "127.0.0.1" || host == "localhost" || host == "::1";
  return loopback && Platform::Settings::Get(kAllowLoopbackSetting) == "true";
}

std::string AccountWebPages::ForLog(std::string_view url) { return std::string(url.substr(0, url.find_first_of("?#"))); }

}  // namespace Korvane::Services::Accounts
