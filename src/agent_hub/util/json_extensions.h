#pragma once

#include <optional>
#include <string_view>

namespace Halvern {

class JsonExtensions {
 public:
  // True when the trimmed text is "{...}" or "[...]" and parses as one JSON value.
  static bool IsValidJson(std::optional<std::string_view> jsonString);
};

}  // namespace Halvern
