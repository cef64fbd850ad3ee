// A handle on a Java object, shared by pointer (std::shared_ptr<JavaObject>). Owns one object
// reference (and, once asked for, one reference to its class): released by Dispose or when the
// last pointer goes.
//
//   auto twin = activity->Call<std::shared_ptr<JavaObject>>("getUnlinkAgent", twin_name);
//   if (twin) twin->Call("callLinkAgent", path, params_json);
//   auto id = activity->CallStatic<std::string>("getAndroidID");   // static, on its class
//   auto dialog = JavaObject::New("android.app.DatePickerDialog", activity, theme, listener, y, m, d);
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "platform/android/java_backend.h"
#include "platform/android/java_class.h"
#include "platform/android/java_value.h"

namespace Platform::Android {

class JavaObject : public std::enable_shared_from_this<JavaObject> {
  struct Private {};

 public:
  // new class_name(args...): JavaException when the class or a fitting constructor is missing
  // or the constructor throws.
  template <typename... Args>
  static std::shared_ptr<JavaObject> New(const std::string& class_name, Args&&... args) {
    return NewWithArgs(class_name, MakeJavaArgs(std::forward<Args>(args)...));
  }
  static std::shared_ptr<JavaObject> NewWithArgs(const std::string& class_name, const JavaArgs& args);

  // For backends: wraps a new reference the backend made; it is released through backend.
  static std::shared_ptr<JavaObject> Adopt(std::shared_ptr<JavaBackend> backend, JavaRef ref);

  JavaObject(Private, std::shared_ptr<JavaBackend> backend, JavaRef ref);
  ~JavaObject();
  JavaObject(const JavaObject&) = delete;
  JavaObject& operator=(const JavaObject&) = delete;

  // Instance method with a typed result (see JavaTypeOf); JavaException for a missing method or
  // anything the Java side throws; ObjectDisposedException once disposed.
  template <typename R = void, typename... Args>
  R Call(const std::string& method, Args&&... args) const {
    JavaValue result = CallValue(method, JavaTypeOf<R>(), MakeJavaArgs(std::forward<Args>(args)...));
    if constexpr (!std::is_void_v<R>) return result.As<R>();
  }
  // Static method of the object's class.
  template <typename R = void, typename... Args>
  R CallStatic(const std::string& method, Args&&... args) const {
    JavaValue result =
        CallStaticValue(method, JavaTypeOf<R>(), MakeJavaArgs(std::forward<Args>(args)...));
    if constexpr (!std::is_void_v<R>) return result.As<R>();
  }
  template <typename F>
  F Get(const std::string& field) const {
    return GetValue(field, JavaTypeOf<F>()).template As<F>();
  }
  template <typename F>
  void Set(const std::string& field, F&& value) const {
    SetValue(field, JavaValue(std::forward<F>(value)));
  }
  template <typename F>
  F GetStatic(const std::string& field) const {
    return GetStaticValue(field, JavaTypeOf<F>()).template As<F>();
  }
  template <typename F>
  void SetStatic(const std::string& field, F&& value) const {
    SetStaticValue(field, JavaValue(std::forward<F>(value)));
  }

  // The untyped forms behind the templates.
  JavaValue CallValue(const std::string& method, JavaType result, const JavaArgs& args) const;
  JavaValue CallStaticValue(const std::string& method, JavaType result, const JavaArgs& args) const;
  JavaValue GetValue(const std::string& field, JavaType type) const;
  void SetValue(const std::string& field, const JavaValue& value) const;
  JavaValue GetStaticValue(const std::string& field, JavaType type) const;
  void SetStaticValue(const std::string& field, const JavaValue& value) const;

  // The object's class as a handle of its own (released with that handle).
  JavaClass GetClass() const;

  // Raw references; 0 once disposed.
  JavaRef GetRawObject() const noexcept { return ref_.load(); }
  JavaRef GetRawClass() const;
  bool IsDisposed() const noexcept { return ref_.load() == 0; }
  // Releases the references; later calls raise ObjectDisposedException. Idempotent.
  void Dispose() noexcept;

 private:
  JavaRef Checked() const;
  JavaRef ClassRef() const;

  std::shared_ptr<JavaBackend> backend_;
  std::atomic<JavaRef> ref_{0};
  mutable std::mutex class_mu_;
  mutable JavaRef class_ref_ = 0;
};

}  // namespace Platform::Android
