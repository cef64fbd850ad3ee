/*
 * Serves plain HTTP/1.x with a parser of its own on bare sockets, and can send raw bytes, pause in
 * mid-reply or drop the connection as scripted. One thread accepts; each connection gets a thread
 * that runs Converse, which reads a request, passes it to the owner's Serve and writes the reply,
 * looping while the connection is kept alive. Bytes read beyond one request stay in a
 * per-connection buffer for the next. Stop has a fixed order: mark stopped, release waiting
 * replies, end the accept thread, shut the sockets down, join the threads, close the descriptors.
 */
#include "testing/raw_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <list>
#include <mutex>
#include <string_view>
#include <thread>

#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace Platform::Testing {
namespace {

// 1 MiB. It is compared before each further read, so the buffer can exceed it by up to one 16 KiB
// chunk.
constexpr size_t kMaxHead = 1 << 20;
constexpr size_t kMaxBody = 256u << 20;

bool ReadMore(int fd, std::string& buffer) {
  char chunk[16384];
  for (;;) {
    ssize_t n = ::recv(fd, chunk, sizeof(chunk), 0);
    if (n > 0) {
      buffer.append(chunk, static_cast<size_t>(n));
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    return false;
  }
}

// send may take only part of the data, so the loop goes on with the rest. MSG_NOSIGNAL turns a
// peer that has gone into an error return instead of a SIGPIPE, which would by default end the
// test process.
bool SendAll(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool ContainsToken(std::string_view list, std::string_view token) {
  for (size_t i = 0; i + token.size() <= list.size(); ++i)
    if (Text::EqualsIgnoreCaseAscii(list.substr(i, token.size()), token)) return true;
  return false;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Request line and header lines of head (which ends in the blank line) into request.
bool ParseHead(const std::string& head, RecordedRequest& request) {
  // The caller passes a head ending in "\r\n\r\n"; the searches for a line end below rely on it
  // and do not check for npos.
  std::string_view rest(head);
  size_t line_end = rest.find("\r\n");
  std::string_view line = rest.substr(0, line_end);
  rest.remove_prefix(line_end + 2);
  // The first and last space bound the target: "GET /a?b=1 HTTP/1.1" gives GET, /a?b=1 and
  // HTTP/1.1. With a single space both positions are equal and the line is refused; a third space
  // ends up inside the target and is refused below.
  size_t first = line.find(' ');
  size_t last = line.rfind(' ');
  if (first == std::string_view::npos || first == last || first == 0) return false;
  request.method = line.substr(0, first);
  request.target = line.substr(first + 1, last - first - 1);
  request.version = line.substr(last + 1);
  if (request.target.empty() || request.target.find(' ') != std::string::npos ||
      !request.version.starts_with("HTTP/"))
    return false;
  request.path = request.target.substr(0, request.target.find('?'));
  while ((line_end = rest.find("\r\n")) != 0) {
    line = rest.substr(0, line_end);
    rest.remove_prefix(line_end + 2);
    size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || line.front() == ' ' ||
        line.front() == '\t')
      return false;
    std::string_view name = line.substr(0, colon);
    if (name.find_first_of(" \t") != std::string_view::npos) return false;
    request.headers.emplace_back(std::string(name), std::string(Trim(line.substr(colon + 1))));
  }
  return true;
}

bool ParseSize(std::string_view text, int base, size_t& out) {
  if (text.empty()) return false;
  size_t value = 0;
  for (char c : text) {
    int digit;
    if (c >= '0' && c <= '9')
      digit = c - '0';
    else if (base == 16 && c >= 'a' && c <= 'f')
      digit = c - 'a' + 10;
    else if (base == 16 && c >= 'A' && c <= 'F')
      digit = c - 'A' + 10;
    else
      return false;
    // Checked before multiplying, so value never passes kMaxBody or overflows. In base 16,
    // "10000000" is exactly 268435456 and passes; for "10000001" the last step compares 16777216
    // with 268435455 / 16 = 16777215 and fails.
    if (value > (kMaxBody - static_cast<size_t>(digit)) / static_cast<size_t>(base)) return false;
    value = value * static_cast<size_t>(base) + static_cast<size_t>(digit);
  }
  out = value;
  return true;
}

bool ReadLine(int fd, std::string& buffer, std::string& line) {
  size_t end;
  while ((end = buffer.find("\r\n")) == std::string::npos) {
    if (buffer.size() > kMaxHead || !ReadMore(fd, buffer)) return false;
  }
  line = buffer.substr(0, end);
  buffer.erase(0, end + 2);
  return true;
}

// out is appended to, not replaced: ReadChunked gathers its chunks in body this way. Bytes past n
// stay in buffer for the next read.
bool ReadExactly(int fd, std::string& buffer, size_t n, std::string& out) {
  while (buffer.size() < n)
    if (!ReadMore(fd, buffer)) return false;
  out.append(buffer, 0, n);
  buffer.erase(0, n);
  return true;
}

bool ReadChunked(int fd, std::string& buffer, std::string& body) {
  std::string line;
  for (;;) {
    if (!ReadLine(fd, buffer, line)) return false;
    size_t size = 0;
    // Chunk extensions after ';' are cut off; without one, find gives npos and substr keeps the
    // whole line. "1a;x=y" gives 26.
    if (!ParseSize(Trim(std::string_view(line).substr(0, line.find(';'))), 16, size)) return false;
    if (body.size() + size > kMaxBody) return false;
    if (size == 0) break;
    std::string crlf;
    if (!ReadExactly(fd, buffer, size, body) || !ReadExactly(fd, buffer, 2, crlf) || crlf != "\r\n")
      return false;
  }
  do {  // trailer fields, ignored
    if (!ReadLine(fd, buffer, line)) return false;
  } while (!line.empty());
  return true;
}

const char* ReasonPhrase(int status) {
  switch (status) {
    case 100:
      return "Continue";
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 204:
      return "No Content";
    case 206:
      return "Partial Content";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 408:
      return "Request Timeout";
    case 413:
      return "Payload Too Large";
    case 429:
      return "Too Many Requests";
    case 500:
      return "Internal Server Error";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    default:
      return "Status";
  }
}

bool HasHeader(const HeaderList& headers, std::string_view name) {
  for (const auto& header : headers)
    if (Text::EqualsIgnoreCaseAscii(header.first, name)) return true;
  return false;
}

std::string Compose(const HttpReply& reply, bool head_request, bool close) {
  std::string out =
      "HTTP/1.1 " + std::to_string(reply.status) + " " + ReasonPhrase(reply.status) + "\r\n";
  for (const auto& [name, value] : reply.headers) out += name + ": " + value + "\r\n";
  if (!reply.content_type.empty() && !HasHeader(reply.headers, "Content-Type"))
    out += "Content-Type: " + reply.content_type + "\r\n";
  if (reply.gzip) out += "Content-Encoding: gzip\r\n";
  // HEAD replies and the statuses 1xx, 204 and 304 have no body; bytes sent after them would be
  // read by a keep-alive client as the start of the next reply.
  const bool bodyless = head_request || reply.status == 204 || reply.status == 304 ||
                        (reply.status >= 100 && reply.status < 200);
  std::string body = bodyless ? std::string() : reply.EncodedBody();
  // A scripted Content-Length or Transfer-Encoding is kept as given, even when it disagrees with
  // the body. For HEAD the length is that of the body left out.
  if (!HasHeader(reply.headers, "Content-Length") &&
      !HasHeader(reply.headers, "Transfer-Encoding") && reply.status != 204 && reply.status != 304)
    out += "Content-Length: " +
           std::to_string(head_request ? reply.EncodedBody().size() : body.size()) + "\r\n";
  if (close && !HasHeader(reply.headers, "Connection")) out += "Connection: close\r\n";
  out += "\r\n";
  out += body;
  return out;
}

bool WantsClose(const RecordedRequest& request) {
  auto connection = request.Header("Connection");
  if (connection && ContainsToken(*connection, "close")) return true;
  // HTTP/1.1 keeps connections open unless told otherwise; HTTP/1.0 closes them unless keep-alive
  // is asked for.
  return request.version == "HTTP/1.0" && !(connection && ContainsToken(*connection, "keep-alive"));
}

}  // namespace

struct RawHttpServer::Impl {
  struct Connection {
    int fd = -1;
    bool open = true;
    std::thread thread;
  };

  RawHttpServer* owner = nullptr;
  std::string host;
  int port = 0;
  int listen_fd = -1;
  int wake_fd = -1;
  std::thread accept_thread;
  mutable std::mutex mu;
  // A list, because each thread holds a reference to its entry and list elements do not move when
  // others are added. Entries stay after their connection ends, for Stop to join the threads.
  std::list<Connection> connections;
  bool stopped = false;

  void AcceptLoop();
  void ServeConnection(Connection& connection);
  void Converse(int fd);
};

void RawHttpServer::Impl::AcceptLoop() {
  for (;;) {
    pollfd fds[2] = {{listen_fd, POLLIN, 0}, {wake_fd, POLLIN, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents) return;
    int fd = ::accept4(listen_fd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    std::lock_guard lock(mu);
    if (stopped) {
      ::close(fd);
      return;
    }
    Connection& connection = connections.emplace_back();
    connection.fd = fd;
    connection.thread = std::thread([this, &connection] { ServeConnection(connection); });
  }
}

void RawHttpServer::Impl::ServeConnection(Connection& connection) {
  Converse(connection.fd);
  // Closing and clearing open happen under one lock; otherwise Stop could shut down a descriptor
  // number that the system had already given to another socket.
  std::lock_guard lock(mu);
  ::close(connection.fd);
  connection.open = false;
}

void RawHttpServer::Impl::Converse(int fd) {
  sockaddr_in peer{};
  socklen_t peer_length = sizeof(peer);
  std::string remote_address;
  int remote_port = 0;
  if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peer_length) == 0) {
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &peer.sin_addr, text, sizeof(text));
    remote_address = text;
    remote_port = ntohs(peer.sin_port);
  }
  const std::string bad_request = Compose(
      HttpReply{
          .status = 400, .body = "test server: malformed request", .content_type = "text/plain"},
      false, true);

  std::string buffer;
  for (;;) {
    size_t end;
    while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
      if (buffer.size() > kMaxHead) {
        SendAll(fd, bad_request);
        return;
      }
      if (!ReadMore(fd, buffer)) return;
    }
    RecordedRequest request;
    // end + 4 takes in the blank line, which ParseHead needs to end its loop. What follows in
    // buffer is the body or the next request.
    request.raw_head = buffer.substr(0, end + 4);
    buffer.erase(0, end + 4);
    request.remote_address = remote_address;
    request.remote_port = remote_port;
    if (!ParseHead(request.raw_head, request)) {
      SendAll(fd, bad_request);
      return;
    }
    if (auto expect = request.Header("Expect"); expect && ContainsToken(*expect, "100-continue"))
      SendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
    // Transfer-Encoding is looked at first, so it wins over Content-Length when both are present.
    // With neither, the request has no body.
    if (auto encoding = request.Header("Transfer-Encoding")) {
      if (!ContainsToken(*encoding, "chunked") || !ReadChunked(fd, buffer, request.body)) {
        SendAll(fd, bad_request);
        return;
      }
    } else if (auto length_text = request.Header("Content-Length")) {
      size_t length = 0;
      if (!ParseSize(*length_text, 10, length)) {
        SendAll(fd, bad_request);
        return;
      }
      if (!ReadExactly(fd, buffer, length, request.body)) return;
    }

    HttpReply reply = owner->Serve(request);
    if (reply.delay.count() > 0 && !owner->WaitUnlessStopping(reply.delay)) return;
    // A stalled reply waits here until the server stops, then falls through to the next line,
    // which ends the connection without an answer.
    if (reply.action == HttpReply::Action::Stall) owner->WaitUntilStopping();
    if (reply.action != HttpReply::Action::Answer) return;
    if (reply.raw) {
      std::string_view bytes = *reply.raw;
      if (reply.hold) {
        // The hold position is capped at the length: with 10 bytes and a hold at 50, all 10 go
        // out, hold runs, and nothing remains to send.
        const size_t first = std::min(reply.raw_hold_at, bytes.size());
        if (!SendAll(fd, bytes.substr(0, first))) return;
        reply.hold();
        bytes.remove_prefix(first);
      }
      SendAll(fd, bytes);
      // Raw bytes need not form a complete reply, so the connection is not used again.
      return;
    }
    bool close = WantsClose(request);
    if (auto connection = [&]() -> std::optional<std::string> {
          for (const auto& [name, value] : reply.headers)
            if (Text::EqualsIgnoreCaseAscii(name, "Connection")) return value;
          return std::nullopt;
        }())
      close = close || ContainsToken(*connection, "close");
    if (!SendAll(fd, Compose(reply, request.method == "HEAD", close)) || close) return;
  }
}

