// The frame loop's routines and delayed calls: starting, resuming, stopping and running them.
#include <algorithm>

#include "platform/base/log.h"
#include "platform/engine/engine_state.h"

namespace Platform::detail {

// ---- routines ----

RoutineId EngineState::Start(std::weak_ptr<Component> owner, bool owned, Routine routine) {
  // Takes the coroutine over from the Routine; from here on the entry must destroy it. An empty
  // routine gets id 0, which no real entry has because ids start at 1.
  Routine::Handle handle = routine.Release();
  if (!handle) return 0;
  auto entry = std::make_shared<RoutineEntry>();
  entry->id = ++next_routine;
  entry->owner = std::move(owner);
  entry->owned = owned;
  entry->stack.push_back(handle);
  handle.promise().entry = entry.get();
  // Listed before the first Resume, so the body can already be found and stopped by its owner's
  // teardown. That Resume runs the routine to its first wait before Start returns.
  routines.push_back(entry);
  Resume(*entry);
  return entry->id;
}

void EngineState::Resume(RoutineEntry& entry) {
  if (entry.finished || entry.stack.empty()) return;
  entry.running = true;
  Routine::Handle top = entry.stack.back();
  // The old wait is wiped first, so the body sets a new one at its next suspension or is resumed
  // in the next ordinary pass.
  top.promise().ready = nullptr;
  top.promise().end_of_frame = false;
  top.resume();
  // Settle: a child that ended hands over to its parent, which goes on at once.
  while (!entry.stop_requested && !entry.stack.empty() && entry.stack.back().done()) {
    Routine::Handle done = entry.stack.back();
    // Copied out before destroy, because the promise goes away with the coroutine frame. With
    // parent A and child B on the stack, B's error is handed to A; without a parent it is logged.
    std::exception_ptr error = done.promise().error;
    done.destroy();
    entry.stack.pop_back();
    if (entry.stack.empty()) {
      if (error) Log::Exception(error, "routine failed");
      break;
    }
    Routine::Handle parent = entry.stack.back();
    parent.promise().child_error = error;
    parent.resume();
  }
  // Must be cleared before StopEntry below, which would otherwise just record the request again.
  entry.running = false;
  if (entry.stack.empty()) entry.finished = true;
  if (entry.stop_requested) StopEntry(entry);
}

void EngineState::StopEntry(RoutineEntry& entry) {
  if (entry.finished) return;
  // A coroutine cannot be destroyed while it is executing, so a routine that stops itself is
  // flagged here and Resume finishes the job once control comes back.
  if (entry.running) {
    entry.stop_requested = true;
    return;
  }
  // Children first, so each frame's locals go in reverse order of creation.
  while (!entry.stack.empty()) {
    entry.stack.back().destroy();
    entry.stack.pop_back();
  }
  entry.finished = true;
}

void EngineState::Stop(RoutineId id) {
  for (auto& entry : routines)
    if (entry->id == id) StopEntry(*entry);
}

void EngineState::StopOwnedBy(const Component* owner) {
  // Index and shared copy, because destroying a routine's locals can run code that starts another
  // routine. Entries whose owner has already expired are stopped as well.
  for (size_t i = 0; i < routines.size(); ++i) {
    auto entry = routines[i];
    if (!entry->owned || entry->finished) continue;
    auto o = entry->owner.lock();
    if (!o || o.get() == owner) StopEntry(*entry);
  }
}

void EngineState::RunRoutines(bool end_of_frame) {
  // Routines started during this pass lie beyond n; they already ran to their first wait in Start.
  for (size_t i = 0, n = routines.size(); i < n; ++i) {
    auto entry = routines[i];
    if (entry->finished || entry->stack.empty()) continue;
    if (entry->owned) {
      auto owner = entry->owner.lock();
      if (!owner || !owner->IsAlive() || !owner->Object()->ActiveInHierarchy()) {
        // An inactive owner ends the routine for good; reactivating the object does not resume it.
        StopEntry(*entry);
        continue;
      }
    }
    // The innermost awaited child decides what the whole routine is waiting for.
    auto& promise = entry->stack.back().promise();
    if (promise.end_of_frame != end_of_frame) continue;
    bool ready = true;
    if (promise.ready) {
      try {
        ready = promise.ready();
      } catch (...) {
        Log::Exception(std::current_exception(), "routine wait condition failed");
        // A condition that throws ends the routine, so it is not evaluated and logged again each
        // frame.
        StopEntry(*entry);
        continue;
      }
    }
    if (ready) Resume(*entry);
  }
}

// ---- delayed calls ----

InvokeId EngineState::AddInvoke(std::weak_ptr<Component> owner, bool owned,
                                std::function<void()> action, double seconds, bool unscaled) {
  InvokeEntry entry;
  entry.id = ++next_invoke;
  entry.owner = std::move(owner);
  entry.owned = owned;
  entry.unscaled = unscaled;
  // Counted from the frame's time, not the clock: 2.5 s requested at scaled time 10 is due at
  // 12.5. A negative delay counts as zero.
  entry.due = (unscaled ? unscaled_time : scaled_time) + std::max(0.0, seconds);
  entry.action = std::move(action);
  invokes.push_back(std::move(entry));
  return invokes.back().id;
}

void EngineState::CancelInvoke(InvokeId id) {
  invokes.erase(std::remove_if(invokes.begin(), invokes.end(),
                               [&](const InvokeEntry& e) { return e.id == id; }),
                invokes.end());
}

void EngineState::CancelInvokesOf(const Component* owner) {
  invokes.erase(std::remove_if(invokes.begin(), invokes.end(),
                               [&](const InvokeEntry& e) {
                                 if (!e.owned) return false;
                                 auto o = e.owner.lock();
                                 return !o || o.get() == owner;
                               }),
                invokes.end());
}

void EngineState::RunInvokes() {
  // Due calls are moved out before any runs, so an action may add or cancel calls without
  // disturbing the walk. A zero-delay call added by an action waits for the next frame.
  std::vector<InvokeEntry> due;
  for (auto it = invokes.begin(); it != invokes.end();) {
    double now = it->unscaled ? unscaled_time : scaled_time;
    if (it->due <= now) {
      due.push_back(std::move(*it));
      it = invokes.erase(it);
    } else {
      ++it;
    }
  }
  // Stable, so calls due at the same time run in the order they were added.
  std::stable_sort(due.begin(), due.end(),
                   [](const InvokeEntry& a, const InvokeEntry& b) { return a.due < b.due; });
  for (auto& entry : due) {
    if (entry.owned) {
      // Checked right before the call, since an earlier action in this batch may have destroyed
      // the owner.
      auto owner = entry.owner.lock();
      if (!owner || !owner->IsAlive()) continue;
    }
    Guarded("delayed call", entry.action);
  }
}

}  // namespace Platform::detail
