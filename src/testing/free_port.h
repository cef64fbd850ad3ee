// A TCP port that is free on a loopback address right now, for servers that cannot bind port 0
// themselves (an external broker, a restart on a known port). The port is released before it
// is returned, so another process may take it first: callers that start a server on it retry
// with a new port when the bind fails.
#pragma once

#include <string>

namespace Platform::Testing {

// Binds host:0, reads the port the kernel chose and closes the socket. SocketException when the
// address cannot be bound.
int FreePort(const std::string& host = "127.0.0.1");

}  // namespace Platform::Testing
