#include "accounts/sdk/text/email_util.h"

#include <mutex>

#include "platform/base/settings.h"
#include "platform/base/text.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

void DefineSettings() {
  static std::once_flag once;
  std::call_once(once, [] {
    const std::string prefix(EmailUtil::kPageSettingPrefix);
    Platform::Settings::Define(std::string(EmailUtil::kSearchUrlSetting), "https://www.baidu.com");
    const std::pair<const char*, const char*> pages[] = {
        {"qq", "https://mail.qq.com"},           {"163", "https://mail.163.com"},
        {"gmail", "https://mail.google.com"},    {"126", "https://mail.126.com"},
        {"sina", "https://mail.sina.com.cn"},    {"sohu", "https://mail.sohu.com"},
        {"hotmail", "https://outlook.live.com"}, {"Outlook", "https://outlook.live.com"},
    };
    for (const auto& [key, page] : pages) Platform::Settings::Define(prefix + key, page);
  });
}

}  // namespace

const std::vector<std::string>& EmailUtil::ProviderKeys() {
  static const auto* keys = new std::vector<std::string>{"qq", "163", "gmail", "126", "sina", "sohu", "hotmail", "Outlook"};
  return *keys;
}

std::string EmailUtil::GetEmailMainUrl(std::string_view confirmEmail) {
  DefineSettings();
  const size_t at = confirmEmail.rfind('@');
  const size_t start = at == std::string_view::npos ? 0 : at + 1;
  const size_t dot = confirmEmail.rfind('.');
  const std::string_view label = dot != std::string_view::npos && dot > start
                                     ? confirmEmail.substr(start, dot - start)
                                     : confirmEmail.substr(start);
  for (const auto& key : ProviderKeys())
    if (label.find(key) != std::string_view::npos) return Platform::Settings::Get(std::string(kPageSettingPrefix) + key);
  // The label is what the player typed: encoded, it cannot add parameters or a fragment.
  return Platform::Settings::Get(kSearchUrlSetting) + "/s?wd=" + Platform::Text::PercentEncode(label);
}

}  // namespace Korvane::Services::Accounts::Utils
