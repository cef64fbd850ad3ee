// Errors of the Java bridge. Everything the Java side throws surfaces as one C++ type,
// JavaException, carrying the Java exception's class name and message, so callers can branch on
// "java.lang.ClassNotFoundException" the way Java code would. A call that breaks the bridge's
// own rules (no backend, a thread that is not attached) is a different type: it is a bug in the
// calling code, not something the Java side did.
#pragma once

#include <string>
#include <string_view>

#include "platform/base/errors.h"

namespace Platform::Android {

// Java exception classes the bridge and the fake Android side raise.
namespace JavaErrors {
inline constexpr std::string_view kClassNotFound = "java.lang.ClassNotFoundException";
inline constexpr std::string_view kNoSuchMethod = "java.lang.NoSuchMethodError";
inline constexpr std::string_view kNoSuchField = "java.lang.NoSuchFieldError";
inline constexpr std::string_view kRuntime = "java.lang.RuntimeException";
inline constexpr std::string_view kIllegalArgument = "java.lang.IllegalArgumentException";
inline constexpr std::string_view kIllegalState = "java.lang.IllegalStateException";
inline constexpr std::string_view kNullPointer = "java.lang.NullPointerException";
}  // namespace JavaErrors

class JavaException : public Exception {
 public:
  // Message() reads like Java's Throwable.toString(): "java.lang.X: message".
  JavaException(std::string java_class_name, std::string java_message);

  const char* TypeName() const noexcept override { return "JavaException"; }
  const std::string& JavaClassName() const noexcept { return java_class_name_; }
  const std::string& JavaMessage() const noexcept { return java_message_; }
  bool Is(std::string_view java_class_name) const noexcept {
    return java_class_name_ == java_class_name;
  }

 private:
  std::string java_class_name_;
  std::string java_message_;
};

// A Java call from a thread that is neither the engine's main thread nor attached to the Java
// VM. On a device this would crash the process; here it is refused so a test sees it.
PLATFORM_DECLARE_EXCEPTION(JavaThreadNotAttachedException, InvalidOperationException);

}  // namespace Platform::Android
