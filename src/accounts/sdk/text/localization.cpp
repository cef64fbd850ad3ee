/*
 * Passes each lookup on to the injected source and answers the caller's default while there is
 * none. Source copies the shared pointer under the mutex and the call then runs on that copy
 * without the lock, so an Inject in between cannot destroy the source in use. Inject also hands
 * the following of language changes from the old source to the new one. The conversions to server
 * languages and cultures rest on the numbering of ClientLanguage.
 */
#include "accounts/sdk/text/localization.h"

#include <array>
#include <utility>

#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/json/json.h"

namespace Korvane::Services::Accounts::Localize {

Localization::Localization() {
  Platform::ProcessState::Register(
      "accounts.localization",
      [this] {
        // Detached first, so that the source is told to stop following language changes before the
        // subscribers are dropped.
        Inject(nullptr);
        OnLocalizeEvent.Clear();
      },
      Platform::ProcessState::kFeatures);
}

std::shared_ptr<ILocalizationAccount> Localization::Source() {
  std::lock_guard lock(mu_);
  return _localization;
}

void Localization::Inject(std::shared_ptr<ILocalizationAccount> t) {
  std::shared_ptr<ILocalizationAccount> previous;
  {
    // The lock ends before the two calls below because mu_ is not recursive: a source that asked
    // Localization for something from RemoveEvent or InjectEvent would block itself.
    std::lock_guard lock(mu_);
    previous = std::exchange(_localization, t);
  }
  // Old before new, so that two sources do not follow the same change; injecting the same source
  // again leaves it following.
  if (previous) previous->RemoveEvent();
  if (t) t->InjectEvent();
}

std::string Localization::GetErrorCodeLocalization(Sdk::LegacyErrCode err, const std::string& defaultStr) {
  auto source = Source();
  return source ? source->GetErrorCodeLocalization(err, defaultStr) : defaultStr;
}

std::string Localization::CurrentLanguage() {
  auto source = Source();
  return source ? source->CurrentLanguage() : std::string();
}

void Localization::CurrentLanguage(const std::string& language) {
  if (auto source = Source()) source->CurrentLanguage(language);
}

std::string Localization::GetNetLocalization(const std::string& key, const std::string& defaultStr) {
  return GetNetLocalization(key, std::nullopt, defaultStr);
}

std::string Localization::GetNetLocalization(const std::string& key, const std::optional<std::string>& language,
                                             const std::string& defaultStr) {
  auto source = Source();
  return source ? source->GetNetLocalization(key, language, defaultStr) : defaultStr;
}

void Localization::InjectEvent() {
  if (auto source = Source()) source->InjectEvent();
}

void Localization::RemoveEvent() {
  if (auto source = Source()) source->RemoveEvent();
}

ServerLanguage Localization::ClientLanguage2ServerLanguage(std::string_view clientLanguageString) {
  auto parsed = Platform::Json::ParseEnum<ClientLanguage>(clientLanguageString);
  return parsed ? ClientLanguage2ServerLanguage(*parsed) : ServerLanguage::En;
}

ServerLanguage Localization::ClientLanguage2ServerLanguage(ClientLanguage clientLanguage) {
  // The cast holds only while both enums number their languages alike, as with 7 for Portuguese
  // and Pt_Br.
  return static_cast<ServerLanguage>(static_cast<int32_t>(clientLanguage));
}

// The array is indexed by the language's number, so its order must follow ClientLanguage: 7,
// Portuguese, picks the eighth entry, "pt-PT".
std::string Localization::GetCultureFromCurrentLanguage() {
  // Portuguese is Portugal's, although the services call theirs Brazilian.
  static constexpr std::array<const char*, 16> kCultures = {
      "en-US", "zh-CN", "zh-TW", "ja-JP", "ru-RU", "ko-KR", "es-ES", "pt-PT",
      "fr-FR", "de-DE", "id-ID", "pl-PL", "fa-IR", "ar-EG", "vi-VN", "th-TH",
  };
  const auto language = Platform::Json::ParseEnum<ClientLanguage>(CurrentLanguage());
  const int32_t index = language ? static_cast<int32_t>(*language) : 0;
  // ParseEnum also takes digits, so "16" arrives here as a number without a culture.
  if (index < 0 || index >= static_cast<int32_t>(kCultures.size()))
    throw Platform::ArgumentException("Unsupported client language.");
  return kCultures[static_cast<size_t>(index)];
}

}  // namespace Korvane::Services::Accounts::Localize
