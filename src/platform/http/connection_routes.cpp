#include "platform/http/connection_routes.h"

#include "platform/async/main_thread.h"
#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
#include "platform/http/transfer.h"
#include "platform/http/transfer_loop.h"

namespace Platform::Http::detail {
namespace {

// The request's failure from a connect hook's fault: a cancellation ends it as a cancelled
// task, as every other cancellation of a request does.
std::exception_ptr ConnectFailure(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const TaskCanceledException&) {
    return error;
  } catch (const OperationCanceledException& e) {
    return std::make_exception_ptr(TaskCanceledException(e.Message(), error));
  } catch (const HttpRequestException&) {
    return error;
  } catch (const std::exception& e) {
    return std::make_exception_ptr(HttpRequestException(e.what(), error));
  } catch (...) {
    return std::make_exception_ptr(HttpRequestException("The connection could not be made.", error));
  }
}

}  // namespace

ConnectionRoutes::ConnectionRoutes(ConnectCallback hook) : hook_(std::move(hook)) {}

void ConnectionRoutes::Apply(Transfer& t, const ConnectTarget& target) {
  t.connect_address = target.address;
  t.configure_socket = target.configure_socket;
}

void ConnectionRoutes::Launch(const std::shared_ptr<Transfer>& t, bool start_here) {
  auto loop = t->loop.lock();
  if (!loop) {
    Complete(*t, std::make_exception_ptr(TaskCanceledException("The HTTP client was disposed.")),
             &ThreadPoolContinuations());
    return;
  }
  if (start_here)
    loop->StartHere(t);
  else
    loop->Start(t);
}

void ConnectionRoutes::Route(const std::shared_ptr<Transfer>& t, bool start_here) {
  const std::string& route = t->route;
  bool ready = false;
  bool lookup = false;
  {
    std::lock_guard lock(mu_);
    if (t->finished) return;  // cancelled on its way here
    Entry& entry = routes_[route];
    ++entry.users;
    t->routed = true;
    ready = entry.ready;
    if (ready) {
      Apply(*t, entry.target);
    } else {
      entry.waiting.push_back(t);
      lookup = !entry.looking;
      entry.looking = true;
    }
  }
  if (ready)
    Launch(t, start_here);
  else if (lookup)
    Lookup(route, ConnectContext{t->host, t->port});
}

void ConnectionRoutes::Lookup(const std::string& route, ConnectContext context) {
  // The lookup is shared by every request that waits for it, so no one request's token ends
  // it; each request's own cancellation ends that request alone.
  auto run = [self = shared_from_this(), route, context = std::move(context)] {
    Task<ConnectTarget> target;
    try {
      target = self->hook_(context, CancellationToken{});
    } catch (...) {
      target = Task<ConnectTarget>::FromException(std::current_exception());
    }
    target.OnCompleted([self, route, target] { self->Resolved(route, target); });
  };
  // The hook may block on its lookup; the main thread never waits for it.
  if (MainThread::IsCurrent())
    ThreadPool::Shared().Post(std::move(run));
  else
    run();
}

void ConnectionRoutes::Resolved(const std::string& route, const Task<ConnectTarget>& target) {
  std::vector<std::shared_ptr<Transfer>> waiting;
  std::exception_ptr failure;
  {
    std::lock_guard lock(mu_);
    Entry& entry = routes_[route];
    waiting.swap(entry.waiting);
    entry.looking = false;
    if (target.IsCompletedSuccessfully()) {
      entry.ready = true;
      entry.target = target.Result();
      for (auto& t : waiting) Apply(*t, entry.target);
    } else {
      failure = ConnectFailure(target.Exception());
    }
    // Everyone who waited gave up already: nothing holds the answer.
    if (entry.users <= 0) routes_.erase(route);
  }
  for (auto& t : waiting) {
    if (!failure) {
      Launch(t, false);
      continue;
    }
    Complete(*t, failure, &ThreadPoolContinuations());
    if (auto loop = t->loop.lock()) loop->Wake();
  }
}

void ConnectionRoutes::Release(Transfer& t) {
  std::lock_guard lock(mu_);
  if (!t.routed) return;
  t.routed = false;
  ReleaseLocked(t.route);
}

void ConnectionRoutes::ReleaseLocked(const std::string& route) {
  auto it = routes_.find(route);
  if (it == routes_.end()) return;
  if (--it->second.users <= 0 && !it->second.looking) routes_.erase(it);
}

void ConnectionRoutes::SocketOpened(int fd, const std::string& route) {
  std::lock_guard lock(mu_);
  auto it = routes_.find(route);
  if (it == routes_.end()) return;
  ++it->second.users;
  sockets_[fd] = route;
}

void ConnectionRoutes::SocketClosed(int fd) {
  std::lock_guard lock(mu_);
  auto it = sockets_.find(fd);
  if (it == sockets_.end()) return;
  std::string route = std::move(it->second);
  sockets_.erase(it);
  ReleaseLocked(route);
}

}  // namespace Platform::Http::detail
