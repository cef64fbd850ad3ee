/*
 * Turns text into a language value, trying the member names first and a number second, and maps
 * each language to its tag.
 */
#include "service_core/client_language.h"

#include "platform/base/text.h"

namespace Korvane::Services::Core::Libs::Localization {

std::optional<ClientLanguage> ParseClientLanguage(std::string_view text) {
  for (const auto& [value, name] : KorvaneJsonEnum(Platform::Json::Tag<ClientLanguage>{}).Entries())
    if (name == text) return value;
  auto number = Platform::Text::ParseInteger<int32_t>(text);
  if (!number) return std::nullopt;
  // The cast has no range check: "99" yields a value that ClientLanguageToLanguageId() has no
  // entry for, so a lookup there can miss.
  return static_cast<ClientLanguage>(*number);
}

const std::map<ClientLanguage, std::string>& LanguageIdTransformer::ClientLanguageToLanguageId() {
  // Allocated on the first call and never deleted, so the returned reference stays valid even
  // while other statics are destroyed at exit.
  static const auto* table = new std::map<ClientLanguage, std::string>{
      {ClientLanguage::English, "en"},       {ClientLanguage::Chinese, "zh-Hans"},
      {ClientLanguage::ChineseSimplified, "zh-Hans"}, {ClientLanguage::ChineseTraditional, "zh-Hant"},
      {ClientLanguage::Japanese, "ja"},      {ClientLanguage::Russian, "ru"},
      {ClientLanguage::Korean, "ko"},        {ClientLanguage::Spanish, "es"},
      {ClientLanguage::Portuguese, "pt"},    {ClientLanguage::French, "fr"},
      {ClientLanguage::German, "de"},        {ClientLanguage::Indonesian, "id"},
      {ClientLanguage::Polish, "pl"},        {ClientLanguage::FarsiIran, "fa-IR"},
      {ClientLanguage::ArabicEgypt, "ar-EG"}, {ClientLanguage::Vietnamese, "vi"},
      {ClientLanguage::Thai, "th"},
  };
  return *table;
}

}  // namespace Korvane::Services::Core::Libs::Localization
