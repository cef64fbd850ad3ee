#include "agent_hub/config/declaration_attributes.h"

#include "agent_hub/config/config_text.h"
#include "platform/base/text.h"

namespace Halvern::Config {
namespace {

std::string DeclareCode(std::string_view class_name, const std::vector<std::string>& items) {
  return "[" + std::string(class_name) + "(" + Platform::Text::Join(items, ", ") + ")]";
}

std::string KeysCode(std::string_view class_name, const std::vector<std::string>& keys) {
  std::vector<std::string> items;
  items.reserve(keys.size());
  for (const auto& key : keys) items.push_back("\"" + key + "\"");
  return DeclareCode(class_name, items);
}

template <typename E>
std::string MembersCode(std::string_view class_name, std::string_view enum_name, const std::vector<E>& values) {
  std::vector<std::string> items;
  items.reserve(values.size());
  for (E value : values) items.push_back(std::string(enum_name) + "." + EnumText(value));
  return DeclareCode(class_name, items);
}

}  // namespace

std::string RequireAndroidAttribute::GetDeclareCode() const {
  return MembersCode("RequireAndroidAttribute", "AndroidAgentType", agents);
}
std::string RequireUnitySdkAttribute::GetDeclareCode() const {
  return MembersCode("RequireUnitySdkAttribute", "UnitySdkType", agents);
}
std::string RequireSdkParamAttribute::GetDeclareCode() const { return KeysCode("RequireSdkParamAttribute", keys); }
std::string RequireAppParamAttribute::GetDeclareCode() const { return KeysCode("RequireAppParamAttribute", keys); }
std::string RequireAppParamResXMLAttribute::GetDeclareCode() const {
  return KeysCode("RequireAppParamResXMLAttribute", keys);
}
std::string ManifestValueAttribute::GetDeclareCode() const { return KeysCode("ManifestValueAttribute", keys); }
std::string ManifestPlaceholdersAttribute::GetDeclareCode() const {
  return KeysCode("ManifestPlaceholdersAttribute", keys);
}
std::string ToggleDefaultAppParamAttribute::GetDeclareCode() const {
  return KeysCode("ToggleDefaultAppParamAttribute", keys);
}

const std::vector<std::string>& ChannelTagsGUIAttribute::Tags() {
  static const std::vector<std::string> tags = [] {
    std::vector<std::string> names;
    for (const auto& [value, name] : KorvaneJsonEnum(Platform::Json::Tag<BaseChannelTag>{}).Entries())
      names.emplace_back(name);
    return names;
  }();
  return tags;
}

int32_t ChannelTagsGUIAttribute::GetTagIndex(std::string_view tagString) {
  const auto& tags = Tags();
  for (size_t i = 0; i < tags.size(); ++i)
    if (Platform::Text::EqualsIgnoreCaseAscii(tags[i], tagString)) return static_cast<int32_t>(i);
  return -1;
}

}  // namespace Halvern::Config
