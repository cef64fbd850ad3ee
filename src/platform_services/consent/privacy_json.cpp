/*
 * Reduces loosely typed JSON values to text and reads booleans from that text, so that true,
 * "true" and " TRUE " all count as true in ReadsTrue.
 */
#include "platform_services/consent/privacy_json.h"

#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/json/json.h"

namespace Korvane::Privacy {

std::optional<bool> ParseBooleanText(std::string_view text) {
  std::string_view trimmed = Platform::Text::Trim(text);
  if (Platform::Text::EqualsIgnoreCaseAscii(trimmed, "true")) return true;
  if (Platform::Text::EqualsIgnoreCaseAscii(trimmed, "false")) return false;
  return std::nullopt;
}

std::string ValueText(const Platform::Json::Document& value) {
  if (value.is_string()) return value.get<std::string>();
  // The capitals do no harm to ParseBooleanText, which ignores letter case.
  if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
  if (value.is_null()) return "";
  return Platform::Json::Dump(value);
}

bool ReadsTrue(const Platform::Json::Document& object, const char* member) {
  if (!object.is_object()) return false;
  auto it = object.find(member);
  return it != object.end() && ParseBooleanText(ValueText(*it)).value_or(false);
}

// Malformed text is caught, and valid JSON of another kind, such as [1], falls through to the same
// nullopt; exceptions of other types still reach the caller.
std::optional<Platform::Json::Document> ParseObject(std::string_view text) {
  try {
    auto document = Platform::Json::ParseDocument(text);
    if (document.is_object()) return document;
  } catch (const Platform::JsonException&) {
  }
  return std::nullopt;
}

}  // namespace Korvane::Privacy
