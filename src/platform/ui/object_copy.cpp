#include "platform/ui/object_copy.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>

#include "platform/base/errors.h"
#include "platform/engine/engine.h"
#include "platform/ui/builtin_components.h"
#include "platform/ui/ui_event.h"

namespace Platform::UI {
namespace {

struct CopyRegistry {
  std::mutex mu;
  bool built_ins = false;
  std::map<std::type_index, std::shared_ptr<const ComponentCopies::Entry>> entries;
};

CopyRegistry& Registry() {
  static CopyRegistry registry;
  return registry;
}

// The C++ name of a component's type, for the error of one that cannot be copied.
std::string TypeNameOf(const Component& component) {
  const char* raw = typeid(component).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : raw;
  std::free(demangled);
  return name;
}

}  // namespace

// ---- DeclaredCalls (beside the copies: copying is what remaps them) ----

void DeclaredCalls::Invoke() const {
  // A copy: a call may change the control that holds this list.
  auto calls = calls_;
  for (const auto& call : calls)
    if (auto target = call.target.lock(); target && target->IsAlive()) call.run(*target);
}

DeclaredCalls DeclaredCalls::CopyFor(const CopyContext& context) const {
  DeclaredCalls out;
  for (const auto& call : calls_) {
    Call copy = call;
    if (auto target = call.target.lock())
      if (SceneObject* mapped = context.Map(target.get())) copy.target = mapped->weak_from_this();
    out.Add(std::move(copy));
  }
  return out;
}

// ---- CopyContext ----

SceneObject* CopyContext::Map(SceneObject* original) const {
  if (!original) return nullptr;
  auto it = objects_.find(original);
  return it == objects_.end() ? original : it->second;
}

std::shared_ptr<Component> CopyContext::MapComponent(Component* original) const {
  auto it = components_.find(original);
  if (it != components_.end()) return it->second;
  return original->shared_from_this();
}

// ---- ComponentCopies ----

void ComponentCopies::Put(std::type_index type, Add add, Copy copy) {
  auto& r = Registry();
  std::lock_guard lock(r.mu);
  // Shared: a replaced entry stays alive for a copy in flight that found it.
  r.entries[type] = std::make_shared<const Entry>(Entry{std::move(add), std::move(copy)});
}

std::shared_ptr<const ComponentCopies::Entry> ComponentCopies::Find(std::type_index type) {
  auto& r = Registry();
  bool load = false;
  {
    std::lock_guard lock(r.mu);
    load = !r.built_ins;
    r.built_ins = true;
  }
  if (load) detail::RegisterBuiltInCopies();
  std::lock_guard lock(r.mu);
  auto it = r.entries.find(type);
  return it == r.entries.end() ? nullptr : it->second;
}

// ---- Instantiate ----

namespace {

struct Pending {
  std::shared_ptr<const ComponentCopies::Entry> entry;
  const Component* from;
  std::shared_ptr<Component> to;
};

void Build(SceneObject& original, std::string name, SceneObject* parent, bool root, CopyContext& context,
           std::map<const SceneObject*, SceneObject*>& objects,
           std::map<const Component*, std::shared_ptr<Component>>& components, std::vector<Pending>& pending,
           std::shared_ptr<SceneObject>* made) {
  auto object = SceneObject::Create(std::move(name), parent);
  if (made) *made = object;
  // Nothing wakes until the whole copy and its references are in place.
  if (root || !original.ActiveSelf()) object->SetActive(false);
  object->SetTag(original.Tag());
  objects[&original] = object.get();
  for (const auto& component : original.Components()) {
    auto entry = ComponentCopies::Find(typeid(*component));
    if (!entry)
      throw NotSupportedException("'" + original.Path() + "' has a " + TypeNameOf(*component) +
                                  ", which cannot be copied.");
    auto copy = entry->add(*object);
    components[component.get()] = copy;
    pending.push_back({entry, component.get(), copy});
  }
  for (const auto& child : original.Children())
    Build(*child, child->Name(), object.get(), false, context, objects, components, pending, nullptr);
}

}  // namespace

std::shared_ptr<SceneObject> Instantiate(SceneObject& original, SceneObject* parent) {
  if (!original.IsAlive()) throw ArgumentException("The Object you want to instantiate is destroyed.", "original");
  CopyContext context;
  std::vector<Pending> pending;
  std::shared_ptr<SceneObject> root;
  try {
    Build(original, original.Name() + "(Clone)", parent, true, context, context.objects_, context.components_,
          pending, &root);
    for (const auto& p : pending) {
      p.entry->copy(*p.from, *p.to, context);
      if (!p.from->Enabled()) p.to->SetEnabled(false);
    }
  } catch (...) {
    if (root) Engine::DestroyImmediate(root.get());
    throw;
  }
  if (original.ActiveSelf()) root->SetActive(true);
  return root;
}

}  // namespace Platform::UI
