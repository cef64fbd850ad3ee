#include "agent_hub/config/sdk_config.h"

#include "agent_hub/config/declarations.h"
#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"

namespace Halvern::Config {

std::set<std::string> SdkConfig::FinalTags() const {
  bool editor = Platform::Application::IsEditor();
  if (!editor) {
    if (auto cached = finalTags_.Get()) return *cached;
  }
  std::set<std::string> result(tags.begin(), tags.end());
  if (auto defaults = DefaultTagsOf(channelType)) {
    for (BaseChannelTag tag : defaults->channelTags) result.insert(EnumText(tag));
  }
  if (editor) return result;
  return finalTags_.Store(std::move(result));
}

bool SdkConfig::HasTag(std::string_view tag) const {
  for (const auto& final_tag : FinalTags())
    if (Platform::Text::EqualsIgnoreCaseAscii(final_tag, tag)) return true;
  return false;
}

void SdkConfig::Trim() {
  TrimInPlace(packageName);
  Platform::OrderedMap<std::string, std::string> trimmed;
  trimmed.reserve(appParams.size());
  for (const auto& [key, value] : appParams) {
    std::string k = TrimWhiteSpace(key);
    if (!trimmed.try_emplace(k, TrimWhiteSpace(value)).second)
      throw Platform::ArgumentException("An item with the same key has already been added. Key: " + k);
  }
  appParams = std::move(trimmed);
}

std::vector<std::string> SdkConfigBuild::GetSdkWrapperBundles() const {
  std::vector<std::string> bundles;
  auto add = [&](const auto& configs) {
    for (const auto& config : configs) {
      if (!config) continue;
      std::string bundle = config->androidAgentInfo.packageNameWithVersion();
      if (!bundle.empty()) bundles.push_back(std::move(bundle));
    }
  };
  add(accountAgentConfigs);
  add(payAgentConfigs);
  add(adAgentConfigs);
  add(specialAgentConfigs);
  return bundles;
}

std::vector<std::string> SdkConfigBuild::GetSdkWrapperNames() const {
  std::vector<std::string> names;
  for (const auto& bundle : GetSdkWrapperBundles()) names.push_back(bundle.substr(0, bundle.find(':')));
  return names;
}

void SdkConfigBuild::Trim() {
  for (auto* text : {&legacyIcon, &roundIcon, &adptiveForeground, &adptiveBackground, &cornerSign, &teamId})
    TrimInPlace(*text);
  SdkConfig::Trim();
}

}  // namespace Halvern::Config
