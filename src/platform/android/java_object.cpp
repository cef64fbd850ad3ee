/*
 * Owns an object reference and, once something asks for it, a cached class reference, both taken
 * from one backend. Instance calls go through Checked and static ones through ClassRef, so a
 * disposed handle throws before reaching the backend. Dispose returns whatever is held, and the
 * destructor calls it.
 */
#include "platform/android/java_object.h"

#include <utility>

#include "platform/android/java_exception.h"

namespace Platform::Android {

std::shared_ptr<JavaObject> JavaObject::NewWithArgs(const std::string& class_name,
                                                    const JavaArgs& args) {
  // Scoped, so the class reference is released also when construction throws.
  JavaClass cls(class_name);
  auto backend = cls.backend_;
  return Adopt(std::move(backend), backend->NewObject(cls.GetRawClass(), args));
}

std::shared_ptr<JavaObject> JavaObject::Adopt(std::shared_ptr<JavaBackend> backend, JavaRef ref) {
  // Reference 0 means a null Java object and becomes a null pointer, not an empty handle.
  if (!ref) return nullptr;
  return std::make_shared<JavaObject>(Private{}, std::move(backend), ref);
}

JavaObject::JavaObject(Private, std::shared_ptr<JavaBackend> backend, JavaRef ref)
    : backend_(std::move(backend)), ref_(ref) {}

JavaObject::~JavaObject() { Dispose(); }

void JavaObject::Dispose() noexcept {
  JavaRef ref = ref_.exchange(0);
  JavaRef class_ref;
  {
    // Guards class_ref_ against ClassRef filling it at the same moment; the releases below run
    // unlocked.
    std::lock_guard lock(class_mu_);
    class_ref = std::exchange(class_ref_, 0);
  }
  if (!backend_) return;
  if (class_ref) backend_->Release(class_ref);
  if (ref) backend_->Release(ref);
}

JavaRef JavaObject::Checked() const {
  JavaRef ref = ref_.load();
  if (!ref) throw ObjectDisposedException("The Java object handle was disposed.");
  return ref;
}

JavaRef JavaObject::ClassRef() const {
  JavaRef object = Checked();
  std::lock_guard lock(class_mu_);
  // Fetched on first use and kept until Dispose, so callers borrow the result and must not release
  // it.
  if (!class_ref_) class_ref_ = backend_->GetObjectClass(object);
  return class_ref_;
}

JavaRef JavaObject::GetRawClass() const {
  // Answers 0 for a disposed handle, where ClassRef would throw.
  if (IsDisposed()) return 0;
  return ClassRef();
}

JavaClass JavaObject::GetClass() const {
  // A fresh reference, not the cached one, because the returned JavaClass owns and releases it.
  JavaRef cls = backend_->GetObjectClass(Checked());
  std::string name;
  try {
    name = backend_->GetClassName(cls);
  } catch (...) {
    // No JavaClass owns cls yet, so it must be given back by hand.
    backend_->Release(cls);
    throw;
  }
  return JavaClass(backend_, cls, std::move(name));
}

JavaValue JavaObject::CallValue(const std::string& method, JavaType result,
                                const JavaArgs& args) const {
  return backend_->Call(Checked(), method, result, args);
}

JavaValue JavaObject::CallStaticValue(const std::string& method, JavaType result,
                                      const JavaArgs& args) const {
  return backend_->CallStatic(ClassRef(), method, result, args);
}

JavaValue JavaObject::GetValue(const std::string& field, JavaType type) const {
  return backend_->GetField(Checked(), field, type);
}

void JavaObject::SetValue(const std::string& field, const JavaValue& value) const {
  backend_->SetField(Checked(), field, value);
}

JavaValue JavaObject::GetStaticValue(const std::string& field, JavaType type) const {
  return backend_->GetStaticField(ClassRef(), field, type);
}

void JavaObject::SetStaticValue(const std::string& field, const JavaValue& value) const {
  backend_->SetStaticField(ClassRef(), field, value);
}

}  // namespace Platform::Android
