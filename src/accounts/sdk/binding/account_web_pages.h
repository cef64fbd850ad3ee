// Where the account web pages live and whom they may trust: the account website's addresses
// for the production, test and internal backends (the backend's host suffix picks one), and
// the hosts whose pages may read the session, log the player off or write the bound phone or
// e-mail address. Every value is a setting.
//
//   const auto document = client.CurrentDocument();
//   if (AccountWebPages::IsTrustedPage(document.Url)) client.InjectLoginToken(token, document);
//
// A trusted page is https on an allowed host; the loopback host counts only while the
// development setting kAllowLoopbackSetting is "true" (tests serve the pages there). Any thread.
#pragma once

#include <string>
#include <string_view>

namespace Korvane::Services::Accounts {

class AccountWebPages {
 public:
  static constexpr const char* kProductionSetting = "accounts.web.production";
  static constexpr const char* kTestSetting = "accounts.web.test";
  static constexpr const char* kInternalSetting = "accounts.web.internal";
  static constexpr const char* kTestSuffixSetting = "accounts.web.test_suffix";
  static constexpr const char* kInternalSuffixSetting = "accounts.web.internal_suffix";
  // Comma-separated host names.
  static constexpr const char* kAllowedHostsSetting = "accounts.web.allowed_hosts";
  static constexpr const char* kAllowLoopbackSetting = "accounts.web.allow_loopback";

  static void DefineSettings();
  // The account website's address for a backend host.
  static std::string AddressFor(std::string_view backendHost);
  static bool IsTrustedPage(std::string_view url);
  // url without its query and fragment, for the log.
  static std::string ForLog(std::string_view url);
};

}  // namespace Korvane::Services::Accounts
