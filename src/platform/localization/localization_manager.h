// The localization kit: term tables per language, the current language, term lookup, and the
// change event that localized texts follow.
//
//   LocalizationManager::LoadTerms("Chinese", R"({"cloudsave/password_err": "账号或密码错误"})");
//   LocalizationManager::LoadTerms("English", R"({"cloudsave/password_err": "Wrong account or password"})");
//   LocalizationManager::SetCurrentLanguage("English");
//   LocalizationManager::GetTranslation("cloudsave/password_err");          // "Wrong account or password"
//   LocalizationManager::GetTranslation("cloudsave/password_err", "Chinese");
//   Subscription s = LocalizationManager::Follow("cloudsave/password_err",
//                                                [&](const std::string& t) { label.text = t; });
//
// Languages go by name ("English", "Chinese", "Chinese (Simplified)"). Where a name is looked up
// it first matches exactly, then, unless the caller asks otherwise, by the name without its
// region (the part in brackets): "Chinese (Simplified)" finds "Chinese" and "English" finds
// "English (United States)". The first language added becomes the current one.
//
// Lookups never fail: a missing language or term is nullopt. A term may be present with the
// empty text; callers that fall back to a default treat it as missing.
//
// Thread: any. OnLocalizeEvent and the Follow callbacks run on the thread that changed the
// language, after the change, outside the kit's lock.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/event.h"

namespace Platform::Localization {

class LocalizationManager {
 public:
  // Adds a language with no terms; nothing when it is there already (by exact name).
  static void AddLanguage(const std::string& name);
  // Adds or replaces terms of a language, adding the language when it is new.
  static void SetTerms(const std::string& language, const std::map<std::string, std::string>& terms);
  // SetTerms from a JSON object of term to text. JsonReaderException for text that is not JSON,
  // JsonSerializationException for JSON that is not such an object; then nothing changes.
  static void LoadTerms(const std::string& language, std::string_view json);

  // The languages, in the order they were added.
  static std::vector<std::string> Languages();
  static bool HasLanguage(std::string_view name, bool allow_region_drop = true);

  // The current language's name; empty while the kit has no language.
  static std::string CurrentLanguage();
  // Makes the language of that name (see above) current and raises OnLocalizeEvent when that
  // changed the current language. False, and no change, when the kit has no such language.
  static bool SetCurrentLanguage(std::string_view name);

  // The text of term in language (the current one when none is given).
  static std::optional<std::string> GetTranslation(std::string_view term,
                                                   std::optional<std::string_view> language = std::nullopt);

  // Raised after the current language changed.
  static Event<>& OnLocalizeEvent();

  // Calls apply with the term's text in the current language (empty when missing) now and after
  // every change of language, until the subscription goes.
  [[nodiscard]] static Subscription Follow(std::string term, std::function<void(const std::string&)> apply);
};

}  // namespace Platform::Localization
