/*
 * Lets the kernel pick a TCP port, and closes the socket on success and on failure alike.
 */
#include "testing/free_port.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/errors.h"

namespace Platform::Testing {

int FreePort(const std::string& host) {
  // Zeroed, so sin_port is 0, which asks bind for a port of the kernel's choice.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (::inet_pton(AF_INET, host.c_str(), &address.sin_addr) != 1)
    throw ArgumentException("Not an IPv4 address: " + host, "host");
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) throw SocketException("socket() failed", errno);
  socklen_t length = sizeof(address);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Saved first, because close may overwrite errno.
    int error = errno;
    ::close(fd);
    throw SocketException("Cannot bind a free port on " + host, error);
  }
  ::close(fd);
  // getsockname has filled in the chosen port in network byte order.
  return ntohs(address.sin_port);
}

}  // namespace Platform::Testing
