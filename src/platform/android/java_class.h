// A handle on a Java class, found by its full name ("java.util.Locale",
// "android.os.Build$VERSION"). Owns one class reference: released by Dispose or the destructor,
// so a scoped handle is released after the call, also when the call throws.
//
//   JavaClass locale("java.util.Locale");                 // JavaException when missing
//   auto current = locale.CallStatic<std::shared_ptr<JavaObject>>("getDefault");
//   int sdk = JavaClass("android.os.Build$VERSION").GetStatic<int32_t>("SDK_INT");
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "platform/android/java_backend.h"
#include "platform/android/java_value.h"

namespace Platform::Android {

class JavaClass {
 public:
  // Finds the class through the installed backend; JavaException
  // (java.lang.ClassNotFoundException) when there is none.
  explicit JavaClass(std::string class_name);
  ~JavaClass();
  JavaClass(JavaClass&& other) noexcept;
  JavaClass& operator=(JavaClass&& other) noexcept;
  JavaClass(const JavaClass&) = delete;
  JavaClass& operator=(const JavaClass&) = delete;

  const std::string& Name() const noexcept { return name_; }

  // Static method with a typed result (see JavaTypeOf); JavaException for a missing method or
  // anything the Java side throws; ObjectDisposedException once disposed.
  template <typename R = void, typename... Args>
  R CallStatic(const std::string& method, Args&&... args) const {
    JavaValue result =
        CallStaticValue(method, JavaTypeOf<R>(), MakeJavaArgs(std::forward<Args>(args)...));
    if constexpr (!std::is_void_v<R>) return result.As<R>();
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
  JavaValue CallStaticValue(const std::string& method, JavaType result, const JavaArgs& args) const;
  JavaValue GetStaticValue(const std::string& field, JavaType type) const;
  void SetStaticValue(const std::string& field, const JavaValue& value) const;

  // The raw class reference; 0 once disposed.
  JavaRef GetRawClass() const noexcept { return ref_.load(); }
  bool IsDisposed() const noexcept { return ref_.load() == 0; }
  // Releases the reference; later calls raise ObjectDisposedException. Idempotent.
  void Dispose() noexcept;

 private:
  friend class JavaObject;
  JavaClass(std::shared_ptr<JavaBackend> backend, JavaRef ref, std::string name);
  JavaRef Checked() const;

  std::shared_ptr<JavaBackend> backend_;
  std::atomic<JavaRef> ref_{0};
  std::string name_;
};

}  // namespace Platform::Android
