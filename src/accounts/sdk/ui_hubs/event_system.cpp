/*
 * Keeps the process-wide table behind the messenger: event number to signature and listener list,
 * plus the main-thread runner. The header's templates know the argument types; here a list is an
 * untyped pointer, and the stored signature is what makes their cast back to the typed list valid.
 * Change never alters a list in place but swaps in a new one, so a list handed out by Find stays
 * as it was while listeners run, with the lock already released.
 */
#include "accounts/sdk/ui_hubs/event_system.h"

#include <map>
#include <mutex>

#include "platform/base/process_state.h"

namespace Korvane::Services::Accounts::Utils {
namespace {

struct Entry {
  std::type_index signature;
  std::string signature_name;
  std::shared_ptr<const void> list;  // never null while the entry exists
};

struct Table {
  std::mutex mu;
  std::map<uint32_t, Entry> events;
  std::shared_ptr<ILoom> loom;
};

Table& State() {
  static Table table;
  return table;
}

const bool registered = Platform::ProcessState::Register(
    "accounts.event_system",
    [] {
      auto& t = State();
      std::lock_guard lock(t.mu);
      t.events.clear();
      t.loom = nullptr;
    },
    Platform::ProcessState::kFeatures);

}  // namespace

// No arguments give "Callback", a single string "Callback<string>", a string and an int32
// "Callback<string,int32>".
std::string EventSystem::SignatureName(std::initializer_list<std::string> arguments) {
  std::string name = "Callback";
  if (arguments.size() == 0) return name;
  name += "<";
  bool first = true;
  for (const auto& a : arguments) {
    if (!first) name += ",";
    name += a;
    first = false;
  }
  return name + ">";
}

void EventSystem::Change(uint32_t number, const SignatureInfo& signature, bool removing,
                         const std::function<std::shared_ptr<const void>(const void*)>& edit) {
  (void)registered;
  auto& t = State();
  std::lock_guard lock(t.mu);
  auto it = t.events.find(number);
  const std::string event = std::to_string(number);
  if (removing) {
    if (it == t.events.end())
      throw ListenerException("Attempting to remove listener for type \"" + event +
                              "\" but Messenger doesn't know about this event type.");
    if (!it->second.list)
      throw ListenerException("Attempting to remove listener with for event type \"" + event +
                              "\" but current listener is null.");
  }
  // Must come before edit, which casts the untyped list to this signature's type.
  if (it != t.events.end() && it->second.signature != signature.type)
    throw ListenerException(std::string("Attempting to ") + (removing ? "remove" : "add") +
                            " listener with inconsistent signature for event type " + event +
                            ". Current listeners have type " + it->second.signature_name + " and listener being " +
                            (removing ? "removed" : "added") + " has type " + signature.name);
  // Runs under the lock, and one thread cannot lock a std::mutex twice, so edit must not call back
  // into EventSystem.
  auto next = edit(it == t.events.end() ? nullptr : it->second.list.get());
  if (!next) {
    // Dropping the whole entry also forgets the signature, so the next listener may bring another.
    if (it != t.events.end()) t.events.erase(it);
    return;
  }
  if (it == t.events.end()) t.events.emplace(number, Entry{signature.type, signature.name, std::move(next)});
  else it->second.list = std::move(next);
}

std::shared_ptr<const void> EventSystem::Find(uint32_t number, const SignatureInfo& signature) {
  auto& t = State();
  std::lock_guard lock(t.mu);
  auto it = t.events.find(number);
  // Comes ahead of the signature check: with no listeners there is nothing the arguments could
  // fail to fit.
  if (it == t.events.end()) return nullptr;
  if (it->second.signature != signature.type)
    throw BroadcastException("Broadcasting message \"" + std::to_string(number) +
                             "\" but listeners have a different signature than the broadcaster.");
  return it->second.list;
}

bool EventSystem::HasEvent(uint32_t number) {
  auto& t = State();
  std::lock_guard lock(t.mu);
  return t.events.count(number) > 0;
}

std::shared_ptr<ILoom> EventSystem::loom() {
  auto& t = State();
  std::lock_guard lock(t.mu);
  // The returned copy keeps the runner alive for the caller even if SetLoom replaces it meanwhile.
  return t.loom;
}

void EventSystem::SetLoom(std::shared_ptr<ILoom> runner) {
  auto& t = State();
  std::lock_guard lock(t.mu);
  t.loom = std::move(runner);
}

}  // namespace Korvane::Services::Accounts::Utils
