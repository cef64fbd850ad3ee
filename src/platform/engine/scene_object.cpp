#include "platform/engine/scene_object.h"

#include <algorithm>

#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/engine/engine_state.h"

namespace Platform {

using detail::EngineState;

// ---- Component ----

std::shared_ptr<SceneObject> Component::ObjectRef() const { return object_ref_.lock(); }

const std::string& Component::Name() const {
  static const std::string kEmpty;
  return object_ ? object_->Name() : kEmpty;
}

void Component::SetEnabled(bool enabled) {
  MainThread::Require("Component.SetEnabled");
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Refresh();
}

bool Component::IsActiveAndEnabled() const { return IsAlive() && live_; }

bool Component::IsAlive() const {
  return !destroy_requested_ && !destroyed_ && object_ && object_->IsAlive();
}

RoutineId Component::StartRoutine(Routine routine) {
  MainThread::Require("Component.StartRoutine");
  if (!IsAlive() || !object_->ActiveInHierarchy()) {
    Log::Warning("Routine couldn't be started because the object '" + Name() + "' is inactive!");
    return 0;
  }
  return EngineState::Get().Start(weak_from_this(), true, std::move(routine));
}

void Component::StopRoutine(RoutineId id) {
  MainThread::Require("Component.StopRoutine");
  EngineState::Get().Stop(id);
}

void Component::StopAllRoutines() {
  MainThread::Require("Component.StopAllRoutines");
  EngineState::Get().StopOwnedBy(this);
}

InvokeId Component::Invoke(std::function<void()> action, double seconds, bool unscaled) {
  MainThread::Require("Component.Invoke");
  return EngineState::Get().AddInvoke(weak_from_this(), true, std::move(action), seconds, unscaled);
}

void Component::CancelInvoke(InvokeId id) {
  MainThread::Require("Component.CancelInvoke");
  EngineState::Get().CancelInvoke(id);
}

void Component::CancelAllInvokes() {
  MainThread::Require("Component.CancelAllInvokes");
  EngineState::Get().CancelInvokesOf(this);
}

bool Component::HandlesMessage(std::string_view method) const {
  return messages_.find(method) != messages_.end();
}

bool Component::DeliverMessage(std::string_view method, const std::string& argument) {
  MainThread::Require("Component.DeliverMessage");
  auto it = messages_.find(method);
  if (it == messages_.end()) return false;
  auto handler = it->second;  // the handler may replace its own registration
  detail::Guarded("message handler", [&] { handler(argument); });
  return true;
}

void Component::RegisterMessage(std::string method,
                                std::function<void(const std::string&)> handler) {
  if (!handler) {
    messages_.erase(method);
    return;
  }
  messages_[std::move(method)] = std::move(handler);
}

void Component::RunHook(void (Component::*hook)(), const char* name) {
  try {
    (this->*hook)();
  } catch (...) {
    detail::LogStepFailure(name);
  }
}

void Component::Refresh() {
  if (destroyed_ || !object_) return;
  bool active = !destroy_requested_ && object_->IsAlive() && object_->ActiveInHierarchy();
  if (active && !created_) {
    created_ = true;
    RunHook(&Component::OnCreate, "OnCreate");
    if (destroyed_ || !object_) return;
    active = !destroy_requested_ && object_->IsAlive() && object_->ActiveInHierarchy();
  }
  bool should_be_live = active && enabled_;
  if (should_be_live && !live_) {
    live_ = true;
    if (!started_) EngineState::Get().starts_pending = true;
    RunHook(&Component::OnEnable, "OnEnable");
  } else if (!should_be_live && live_) {
    live_ = false;
    RunHook(&Component::OnDisable, "OnDisable");
  }
}

// ---- SceneObject ----

std::shared_ptr<SceneObject> SceneObject::Create(std::string name, SceneObject* parent) {
  MainThread::Require("SceneObject.Create");
  std::shared_ptr<SceneObject> object(new SceneObject(std::move(name)));
  if (parent) {
    // A child of an object that is going reads as gone with it.
    object->destroy_requested_ = !parent->IsAlive();
    object->parent_ = parent;
    parent->children_.push_back(object);
  } else {
    EngineState::Get().AddRoot(object);
  }
  return object;
}

SceneObject::~SceneObject() = default;

void SceneObject::Detach() {
  if (parent_) {
    auto& siblings = parent_->children_;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [&](const auto& c) { return c.get() == this; }),
                   siblings.end());
    parent_ = nullptr;
  } else {
    EngineState::Get().RemoveRoot(this);
  }
}

void SceneObject::SetParent(SceneObject* parent) {
  MainThread::Require("SceneObject.SetParent");
  if (!IsAlive() || (parent && !parent->IsAlive()))
    throw InvalidOperationException("A destroyed object cannot be moved, nor take children.");
  if (parent == parent_ && parent) {
    SetAsLastSibling();
    return;
  }
  for (SceneObject* p = parent; p; p = p->parent_)
    if (p == this) throw ArgumentException("An object cannot become a child of itself.", "parent");
  auto self = shared_from_this();
  Detach();
  if (parent) {
    parent_ = parent;
    parent->children_.push_back(self);
  } else {
    EngineState::Get().AddRoot(self);
  }
  RefreshSubtree();
}

