/*
 * Keeps the process's one installed backend in a mutex-guarded slot. A caller gets its own shared
 * pointer, so a backend replaced meanwhile lives until its last holder lets go.
 */
#include "platform/android/java_backend.h"

#include <mutex>
#include <utility>

#include "platform/base/process_state.h"

namespace Platform::Android {

namespace {
std::mutex& BackendMutex() {
  // Allocated once and not freed, so the lock still works during static destruction.
  static auto* mu = new std::mutex;
  return *mu;
}
std::shared_ptr<JavaBackend>& BackendSlot() {
  static auto* slot = new std::shared_ptr<JavaBackend>;
  return *slot;
}

// After the backends above it: none is installed.
const bool registered = ProcessState::Register(
    "platform.java_backend", [] { SetJavaBackend(nullptr); }, ProcessState::kPlatform);
}  // namespace

void SetJavaBackend(std::shared_ptr<JavaBackend> backend) {
  // Declared outside the locked block: a replaced backend is destroyed after unlocking, so its
  // destructor may call back in here without deadlock.
  std::shared_ptr<JavaBackend> previous;
  {
    std::lock_guard lock(BackendMutex());
    previous = std::exchange(BackendSlot(), std::move(backend));
  }
}

std::shared_ptr<JavaBackend> GetJavaBackend() {
  std::lock_guard lock(BackendMutex());
  if (!BackendSlot())
    throw InvalidOperationException(
        "No Java backend is installed: install the fake Android side first.");
  return BackendSlot();
}

bool HasJavaBackend() {
  std::lock_guard lock(BackendMutex());
  return BackendSlot() != nullptr;
}

}  // namespace Platform::Android
