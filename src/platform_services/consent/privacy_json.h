// Inside the consent flow: how it reads the agreements document's loosely typed values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/json/rules.h"

namespace Korvane::Privacy {

inline constexpr const char* kSwitchOnLog =
    "隐私V2功能 在当前渠道配置已开启！如需关闭请前往中台配置面板取消勾选 ShowPrivacyPolicy 开关！";
inline constexpr const char* kSwitchOffLog = "隐私V2 在当前渠道配置已关闭！如需开启请前往中台配置面板勾选 ShowPrivacyPolicy 开关！";

// "True" or "False" in any letter case, white space around allowed; nullopt for anything else.
std::optional<bool> ParseBooleanText(std::string_view text);
// A value's text: a string as it is, a boolean as "True"/"False", null as "", others as JSON.
std::string ValueText(const Platform::Json::Document& value);
// Whether object's member reads as the boolean true (a missing member does not).
bool ReadsTrue(const Platform::Json::Document& object, const char* member);
// text as a JSON object; nullopt when it is not JSON or not an object.
std::optional<Platform::Json::Document> ParseObject(std::string_view text);

}  // namespace Korvane::Privacy
