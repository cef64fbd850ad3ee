/*
 * Formats a Java exception's text and keeps its two parts.
 */
#include "platform/android/java_exception.h"

namespace Platform::Android {

namespace {
std::string ThrowableText(const std::string& java_class_name, const std::string& java_message) {
  if (java_message.empty()) return java_class_name;
  return java_class_name + ": " + java_message;
}
}  // namespace

// The base is initialised first, so the text is built before the two strings are moved from.
JavaException::JavaException(std::string java_class_name, std::string java_message)
    : Exception(ThrowableText(java_class_name, java_message)),
      java_class_name_(std::move(java_class_name)),
      java_message_(std::move(java_message)) {}

}  // namespace Platform::Android
