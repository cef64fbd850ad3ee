// The account UI's loader of built-in assets by resource path: its templates
// ("AccountSdkPrefabs/ui_loading", as Platform::UI::Template), pictures (Sprite), texts
// (TextAsset) and data assets (a type T with a static T::FromResourceText(text) that reads its
// serialised form). AccountSdk::Bootstrap installs a ConcreteResources before it builds anything
// of the account UI; a test may install a loader of its own.
//
//   ResourcesHelper::Instance().Inject(std::make_shared<ConcreteResources>());
//   auto tpl = ResourcesHelper::Instance().Load<Platform::UI::Template>("AccountSdkPrefabs/ui_loading");
//   if (!tpl) ...                                   // nothing at that path, or not a template
//
// Failures: a path with nothing of the asked type answers null, and so does a data asset whose
// text does not read (logged as an error). Loading before a loader is installed answers null
// and logs an error. Load on the main thread; Instance is safe from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>

#include "service_core/singleton.h"

namespace Platform::UI {
class Template;
}

namespace Korvane::Services::Accounts::Utils {

// A text resource.
struct TextAsset {
  std::string text;
};

// A picture of the build; an image shows it with its path as sprite.
struct Sprite {
  std::string name;
};

class IResources {
 public:
  // What kind of asset a Load asks for.
  struct AssetType {
    enum class Kind { Template, Sprite, Text, Data };
    Kind kind;
    std::type_index type;
    // For data assets: reads the text of the resource (throws when it does not read).
    std::shared_ptr<const void> (*read)(std::string_view text) = nullptr;

    template <typename T>
    static AssetType Of() {
      if constexpr (std::is_same_v<T, Platform::UI::Template>) return {Kind::Template, typeid(T)};
      else if constexpr (std::is_same_v<T, Sprite>) return {Kind::Sprite, typeid(T)};
      else if constexpr (std::is_same_v<T, TextAsset>) return {Kind::Text, typeid(T)};
      else
        return {Kind::Data, typeid(T),
                [](std::string_view text) -> std::shared_ptr<const void> { return T::FromResourceText(text); }};
    }
  };

  virtual ~IResources() = default;

  // The asset of type T at resPath, or null.
  template <typename T>
  std::shared_ptr<const T> Load(std::string_view resPath) {
    return std::static_pointer_cast<const T>(LoadAsset(resPath, AssetType::Of<T>()));
  }
  virtual std::shared_ptr<const void> LoadAsset(std::string_view resPath, const AssetType& type) = 0;
};

// The built-in resources of the build: UI templates and pictures (Platform::UI::Resources),
// texts and data assets (Platform::Resources).
class ConcreteResources : public IResources {
 public:
  std::shared_ptr<const void> LoadAsset(std::string_view resPath, const AssetType& type) override;
};

class ResourcesHelper : public Core::Libs::Singleton<ResourcesHelper>, public IResources {
 public:
  void Inject(std::shared_ptr<IResources> t);
  std::shared_ptr<IResources> Loader() const;
  std::shared_ptr<const void> LoadAsset(std::string_view resPath, const AssetType& type) override;

 private:
  friend class Core::Libs::Singleton<ResourcesHelper>;
  ResourcesHelper() = default;

  mutable std::mutex mu_;
  std::shared_ptr<IResources> _resources;
};

}  // namespace Korvane::Services::Accounts::Utils