std::vector<std::shared_ptr<SceneObject>> SceneObject::Children() const {
  MainThread::Require("SceneObject.Children");
  std::vector<std::shared_ptr<SceneObject>> out;
  out.reserve(children_.size());
  for (const auto& c : children_)
    if (!c->destroy_requested_ && !c->destroyed_) out.push_back(c);
  return out;
}

int SceneObject::SiblingIndex() const {
  MainThread::Require("SceneObject.SiblingIndex");
  const auto& siblings = parent_ ? parent_->children_ : EngineState::Get().roots;
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == this) return static_cast<int>(i);
  return -1;
}

void SceneObject::SetSiblingIndex(int index) {
  MainThread::Require("SceneObject.SetSiblingIndex");
  auto& siblings = parent_ ? parent_->children_ : EngineState::Get().roots;
  int current = SiblingIndex();
  if (current < 0) return;
  auto self = siblings[current];
  siblings.erase(siblings.begin() + current);
  index = std::clamp(index, 0, static_cast<int>(siblings.size()));
  siblings.insert(siblings.begin() + index, self);
}

void SceneObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void SceneObject::SetAsFirstSibling() { SetSiblingIndex(0); }

std::string SceneObject::Path() const {
  MainThread::Require("SceneObject.Path");
  std::string path = name_;
  for (const SceneObject* p = parent_; p; p = p->parent_) path = p->name_ + "/" + path;
  return path;
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
  MainThread::Require("SceneObject.FindChild");
  for (const auto& c : children_)
    if (!c->destroy_requested_ && !c->destroyed_ && c->name_ == name) return c.get();
  return nullptr;
}

SceneObject* SceneObject::Find(std::string_view relative_path) const {
  MainThread::Require("SceneObject.Find");
  const SceneObject* current = this;
  while (!relative_path.empty()) {
    size_t slash = relative_path.find('/');
    std::string_view part = relative_path.substr(0, slash);
    relative_path = slash == std::string_view::npos ? std::string_view() : relative_path.substr(slash + 1);
    if (part.empty()) continue;
    current = current->FindChild(part);
    if (!current) return nullptr;
  }
  return const_cast<SceneObject*>(current);
}

bool SceneObject::ActiveInHierarchy() const {
  for (const SceneObject* o = this; o; o = o->parent_)
    if (!o->active_self_) return false;
  return true;
}

void SceneObject::SetActive(bool active) {
  MainThread::Require("SceneObject.SetActive");
  if (active_self_ == active) return;
  active_self_ = active;
  if (!ActiveInHierarchy()) {
    Visit(true, [](const SceneObject& o) {
      for (const auto& c : o.components_) EngineState::Get().StopOwnedBy(c.get());
      return true;
    });
  }
  RefreshSubtree();
}

bool SceneObject::IsAlive() const { return !destroy_requested_ && !destroyed_; }

void SceneObject::CheckThread(const char* what) { MainThread::Require(what); }

bool SceneObject::IsPersistent() const {
  const SceneObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->persistent_;
}

std::vector<std::shared_ptr<Component>> SceneObject::Components() const {
  MainThread::Require("SceneObject.Components");
  std::vector<std::shared_ptr<Component>> out;
  for (const auto& c : components_)
    if (c->IsAlive()) out.push_back(c);
  return out;
}

bool SceneObject::Visit(bool include_inactive,
                        const std::function<bool(const SceneObject&)>& visitor) const {
  MainThread::Require("SceneObject.Visit");
  if (!include_inactive && !ActiveInHierarchy()) return true;
  return VisitFrom(include_inactive, visitor);
}

bool SceneObject::VisitFrom(bool include_inactive,
                            const std::function<bool(const SceneObject&)>& visitor) const {
  if (destroy_requested_ || destroyed_) return true;
  if (!include_inactive && !active_self_) return true;
  if (!visitor(*this)) return false;
  auto children = children_;  // a visitor may change the tree
  for (const auto& c : children)
    if (!c->VisitFrom(include_inactive, visitor)) return false;
  return true;
}

void SceneObject::Attach(std::shared_ptr<Component> component) {
  MainThread::Require("SceneObject.AddComponent");
  if (!IsAlive()) throw InvalidOperationException("Cannot add a component to a destroyed object.");
  component->object_ = this;
  component->object_ref_ = weak_from_this();
  components_.push_back(component);
  EngineState::Get().Register(component);
  component->Refresh();
}

void SceneObject::RefreshSubtree() {
  auto components = components_;
  for (const auto& c : components) c->Refresh();
  auto children = children_;
  for (const auto& c : children) c->RefreshSubtree();
}

}  // namespace Platform
