// The declarations the configuration types carry for the build tooling: what an agent class,
// a wrapper or a sign-in or pay kind needs (Java agents, wrappers, SDK and app parameters,
// manifest entries), and how the editing tools present a field. Plain values; the tables that
// place them are in declarations.h. Of all of them the running app reads only DefaultTagAttribute.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "agent_hub/config/config_enums.h"

namespace Halvern::Config {

// Java agents the member needs (None: explicitly none).
struct RequireAndroidAttribute {
  std::vector<AndroidAgentType> agents{};
  // "[RequireAndroidAttribute(AndroidAgentType.X, AndroidAgentType.Y)]"
  std::string GetDeclareCode() const;
};

// Engine-side agent classes a sign-in or pay kind needs, by kind.
struct RequireAccountAttribute {
  std::vector<UnityAccountAgent> agents{};
};
struct RequirePayAttribute {
  std::vector<UnityPayAgent> agents{};
};
struct RequireAdAttribute {
  std::vector<UnityAdAgent> agents{};
};
struct RequireSpecialAttribute {
  std::vector<UnitySpecialAgent> agents{};
};

// Engine-side SDK wrappers an agent class needs.
struct RequireUnitySdkAttribute {
  std::vector<UnitySdkType> agents{};
  // "[RequireUnitySdkAttribute(UnitySdkType.X)]"
  std::string GetDeclareCode() const;
};

// Keys an agent needs in its sdkParams.
struct RequireSdkParamAttribute {
  std::vector<std::string> keys{};
  // "[RequireSdkParamAttribute(\"a\", \"b\")]"
  std::string GetDeclareCode() const;
};
// Keys a wrapper (or the one-key sign-in) needs in appParams.
struct RequireAppParamAttribute {
  std::vector<std::string> keys{};
  std::string GetDeclareCode() const;
};
// appParams keys that go into an Android resource XML.
struct RequireAppParamResXMLAttribute {
  std::vector<std::string> keys{};
  std::string GetDeclareCode() const;
};
// Android manifest values needed.
struct ManifestValueAttribute {
  std::vector<std::string> keys{};
  std::string GetDeclareCode() const;
};
// Android manifest placeholders needed.
struct ManifestPlaceholdersAttribute {
  std::vector<std::string> keys{};
  std::string GetDeclareCode() const;
};
// App parameters filled in when a switch is turned on: key, value, key, value, ...
struct ToggleDefaultAppParamAttribute {
  std::vector<std::string> keys{};
  std::string GetDeclareCode() const;
};

// Default behaviour tags of a ChannelType member.
struct DefaultTagAttribute {
  std::vector<BaseChannelTag> channelTags{};
};

// Marks an enumeration whose members are behaviour tags.
struct ChannelTagAttribute {};

// A tags field edited as a choice of behaviour-tag names.
struct ChannelTagsGUIAttribute {
  // Every behaviour-tag name, enumeration by enumeration (BaseChannelTag is the one there is).
  static const std::vector<std::string>& Tags();
  // The position of the first tag equal to tagString ignoring letter case; -1 when none.
  static int32_t GetTagIndex(std::string_view tagString);
};

// Presentation of a field in the editing tools.
struct ConfigLabelTextAttribute {
  std::string text{};
};
struct ConfigPropertyOrderAttribute {
  int32_t order = 0;
};
// A field that references an engine resource of type resType.
struct ResourceFieldAttribute {
  std::string resType{};
};
struct EditableConfigAttribute {};
struct LimitChangeTextAttribute {};
struct ChannelNameGUIAttribute {};
struct UnitySdkInfosGUIAttribute {};
struct SdkParamAttribute {};
struct AppParamAttribute {};
struct ActivateAttribute {};

}  // namespace Halvern::Config
