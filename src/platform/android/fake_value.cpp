/*
 * Gives fake object handles a printable id and instantiates the Java value template for them.
 */
#include "platform/android/fake_android.h"
#include "platform/android/java_value_impl.h"

namespace Platform::Android {

std::string DescribeJavaHandle(FakeObject object) { return "object#" + std::to_string(object.Id()); }

template class BasicJavaValue<FakeObject>;

}  // namespace Platform::Android
