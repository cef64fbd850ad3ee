/*
 * Owns one backend class reference and runs static calls and field access through it. The handle
 * keeps the backend that made the reference, so a later swap of the installed one does not affect
 * it. Atomic exchanges with 0 hand the reference over, which lets exactly one Dispose release it.
 */
#include "platform/android/java_class.h"

#include <utility>

#include "platform/android/java_exception.h"

namespace Platform::Android {

JavaClass::JavaClass(std::string class_name) : backend_(GetJavaBackend()), name_(std::move(class_name)) {
  // If this throws, the destructor does not run, and no reference is held yet.
  ref_ = backend_->FindClass(name_);
}

JavaClass::JavaClass(std::shared_ptr<JavaBackend> backend, JavaRef ref, std::string name)
    : backend_(std::move(backend)), ref_(ref), name_(std::move(name)) {}

JavaClass::~JavaClass() { Dispose(); }

// Leaves other with reference 0, so its destructor releases nothing.
JavaClass::JavaClass(JavaClass&& other) noexcept
    : backend_(std::move(other.backend_)), ref_(other.ref_.exchange(0)), name_(std::move(other.name_)) {}

JavaClass& JavaClass::operator=(JavaClass&& other) noexcept {
  if (this != &other) {
    // Must come before backend_ is replaced: the old reference goes back to the backend that
    // issued it.
    Dispose();
    backend_ = std::move(other.backend_);
    ref_ = other.ref_.exchange(0);
    name_ = std::move(other.name_);
  }
  return *this;
}

void JavaClass::Dispose() noexcept {
  JavaRef ref = ref_.exchange(0);
  if (ref && backend_) backend_->Release(ref);
}

JavaRef JavaClass::Checked() const {
  JavaRef ref = ref_.load();
  if (!ref) throw ObjectDisposedException("The Java class handle " + name_ + " was disposed.");
  return ref;
}

JavaValue JavaClass::CallStaticValue(const std::string& method, JavaType result,
                                     const JavaArgs& args) const {
  return backend_->CallStatic(Checked(), method, result, args);
}

JavaValue JavaClass::GetStaticValue(const std::string& field, JavaType type) const {
  return backend_->GetStaticField(Checked(), field, type);
}

void JavaClass::SetStaticValue(const std::string& field, const JavaValue& value) const {
  backend_->SetStaticField(Checked(), field, value);
}

}  // namespace Platform::Android
