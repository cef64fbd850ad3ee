// Internal: where the connections of a client with a connect hook go. The hook is asked once
// per host and port; the target it gives is kept while transfers use it or connections made
// to it stay open, so requests over a kept-alive connection pay no lookup and never change
// target. When the last of them ends, the next request asks the hook again.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/http/http_client.h"

namespace Platform::Http::detail {

struct Transfer;

class ConnectionRoutes : public std::enable_shared_from_this<ConnectionRoutes> {
 public:
  explicit ConnectionRoutes(ConnectCallback hook);

  // Counts transfer (its routes and route are set) as a user of its route and hands it to its
  // loop: at once when the route is known (on this
  // thread when start_here, else queued), or once the hook has answered. The hook is never
  // asked on the main thread. A failed lookup fails the transfers that waited for it.
  void Route(const std::shared_ptr<Transfer>& transfer, bool start_here);

  // The transfer ended.
  void Release(Transfer& transfer);
  // A connection of the route was opened or closed.
  void SocketOpened(int fd, const std::string& route);
  void SocketClosed(int fd);

 private:
  struct Entry {
    bool ready = false;
    bool looking = false;
    ConnectTarget target;
    int users = 0;  // unfinished transfers and open sockets
    std::vector<std::shared_ptr<Transfer>> waiting;
  };
  void ReleaseLocked(const std::string& route);
  void Lookup(const std::string& route, ConnectContext context);
  void Resolved(const std::string& route, const Task<ConnectTarget>& target);
  static void Apply(Transfer& transfer, const ConnectTarget& target);
  static void Launch(const std::shared_ptr<Transfer>& transfer, bool start_here);

  ConnectCallback hook_;
  std::mutex mu_;
  std::unordered_map<std::string, Entry> routes_;
  std::unordered_map<int, std::string> sockets_;
};

}  // namespace Platform::Http::detail
