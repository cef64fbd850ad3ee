// Scene objects and their components, the engine's object model.
//
// Objects form trees (name, parent, ordered children, path "AgentHub/EmptyPayAgent_0"), carry an
// active flag and components by type. Handles are shared/weak pointers; a destroyed object (with
// its subtree) or component reads as gone (IsAlive false) at once, and its teardown hooks run at
// the end of the frame (or at once with DestroyImmediate).
//
// Thread: everything here belongs to the main thread. Operations that walk or change the scene
// (creating, moving, finding, adding and getting components, routines, delayed calls,
// activation, messages) refuse other threads with InvalidOperationException; plain field reads
// (Name, Tag, Parent, Enabled, IsAlive) are not checked and are just as main-thread only.
//
// Component steps, in the order the frame loop calls them:
//   OnCreate   once, when added to an active object or when its object first becomes active
//   OnEnable / OnDisable  when "enabled and active in hierarchy" flips
//   OnStart    once, in the first frame after it became active and enabled
//   OnFixedUpdate, OnUpdate, OnLateUpdate  every (fixed) frame while active and enabled
//   OnDestroy  once, when destroyed (only if OnCreate ran)
// An exception thrown by a step or a message handler is logged; the frame loop goes on.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/routine.h"

namespace Platform {

class SceneObject;
using InvokeId = uint64_t;

namespace detail {
struct EngineState;
}

class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  // The object this component is on; null once destroyed.
  SceneObject* Object() const { return object_; }
  std::shared_ptr<SceneObject> ObjectRef() const;
  // The object's name, empty once destroyed.
  const std::string& Name() const;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  // False once Destroy was asked for it or its object.
  bool IsAlive() const;

  // Starts a routine owned by this component; it stops when the object is deactivated or
  // destroyed.
  RoutineId StartRoutine(Routine routine);
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  // Runs action after seconds of scaled game time (unscaled when asked), unless this component
  // is destroyed first.
  InvokeId Invoke(std::function<void()> action, double seconds, bool unscaled = false);
  void CancelInvoke(InvokeId id);
  void CancelAllInvokes();

  // Whether an engine message with this method name reaches this component.
  bool HandlesMessage(std::string_view method) const;
  // Delivers a message (engine message delivery calls this on the main thread).
  bool DeliverMessage(std::string_view method, const std::string& argument);

  // The focus-change step, raised by the platform when the app gains or loses focus.
  virtual void OnFocus(bool /*has_focus*/) {}
  // The application-quit step.
  virtual void OnQuit() {}

 protected:
  virtual void OnCreate() {}
  virtual void OnEnable() {}
  virtual void OnStart() {}
  virtual void OnFixedUpdate() {}
  virtual void OnUpdate() {}
  virtual void OnLateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

  // Makes method reachable by engine messages sent to this component's object. Only names
  // registered here can be called from outside.
  void RegisterMessage(std::string method, std::function<void(const std::string&)> handler);

 private:
  friend class SceneObject;
  friend class Engine;
  friend struct detail::EngineState;

  // Brings the hooks in line with the object's state (create, enable, disable).
  void Refresh();
  void RunHook(void (Component::*hook)(), const char* name);

  SceneObject* object_ = nullptr;
  std::weak_ptr<SceneObject> object_ref_;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;  // OnEnable delivered and not yet undone
  bool started_ = false;
  bool destroy_requested_ = false;
  bool destroyed_ = false;
  std::map<std::string, std::function<void(const std::string&)>, std::less<>> messages_;
};

class SceneObject : public std::enable_shared_from_this<SceneObject> {
 public:
  // Makes an object at the root of the scene, or as the last child of parent.
  static std::shared_ptr<SceneObject> Create(std::string name, SceneObject* parent = nullptr);

  ~SceneObject();
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }

  SceneObject* Parent() const { return parent_; }
  // Moves this object to the end of parent's children (null: to the root).
  // InvalidOperationException when this object or parent is destroyed.
  void SetParent(SceneObject* parent);
  // Live children in order.
  std::vector<std::shared_ptr<SceneObject>> Children() const;
  size_t ChildCount() const { return Children().size(); }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  // Names from the root, joined by "/".
  std::string Path() const;
  // The first live direct child with this name, active or not.
  SceneObject* FindChild(std::string_view name) const;
  // Follows a relative path "a/b/c", first match per level, active or not.
  SceneObject* Find(std::string_view relative_path) const;

  bool ActiveSelf() const { return active_self_; }
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  // False once Destroy was asked for it or an ancestor.
  bool IsAlive() const;
  // Survives scene loads (root objects; a child follows its root).
  bool IsPersistent() const;

  template <typename T, typename... Args>
  std::shared_ptr<T> AddComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    Attach(component);
    return component;
  }
  template <typename T>
  std::shared_ptr<T> GetComponent() const {
    CheckThread("SceneObject.GetComponent");
    for (const auto& c : components_)
      if (c->IsAlive())
        if (auto hit = std::dynamic_pointer_cast<T>(c)) return hit;
    return nullptr;
  }
  template <typename T>
  std::vector<std::shared_ptr<T>> GetComponents() const {
    CheckThread("SceneObject.GetComponents");
    std::vector<std::shared_ptr<T>> out;
    for (const auto& c : components_)
      if (c->IsAlive())
        if (auto hit = std::dynamic_pointer_cast<T>(c)) out.push_back(std::move(hit));
    return out;
  }
  template <typename T>
  std::shared_ptr<T> GetOrAddComponent() {
    if (auto existing = GetComponent<T>()) return existing;
    return AddComponent<T>();
  }
  // This object first, then its descendants depth-first; inactive ones only when asked.
  template <typename T>
  std::shared_ptr<T> GetComponentInChildren(bool include_inactive = false) const {
    std::shared_ptr<T> found;
    Visit(include_inactive, [&](const SceneObject& o) {
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <typename T>
  std::vector<std::shared_ptr<T>> GetComponentsInChildren(bool include_inactive = false) const {
    std::vector<std::shared_ptr<T>> out;
    Visit(include_inactive, [&](const SceneObject& o) {
      for (auto& c : o.GetComponents<T>()) out.push_back(std::move(c));
      return true;
    });
    return out;
  }
  // This object first, then its ancestors.
  template <typename T>
  std::shared_ptr<T> GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
      if (auto hit = o->GetComponent<T>()) return hit;
    return nullptr;
  }

  // Every live component, in the order they were added.
  std::vector<std::shared_ptr<Component>> Components() const;

  // Depth-first pre-order walk over this object and its live descendants; inactive subtrees
  // are skipped unless include_inactive. The visitor returns false to stop.
  bool Visit(bool include_inactive, const std::function<bool(const SceneObject&)>& visitor) const;

 private:
  friend struct detail::EngineState;
  friend class Engine;
  friend class Component;
  explicit SceneObject(std::string name) : name_(std::move(name)) {}

  static void CheckThread(const char* what);
  void Attach(std::shared_ptr<Component> component);
  bool VisitFrom(bool include_inactive, const std::function<bool(const SceneObject&)>& visitor) const;
  void RefreshSubtree();
  void Detach();

  std::string name_;
  std::string tag_ = "Untagged";
  SceneObject* parent_ = nullptr;
  std::vector<std::shared_ptr<SceneObject>> children_;
  std::vector<std::shared_ptr<Component>> components_;
  bool active_self_ = true;
  bool persistent_ = false;
  bool destroy_requested_ = false;
  bool destroyed_ = false;
};

}  // namespace Platform
