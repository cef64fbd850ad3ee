/*
 * Compares the outer brackets before paying for a full parse.
 */
#include "agent_hub/util/json_extensions.h"

#include "platform/base/text.h"
#include "platform/json/json.h"

namespace Halvern {

bool JsonExtensions::IsValidJson(std::optional<std::string_view> jsonString) {
  if (!jsonString) return false;
  std::string_view text = Platform::Text::Trim(*jsonString);
  if (text.empty()) return false;
  // A lone "{" fails because its last character is not '}', while "{} {}" passes here and is left
  // to the parser.
  bool object = text.front() == '{' && text.back() == '}';
  bool array = text.front() == '[' && text.back() == ']';
  if (!object && !array) return false;
  try {
    Platform::Json::ParseDocument(text);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace Halvern
