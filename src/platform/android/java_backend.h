// The seam under the Java bridge. JavaClass, JavaObject and JavaBridge turn typed C++ calls into
// calls of this interface; a backend carries them to a Java side. Here the one backend is the
// fake Android side (fake_android.h); a device build would put a JNI backend behind the same
// interface, and nothing above it would change.
//
// Contract for a backend:
// - Every JavaRef it returns (FindClass, GetObjectClass, NewObject, object results wrapped by
//   JavaObject::Adopt) is a new reference owned by the caller, given back exactly once through
//   Release. Release is safe from any thread and never throws.
// - Results come back as the JavaType asked for (or null); Java exceptions as JavaException.
// - A call from a thread that is neither the main thread nor attached raises
//   JavaThreadNotAttachedException.
#pragma once

#include <memory>
#include <string>

#include "platform/android/java_value.h"

namespace Platform::Android {

class JavaBackend : public std::enable_shared_from_this<JavaBackend> {
 public:
  virtual ~JavaBackend() = default;

  // JavaException (java.lang.ClassNotFoundException) when there is no such class.
  virtual JavaRef FindClass(const std::string& class_name) = 0;
  virtual JavaRef GetObjectClass(JavaRef object) = 0;
  virtual std::string GetClassName(JavaRef cls) = 0;
  virtual JavaRef NewObject(JavaRef cls, const JavaArgs& args) = 0;

  virtual JavaValue CallStatic(JavaRef cls, const std::string& method, JavaType result,
                               const JavaArgs& args) = 0;
  virtual JavaValue Call(JavaRef object, const std::string& method, JavaType result,
                         const JavaArgs& args) = 0;
  virtual JavaValue GetStaticField(JavaRef cls, const std::string& field, JavaType type) = 0;
  virtual void SetStaticField(JavaRef cls, const std::string& field, const JavaValue& value) = 0;
  virtual JavaValue GetField(JavaRef object, const std::string& field, JavaType type) = 0;
  virtual void SetField(JavaRef object, const std::string& field, const JavaValue& value) = 0;

  virtual void Release(JavaRef ref) noexcept = 0;

  // Status 0 on success, as the VM reports it.
  virtual int AttachCurrentThread() = 0;
  virtual int DetachCurrentThread() = 0;
};

// The process-wide backend. Installing replaces the previous one; handles made through the old
// backend keep releasing through it.
void SetJavaBackend(std::shared_ptr<JavaBackend> backend);
// InvalidOperationException when none is installed.
std::shared_ptr<JavaBackend> GetJavaBackend();
bool HasJavaBackend();

}  // namespace Platform::Android
