#include "accounts/sdk/ui_hubs/resources_helper.h"

#include "platform/base/log.h"
#include "platform/engine/resources.h"
#include "platform/ui/templates.h"
#include "service_core/log_helper.h"

namespace Korvane::Services::Accounts::Utils {

using Core::Libs::LogHelper;

std::shared_ptr<const void> ConcreteResources::LoadAsset(std::string_view resPath, const AssetType& type) {
  switch (type.kind) {
    case AssetType::Kind::Template:
      return Platform::UI::Resources::Load(resPath);
    case AssetType::Kind::Sprite:
      if (!Platform::UI::Resources::HasSprite(resPath)) return nullptr;
      return std::make_shared<const Sprite>(Sprite{std::string(resPath)});
    case AssetType::Kind::Text: {
      auto text = Platform::Resources::LoadText(resPath);
      if (!text) return nullptr;
      return std::make_shared<const TextAsset>(TextAsset{std::move(*text)});
    }
    case AssetType::Kind::Data: {
      auto text = Platform::Resources::LoadText(resPath);
      if (!text || !type.read) return nullptr;
      try {
        return type.read(*text);
      } catch (const std::exception& e) {
        // The text is data of the build; what is wrong with it is in the message, not the text.
        LogHelper::Instance().LogError("The resource '" + std::string(resPath) + "' does not read: " + e.what());
        return nullptr;
      }
    }
  }
  return nullptr;
}

void ResourcesHelper::Inject(std::shared_ptr<IResources> t) {
  std::lock_guard lock(mu_);
  _resources = std::move(t);
}

std::shared_ptr<IResources> ResourcesHelper::Loader() const {
  std::lock_guard lock(mu_);
  return _resources;
}

std::shared_ptr<const void> ResourcesHelper::LoadAsset(std::string_view resPath, const AssetType& type) {
  auto loader = Loader();
  if (!loader) {
    // A fault of the host's set-up: the engine's log shows it even before the service core logs.
    Platform::Log::Error("ResourcesHelper: no resource loader is installed; '" + std::string(resPath) +
                         "' is not loaded.");
    return nullptr;
  }
  return loader->LoadAsset(resPath, type);
}

}  // namespace Korvane::Services::Accounts::Utils
