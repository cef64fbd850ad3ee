#include "service_core/client_language.h"

#include <charconv>

namespace Korvane::Services::Core::Libs::Localization {

std::optional<ClientLanguage> ParseClientLanguage(std::string_view text) {
  for (const auto& [value, name] : KorvaneJsonEnum(Platform::Json::Tag<ClientLanguage>{}).Entries())
    if (name == text) return value;
  std::string_view digits = text;
  if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) digits.remove_prefix(1);
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  int32_t number = 0;
  const char* begin = text.data() + (text.front() == '+' ? 1 : 0);
  auto [end, error] = std::from_chars(begin, text.data() + text.size(), number);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return static_cast<ClientLanguage>(number);
}

const std::map<ClientLanguage, std::string>& LanguageIdTransformer::ClientLanguageToLanguageId() {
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
