#include "platform/base/thread_number.h"

#include <atomic>

namespace Platform {

int ManagedThreadId() {
  static std::atomic<int> next{1};
  thread_local int id = next.fetch_add(1);
  return id;
}

}  // namespace Platform
