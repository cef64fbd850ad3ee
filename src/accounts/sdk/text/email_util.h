// The web page to open after a dialog told the player that a mail went out: the web-mail start
// page of the address's provider, or a web search for the address's domain.
//
// The pages are settings (Platform::Settings), so a build can point them elsewhere:
// kSearchUrlSetting for the search engine's root, and kPageSettingPrefix + provider key for each
// provider's page.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Korvane::Services::Accounts::Utils {

class EmailUtil {
 public:
  static constexpr std::string_view kSearchUrlSetting = "accounts.email.search_url";
  static constexpr std::string_view kPageSettingPrefix = "accounts.email.page.";

  // The provider keys in the order they are tried: "qq", "163", "gmail", "126", "sina", "sohu",
  // "hotmail", "Outlook".
  static const std::vector<std::string>& ProviderKeys();

  // label = the text between the last "@" and the last "." after it (the whole rest when there
  // is no such "."). The page of the first provider key that occurs in the label (letter case
  // counts); else the search root + "/s?wd=" + the label percent-encoded.
  static std::string GetEmailMainUrl(std::string_view confirmEmail);
};

}  // namespace Korvane::Services::Accounts::Utils
