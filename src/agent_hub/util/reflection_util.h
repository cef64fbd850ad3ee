// Types by full name: a registry of factories that modules fill at start-up. Only registered
// types can be made from a configured name, which is what keeps "create the class named in the
// configuration" safe.
//
//   ReflectionUtil::Register<EmptyAccountAgent>("Halvern.Agent.EmptyAccountAgent");
//   ReflectionUtil::Register<DistroDeclaration, ConfigDeclarationMarker>("Halvern.Config.DistroDeclaration");
//   const RegisteredType* type = ReflectionUtil::GetTypeInAllAssembly("Halvern.Agent." + name);
//   if (type && type->IsSubclassOf<BaseAccountAgent>()) type->AddTo(*object);
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/engine/scene_object.h"

namespace Halvern {

class RegisteredType {
 public:
  const std::string& FullName() const { return full_name_; }
  // The part after the last ".".
  std::string Name() const;
  std::type_index Id() const { return id_; }

  // True when the type derives from Base (publicly, unambiguously) and is not Base itself.
  template <typename Base>
  bool IsSubclassOf() const {
    return id_ != std::type_index(typeid(Base)) && DerivesFrom<Base>();
  }
  // True for the type itself too.
  template <typename Base>
  bool IsAssignableTo() const {
    return id_ == std::type_index(typeid(Base)) || DerivesFrom<Base>();
  }
  // Whether the type carries marker M, itself or through a registered type it derives from.
  template <typename M>
  bool HasMarker() const {
    return HasMarker(std::type_index(typeid(M)));
  }
  bool HasMarker(std::type_index marker) const;

  // A new default-made instance as Base; null when the type is no Base or cannot be made.
  template <typename Base>
  std::shared_ptr<Base> Create() const {
    if (!create_) return nullptr;
    std::shared_ptr<void> object = create_();
    try {
      throw_pointer_(object.get());
    } catch (Base* base) {
      return std::shared_ptr<Base>(object, base);
    } catch (...) {
    }
    return nullptr;
  }
  // For component types: adds a new one to object. Null for other types.
  std::shared_ptr<Platform::Component> AddTo(Platform::SceneObject& object) const {
    return add_to_ ? add_to_(object) : nullptr;
  }

 private:
  friend class ReflectionUtil;

  template <typename Base>
  bool DerivesFrom() const {
    try {
      throw_pointer_(nullptr);
    } catch (Base*) {
      return true;
    } catch (...) {
    }
    return false;
  }

  std::string full_name_;
  std::type_index id_ = typeid(void);
  std::vector<std::type_index> markers_;
  // Throws the given object pointer as a pointer to the registered type: a handler for Base*
  // catches it exactly when the type derives from Base, and receives the adjusted pointer.
  void (*throw_pointer_)(void*) = nullptr;
  // Same test against this type, for a pointer thrown by another entry.
  bool (*catches_)(void (*thrower)(void*)) = nullptr;
  std::shared_ptr<void> (*create_)() = nullptr;
  std::shared_ptr<Platform::Component> (*add_to_)(Platform::SceneObject&) = nullptr;
};

class ReflectionUtil {
 public:
  // Registers T under its full name with its markers. Registering a name again replaces it.
  template <typename T, typename... Markers>
  static void Register(std::string full_name) {
    RegisteredType type;
    type.full_name_ = std::move(full_name);
    type.id_ = typeid(T);
    (type.markers_.emplace_back(typeid(Markers)), ...);
    type.throw_pointer_ = [](void* p) { throw static_cast<T*>(p); };
    type.catches_ = [](void (*thrower)(void*)) {
      try {
        thrower(nullptr);
      } catch (T*) {
        return true;
      } catch (...) {
      }
      return false;
    };
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
      type.create_ = [] { return std::shared_ptr<void>(std::make_shared<T>()); };
      if constexpr (std::is_base_of_v<Platform::Component, T>)
        type.add_to_ = [](Platform::SceneObject& o) -> std::shared_ptr<Platform::Component> {
          return o.AddComponent<T>();
        };
    }
    Add(std::move(type));
  }
  static void Unregister(std::string_view full_name);

  // The type of that full name; null with the error "Cannot Find Type <name>" when none.
  static const RegisteredType* GetTypeInAllAssembly(std::string_view typeFQN);
  // Every registered type carrying marker M (itself or from a registered base), in
  // registration order. inherit is not consulted.
  template <typename M>
  static std::vector<const RegisteredType*> GetAllTypesWithAttribute(bool inherit = true) {
    (void)inherit;
    return TypesWithMarker(std::type_index(typeid(M)));
  }

 private:
  friend class RegisteredType;
  static void Add(RegisteredType type);
  static std::vector<const RegisteredType*> TypesWithMarker(std::type_index marker);
};

}  // namespace Halvern
