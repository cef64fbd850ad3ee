/*
 * Keeps a named list of reset callbacks and runs them on demand, highest order first. Registration
 * changes the list under a mutex; running and listing work on a sorted copy, so callbacks run
 * unlocked and may register more, which the current pass does not pick up.
 */
#include "platform/base/process_state.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <mutex>
#include <vector>

namespace Platform {
namespace {

struct Entry {
  std::string name;
  int order;
  uint64_t sequence;
  std::function<void()> reset;
};

struct Registry {
  std::mutex mutex;
  std::vector<Entry> entries;
  uint64_t next_sequence = 0;
};

// Function-local so registration from other translation units' static initialisers is safe.
Registry& GetRegistry() {
  // Never destroyed, so it stays usable by static objects that are torn down at exit.
  static Registry* registry = new Registry();
  return *registry;
}

std::vector<Entry> Ordered() {
  Registry& registry = GetRegistry();
  std::vector<Entry> entries;
  {
    std::lock_guard lock(registry.mutex);
    entries = registry.entries;
  }
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    // With orders 300, -100 and 300 registered in that sequence, the result is first, third,
    // second.
    if (a.order != b.order) return a.order > b.order;
    return a.sequence < b.sequence;
  });
  return entries;
}

}  // namespace

bool ProcessState::Register(std::string name, std::function<void()> reset, int order) {
  Registry& registry = GetRegistry();
  std::lock_guard lock(registry.mutex);
  auto it = std::find_if(registry.entries.begin(), registry.entries.end(),
                         [&](const Entry& e) { return e.name == name; });
  if (it != registry.entries.end()) {
    // The entry keeps its sequence, so a replacement holds its old place among equal orders
    // instead of moving to the end.
    it->order = order;
    it->reset = std::move(reset);
    return true;
  }
  registry.entries.push_back({std::move(name), order, registry.next_sequence++, std::move(reset)});
  return true;
}

void ProcessState::ResetAll() {
  // Resets run outside the lock: a reset may touch state that registers lazily.
  for (const Entry& entry : Ordered()) {
    try {
      entry.reset();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "process state reset \"%s\" failed: %s\n", entry.name.c_str(), e.what());
    } catch (...) {
      std::fprintf(stderr, "process state reset \"%s\" failed\n", entry.name.c_str());
    }
  }
}

std::vector<std::string> ProcessState::Names() {
  std::vector<std::string> names;
  for (const Entry& entry : Ordered()) names.push_back(entry.name);
  return names;
}

}  // namespace Platform
