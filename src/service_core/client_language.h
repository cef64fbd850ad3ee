// The game languages the service layer knows, and the language tag each one goes by in
// Accept-Language.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/json/enum_names.h"

namespace Korvane::Services::Core::Libs::Localization {

enum class ClientLanguage : int32_t {
  English = 0,
  Chinese = 1,
  ChineseSimplified = 2,
  ChineseTraditional = 3,
  Japanese = 4,
  Russian = 5,
  Korean = 6,
  Spanish = 7,
  Portuguese = 8,
  French = 9,
  German = 10,
  Indonesian = 11,
  Polish = 12,
  FarsiIran = 13,
  ArabicEgypt = 14,
  Vietnamese = 15,
  Thai = 16,
};
JSON_ENUM(ClientLanguage, English, Chinese, ChineseSimplified, ChineseTraditional, Japanese, Russian, Korean,
          Spanish, Portuguese, French, German, Indonesian, Polish, FarsiIran, ArabicEgypt, Vietnamese, Thai);

// A member's exact name ("Japanese"; letter case counts) or a decimal number ("4", also one
// that names no member). nullopt otherwise.
std::optional<ClientLanguage> ParseClientLanguage(std::string_view text);

class LanguageIdTransformer {
 public:
  // Every member's tag: "en", "zh-Hans" (Chinese and ChineseSimplified), "zh-Hant", "ja", ...,
  // "fa-IR", "ar-EG", "vi", "th". Filled once.
  static const std::map<ClientLanguage, std::string>& ClientLanguageToLanguageId();
};

}  // namespace Korvane::Services::Core::Libs::Localization
