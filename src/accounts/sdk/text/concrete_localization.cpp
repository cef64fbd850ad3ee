#include "accounts/sdk/text/concrete_localization.h"

#include "accounts/sdk/text/err_code_localize.h"
#include "platform/localization/localization_manager.h"

namespace Korvane::Services::Accounts {

using Platform::Localization::LocalizationManager;

ConcreteLocalization::~ConcreteLocalization() = default;

std::string ConcreteLocalization::CurrentLanguage() { return LocalizationManager::CurrentLanguage(); }

void ConcreteLocalization::CurrentLanguage(const std::string& language) {
  LocalizationManager::SetCurrentLanguage(language);
}

std::string ConcreteLocalization::GetNetLocalization(const std::string& key,
                                                     const std::optional<std::string>& language,
                                                     const std::string& defaultStr) {
  auto text = language ? LocalizationManager::GetTranslation(key, *language) : LocalizationManager::GetTranslation(key);
  return text && !text->empty() ? *text : defaultStr;
}

std::string ConcreteLocalization::GetErrorCodeLocalization(Sdk::LegacyErrCode err, const std::string& defaultStr) {
  const std::string name = Sdk::NameOf(err);
  std::string text = GetNetLocalization(std::string(ERRPREFIX) + name, std::nullopt, defaultStr);
  if (text.empty()) text = Localize::ErrCodeLocalize::GetMessage(err);
  return text.empty() ? name : text;
}

void ConcreteLocalization::InjectEvent() {
  std::lock_guard lock(mu_);
  subscription_ = LocalizationManager::OnLocalizeEvent().Subscribe([] {
    auto& localization = Localize::Localization::Instance();
    if (!localization.OnLocalizeEvent.Empty()) localization.OnLocalizeEvent.Raise();
  });
}

void ConcreteLocalization::RemoveEvent() {
  std::lock_guard lock(mu_);
  subscription_.Reset();
}

}  // namespace Korvane::Services::Accounts
