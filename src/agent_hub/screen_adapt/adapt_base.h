// The base of every adapter: two configurations of type T for the component of type T1 on
// the adapter's object, applied by orientation. On wake the adapter registers with the
// watcher, which applies the current orientation's configuration at once; on destruction it
// leaves. An absent configuration leaves the component as it is.
//
// Editor operations (also usable from code): ApplyLandscapeConfig / ApplyPortraitConfig
// ("Apply Config"), Copy2LandscapeConfig / Copy2PortraitConfig ("Copy Property": copies the
// live component's state into the configuration, making it when absent) and Reset (both
// copies).
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <typeindex>

#include "agent_hub/screen_adapt/adapt_manager.h"
#include "platform/base/errors.h"
#include "platform/json/type_name.h"
#include "platform/ui/transform.h"

namespace Korvane::ScreenAdapt {

template <typename T, typename T1>
class AdaptBase : public AdaptBehaviour, public IAdaptBase {
 public:
  std::optional<T> LandscapeConfig;
  std::optional<T> PortraitConfig;

  // The configuration of the orientation the screen has now.
  std::optional<T>& CurrentConfig() { return IsLandscape() ? LandscapeConfig : PortraitConfig; }
  static bool IsLandscape() { return AdaptManager::IsLandscape(); }

  // The adapted component, looked up again when unset or destroyed; null when there is none.
  std::shared_ptr<T1> mComponent() {
    if (!_mComponent || !_mComponent->IsAlive()) _mComponent = GetBehaviour<T1>();
    return _mComponent && _mComponent->IsAlive() ? _mComponent : nullptr;
  }
  // The component of type C on the adapter's object, looked up once and then cached (one that
  // was absent then stays absent).
  template <typename C>
  std::shared_ptr<C> GetBehaviour() {
    auto key = std::type_index(typeid(C));
    auto it = ComponentDict.find(key);
    if (it == ComponentDict.end()) {
      std::shared_ptr<Platform::Component> found;
      if (Platform::SceneObject* object = Object()) {
        if constexpr (std::is_same_v<C, Platform::UI::Transform>) found = Platform::UI::TransformOf(*object);
        else found = object->GetComponent<C>();
      }
      it = ComponentDict.emplace(key, std::move(found)).first;
    }
    return std::dynamic_pointer_cast<C>(it->second);
  }

  void OnChange() override {
    if (auto& config = CurrentConfig()) ApplyConfig(*config);
  }
  void OnLandscape() override {}
  void OnPortrait() override {}
  // The editor's reset hook: both configurations from the live component.
  virtual void Reset() {
    Copy2LandscapeConfig();
    Copy2PortraitConfig();
  }
  virtual void ApplyConfig(const T& config) = 0;
  virtual void CopyProperty(T& config) = 0;

  void ApplyLandscapeConfig() override {
    if (LandscapeConfig) ApplyConfig(*LandscapeConfig);
  }
  void ApplyPortraitConfig() override {
    if (PortraitConfig) ApplyConfig(*PortraitConfig);
  }
  void Copy2LandscapeConfig() { CopyProperty(LandscapeConfig ? *LandscapeConfig : LandscapeConfig.emplace()); }
  void Copy2PortraitConfig() { CopyProperty(PortraitConfig ? *PortraitConfig : PortraitConfig.emplace()); }

 protected:
  void OnCreate() override {
    auto self = std::static_pointer_cast<AdaptBase>(shared_from_this());
    AdaptManager::Instance()->Register(std::static_pointer_cast<IAdaptBase>(self));
  }
  void OnDestroy() override {
    if (auto manager = AdaptManager::InstanceIfAny()) manager->Remove(this);
  }
  // The adapted component, or a NullReferenceException naming what is missing.
  std::shared_ptr<T1> Required() {
    auto component = mComponent();
    if (!component)
      throw Platform::NullReferenceException("'" + (Object() ? Object()->Path() : std::string("?")) + "' has no " +
                                             Platform::TypeShortName<T1>() + " to adapt.");
    return component;
  }

 private:
  std::shared_ptr<T1> _mComponent;
  std::map<std::type_index, std::shared_ptr<Platform::Component>> ComponentDict;
};

}  // namespace Korvane::ScreenAdapt
