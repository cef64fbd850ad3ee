#include "agent_hub/util/reflection_util.h"

#include <deque>
#include <mutex>

#include "platform/base/log.h"
#include "platform/base/process_state.h"

namespace Halvern {
namespace {

// Entries are never removed from the deque, so pointers handed out stay valid; unregistering
// only hides an entry.
struct Registry {
  std::mutex mu;
  std::deque<RegisteredType> types;
  std::deque<bool> live;
};

Registry& State() {
  static Registry* registry = new Registry;
  return *registry;
}

// Hides every registration; the entries stay, so types handed out stay valid.
const bool registered = Platform::ProcessState::Register("agent_hub.class_registry", [] {
  auto& r = State();
  std::lock_guard lock(r.mu);
  for (auto&& live : r.live) live = false;
});

}  // namespace

std::string RegisteredType::Name() const {
  size_t dot = full_name_.rfind('.');
  return dot == std::string::npos ? full_name_ : full_name_.substr(dot + 1);
}

bool RegisteredType::HasMarker(std::type_index marker) const {
  for (const auto& m : markers_)
    if (m == marker) return true;
  auto& r = State();
  std::lock_guard lock(r.mu);
  for (size_t i = 0; i < r.types.size(); ++i) {
    const RegisteredType& other = r.types[i];
    if (!r.live[i] || &other == this || other.id_ == id_) continue;
    bool marked = false;
    for (const auto& m : other.markers_) marked = marked || m == marker;
    if (marked && other.catches_(throw_pointer_)) return true;
  }
  return false;
}

void ReflectionUtil::Add(RegisteredType type) {
  auto& r = State();
  std::lock_guard lock(r.mu);
  for (size_t i = 0; i < r.types.size(); ++i)
    if (r.live[i] && r.types[i].full_name_ == type.full_name_) r.live[i] = false;
  r.types.push_back(std::move(type));
  r.live.push_back(true);
}

void ReflectionUtil::Unregister(std::string_view full_name) {
  auto& r = State();
  std::lock_guard lock(r.mu);
  for (size_t i = 0; i < r.types.size(); ++i)
    if (r.types[i].full_name_ == full_name) r.live[i] = false;
}

const RegisteredType* ReflectionUtil::GetTypeInAllAssembly(std::string_view typeFQN) {
  {
    auto& r = State();
    std::lock_guard lock(r.mu);
    for (size_t i = 0; i < r.types.size(); ++i)
      if (r.live[i] && r.types[i].full_name_ == typeFQN) return &r.types[i];
  }
  Platform::Log::Error("Cannot Find Type " + std::string(typeFQN));
  return nullptr;
}

std::vector<const RegisteredType*> ReflectionUtil::TypesWithMarker(std::type_index marker) {
  std::vector<const RegisteredType*> candidates;
  {
    auto& r = State();
    std::lock_guard lock(r.mu);
    for (size_t i = 0; i < r.types.size(); ++i)
      if (r.live[i]) candidates.push_back(&r.types[i]);
  }
  std::vector<const RegisteredType*> out;
  for (const auto* type : candidates)
    if (type->HasMarker(marker)) out.push_back(type);
  return out;
}

}  // namespace Halvern
