// Copies of live scene objects: Instantiate(object, parent) makes a copy of an object and its
// subtree, as a list makes its rows from a hidden row already in the scene.
//
//   SceneObject& row = RequireChild(*list, "Row");          // hidden in the template
//   auto copy = Instantiate(row, content);                    // "Row(Clone)", last child
//   copy->SetActive(true);
//
// The copy has the original's names (the root with "(Clone)"), active flags, tags, placement
// and components with their state as it is now; a reference from a component to something
// inside the copied tree (an input field's text element, a declared call's target) points to
// the counterpart in the copy, a reference outside stays. Listeners added by code, running
// routines and delayed calls are not copied. Nothing of the copy wakes until the whole tree
// exists; then the components wake in tree order, as with a template.
//
// Every component type in the tree must know how to copy itself: the layer's own components
// do, features register theirs with ComponentCopies::Register. A type without a copier fails
// the copy with NotSupportedException naming it, and nothing of the copy remains. Main thread
// only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <typeindex>

#include "platform/engine/scene_object.h"

namespace Platform::UI {

class CopyContext {
 public:
  // The copy of an object of the copied tree; any other object maps to itself.
  SceneObject* Map(SceneObject* original) const;
  // The counterpart of a component of the copied tree; any other component maps to itself.
  template <typename T>
  std::shared_ptr<T> Map(T* original) const {
    if (!original) return nullptr;
    return std::dynamic_pointer_cast<T>(MapComponent(original));
  }

 private:
  friend std::shared_ptr<SceneObject> Instantiate(SceneObject& original, SceneObject* parent);
  std::shared_ptr<Component> MapComponent(Component* original) const;

  std::map<const SceneObject*, SceneObject*> objects_;
  std::map<const Component*, std::shared_ptr<Component>> components_;
};

class ComponentCopies {
 public:
  using Add = std::function<std::shared_ptr<Component>(SceneObject&)>;
  using Copy = std::function<void(const Component& from, Component& to, const CopyContext&)>;

  // How components of exactly type T are copied: add makes the blank component on the copy
  // (AddComponent<T> unless given), copy then carries the state over, once every component of
  // the copy exists. Registering again replaces.
  template <typename T>
  static void Register(std::function<void(const T& from, T& to, const CopyContext&)> copy, Add add = nullptr) {
    if (!add) add = [](SceneObject& o) -> std::shared_ptr<Component> { return o.AddComponent<T>(); };
    Put(typeid(T), std::move(add), [copy = std::move(copy)](const Component& from, Component& to, const CopyContext& c) {
      if (copy) copy(static_cast<const T&>(from), static_cast<T&>(to), c);
    });
  }
  // A component whose state is all found again when it wakes: the copy starts blank.
  template <typename T>
  static void RegisterBlank() {
    Register<T>(nullptr);
  }

  struct Entry {
    Add add;
    Copy copy;
  };
  // The copier of exactly type; null when none is registered.
  static std::shared_ptr<const Entry> Find(std::type_index type);

 private:
  static void Put(std::type_index type, Add add, Copy copy);
};

// A copy of original and its subtree as the last child of parent (at the scene root when null),
// with original's local placement. ArgumentException when original is destroyed.
std::shared_ptr<SceneObject> Instantiate(SceneObject& original, SceneObject* parent = nullptr);

}  // namespace Platform::UI
