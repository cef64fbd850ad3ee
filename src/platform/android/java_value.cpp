/*
 * Turns type and kind tags into the words that diagnostics show, and holds the instantiation of
 * BasicJavaValue for JavaObject handles.
 */
#include "platform/android/java_value.h"

#include "platform/android/java_value_impl.h"

namespace Platform::Android {

const char* ToString(JavaType type) noexcept {
  switch (type) {
    case JavaType::Void: return "void";
    case JavaType::Boolean: return "boolean";
    case JavaType::Int: return "int";
    case JavaType::Long: return "long";
    case JavaType::Float: return "float";
    case JavaType::Double: return "double";
    case JavaType::String: return "java.lang.String";
    case JavaType::StringArray: return "java.lang.String[]";
    case JavaType::Object: return "java.lang.Object";
  }
  return "?";
}

// A kind is the index of the variant's active alternative, so the enumerators must stay in the
// order of the variant's types: index 6 is Text, the optional string.
const char* ToString(JavaValueKind kind) noexcept {
  switch (kind) {
    case JavaValueKind::Null: return "null";
    case JavaValueKind::Boolean: return "boolean";
    case JavaValueKind::Int: return "int";
    case JavaValueKind::Long: return "long";
    case JavaValueKind::Float: return "float";
    case JavaValueKind::Double: return "double";
    case JavaValueKind::Text: return "text";
    case JavaValueKind::TextArray: return "text array";
    case JavaValueKind::Object: return "object";
    case JavaValueKind::Proxy: return "proxy";
  }
  return "?";
}

// Ignores the handle, so describing a value touches no Java object.
std::string DescribeJavaHandle(const std::shared_ptr<JavaObject>&) { return "object"; }

// Pairs with the extern template in java_value.h; without it the members defined in
// java_value_impl.h would be unresolved at link time.
template class BasicJavaValue<std::shared_ptr<JavaObject>>;

}  // namespace Platform::Android
