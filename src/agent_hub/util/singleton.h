// The kit's lazy scene singleton: a component of which one lives in the scene. Inst finds the
// live one or makes "(singleton) <full name of T>", kept across scene loads. When the
// application quits the instance's object is destroyed and the next Inst makes a new one.
// Main thread only (the engine's objects are).
//
//   class NativeUtil : public Halvern::Singleton<NativeUtil> { ... };
//   NativeUtil::Inst()->GetUUID();
//
// A subclass that overrides OnQuit calls Singleton<T>::OnQuit() too.
#pragma once

#include <memory>
#include <mutex>

#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "platform/json/type_name.h"

namespace Halvern {

template <typename T>
class Singleton : public Platform::Component {
 public:
  static std::shared_ptr<T> Inst() {
    std::lock_guard lock(_lock());
    auto& instance = _instance();
    if (!instance || !instance->IsAlive()) {
      instance = nullptr;
      auto found = Platform::Engine::FindObjectsOfType<T>();
      if (!found.empty()) instance = found.front();
      if (found.size() > 1)
        Platform::Log::Error(
            "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopening "
            "the scene might fix it.");
      if (!instance) {
        auto object = Platform::SceneObject::Create("(singleton) " + Platform::TypeFullName<T>());
        instance = object->template AddComponent<T>();
        Platform::Engine::MarkPersistent(object.get());
      }
    }
    return instance;
  }

  void OnQuit() override {
    std::lock_guard lock(_lock());
    auto& instance = _instance();
    if (instance && instance.get() == this) {
      if (instance->IsAlive()) Platform::Engine::Destroy(instance->Object());
      instance = nullptr;
    }
  }

 protected:
  Singleton() = default;

 private:
  static std::shared_ptr<T>& _instance() {
    // The object goes with the engine's reset; the process-state reset lets go of it first.
    static std::shared_ptr<T>* instance = [] {
      auto* made = new std::shared_ptr<T>;
      Platform::ProcessState::Register("agent_hub.singleton." + Platform::TypeFullName<T>(), [made] {
        std::lock_guard lock(_lock());
        made->reset();
      });
      return made;
    }();
    return *instance;
  }
  static std::recursive_mutex& _lock() {
    static std::recursive_mutex lock;
    return lock;
  }
};

}  // namespace Halvern
