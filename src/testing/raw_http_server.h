// A small plain-HTTP/1.1 server of our own for tests that must see a request's exact bytes:
// each recorded request carries its raw head (request line and header lines in the order and
// case they arrived) besides the parsed fields, and replies can be given as verbatim bytes
// (HttpReply::raw) to send malformed or unusual answers. Scripting is the same as HttpServer's
// (see scripted_server.h).
//
//   RawHttpServer server;
//   server.Reply("/ping", 200, "pong");
//   ... a client sends GET <server.BaseUrl()>/ping ...
//   EXPECT_TRUE(server.Requests()[0].raw_head.starts_with("GET /ping HTTP/1.1\r\n"));
//
// Understands Content-Length and chunked request bodies and "Expect: 100-continue"; keeps a
// connection open between requests unless the request or the reply says "Connection: close"
// or the reply was raw. A request it cannot parse is answered 400 and not recorded.
// TCP_NODELAY is on.
#pragma once

#include <memory>
#include <string>

#include "testing/scripted_server.h"

namespace Platform::Testing {

class RawHttpServer : public ScriptedServer {
 public:
  // Listens on host (any 127.0.0.x address) on a free port; SocketException when it cannot.
  explicit RawHttpServer(std::string host = "127.0.0.1");
  ~RawHttpServer();

  const std::string& Host() const;
  int Port() const;
  // "http://<host>:<port>".
  std::string BaseUrl() const;
  // Connections accepted so far.
  size_t ConnectionCount() const;

  // Stops early (the destructor does it otherwise): no new connections, every open one closed.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Testing