RawHttpServer::RawHttpServer(std::string host) : impl_(std::make_unique<Impl>()) {
  impl_->owner = this;
  impl_->host = std::move(host);
  // sin_port stays 0, so the system picks a free port; getsockname then writes the chosen one back
  // into address.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  if (::inet_pton(AF_INET, impl_->host.c_str(), &address.sin_addr) != 1)
    throw ArgumentException("Not an IPv4 address: " + impl_->host, "host");
  impl_->listen_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  socklen_t length = sizeof(address);
  if (impl_->listen_fd < 0 ||
      ::bind(impl_->listen_fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(impl_->listen_fd, 64) != 0 ||
      ::getsockname(impl_->listen_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    // Kept first, since close may overwrite errno. The destructor does not run after a throw from
    // here, so the socket is closed by hand.
    int error = errno;
    if (impl_->listen_fd >= 0) ::close(impl_->listen_fd);
    throw SocketException("Cannot listen on " + impl_->host, error);
  }
  impl_->port = ntohs(address.sin_port);
  impl_->wake_fd = ::eventfd(0, EFD_CLOEXEC);
  if (impl_->wake_fd < 0) {
    int error = errno;
    ::close(impl_->listen_fd);
    throw SocketException("eventfd() failed", error);
  }
  // Started last: the server's threads read listen_fd, wake_fd and owner without locking, so these
  // have to be set by now.
  impl_->accept_thread = std::thread([impl = impl_.get()] { impl->AcceptLoop(); });
}

RawHttpServer::~RawHttpServer() { Stop(); }

void RawHttpServer::Stop() {
  {
    std::lock_guard lock(impl_->mu);
    if (impl_->stopped) return;
    impl_->stopped = true;
  }
  // Comes before the joins: a thread waiting in WaitUnlessStopping or WaitUntilStopping would
  // otherwise hold them up.
  BeginStopping();
  uint64_t one = 1;
  [[maybe_unused]] ssize_t written = ::write(impl_->wake_fd, &one, sizeof(one));
  impl_->accept_thread.join();
  {
    // shutdown makes a blocked recv return, so ReadMore fails and the thread leaves Converse. The
    // lock is released before the joins, as ServeConnection needs it to finish.
    std::lock_guard lock(impl_->mu);
    for (auto& connection : impl_->connections)
      if (connection.open) ::shutdown(connection.fd, SHUT_RDWR);
  }
  // No connection is added any more; each thread only flips its own entry's flag.
  for (auto& connection : impl_->connections) connection.thread.join();
  ::close(impl_->listen_fd);
  ::close(impl_->wake_fd);
}

const std::string& RawHttpServer::Host() const { return impl_->host; }
int RawHttpServer::Port() const { return impl_->port; }
std::string RawHttpServer::BaseUrl() const {
  return "http://" + impl_->host + ":" + std::to_string(impl_->port);
}

// Entries are never removed, so closed connections count too.
size_t RawHttpServer::ConnectionCount() const {
  std::lock_guard lock(impl_->mu);
  return impl_->connections.size();
}

}  // namespace Platform::Testing
