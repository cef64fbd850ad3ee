// A small stable number per thread, handed out in the order threads first ask: log lines name
// their threads by it.
#pragma once

namespace Platform {

int ManagedThreadId();

}  // namespace Platform
