// The text source that AccountSdk::Bootstrap injects into Localization: terms come from the
// platform's localization kit, and error texts fall back to the built-in Chinese table.
#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "accounts/sdk/text/localization.h"
#include "platform/base/event.h"

namespace Korvane::Services::Accounts {

class ConcreteLocalization : public Localize::ILocalizationAccount {
 public:
  static constexpr std::string_view ERRPREFIX = "Err/";

  ~ConcreteLocalization() override;

  // The kit's current language.
  std::string CurrentLanguage() override;
  void CurrentLanguage(const std::string& language) override;
  // The kit's text of key in language (the current one when none); defaultStr when the kit
  // has none or has the empty text.
  std::string GetNetLocalization(const std::string& key, const std::optional<std::string>& language,
                                 const std::string& defaultStr) override;
  // The term "Err/" + the member name, then defaultStr, then the built-in text, then the name.
  std::string GetErrorCodeLocalization(Sdk::LegacyErrCode err, const std::string& defaultStr) override;
  // Raises Localization's OnLocalizeEvent on every change of the kit's language, until
  // RemoveEvent. A second InjectEvent does not subscribe twice.
  void InjectEvent() override;
  void RemoveEvent() override;

 private:
  std::mutex mu_;
  Platform::Subscription subscription_;
};

}  // namespace Korvane::Services::Accounts
