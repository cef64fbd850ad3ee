// A loopback HTTP or HTTPS server for tests: started on a free port by the constructor,
// stopped by the destructor, recording every request and answering scripted replies (see
// scripted_server.h).
//
//   HttpServer backend;                                         // http://127.0.0.1:<port>
//   backend.Reply("/Role/RoleUpgrade", 200, R"({"role":{"level":2}})");
//
//   TestPki pki;                                                // https with a generated chain
//   HttpServer secure({.cert_chain_path = pki.Leaf().chain_path, .key_path = pki.Leaf().key_path});
//
// Clients reach a DNS name on it by mapping the name to the server's address (libcurl:
// CURLOPT_RESOLVE "name:port:127.0.0.1") and using BaseUrl("name").
//
// TCP_NODELAY is on: without it every keep-alive request waits for a delayed acknowledgement.
// Replies go out as scripted: the server never compresses a reply on its own, whatever the
// request's Accept-Encoding. Stopping closes idle keep-alive connections and stalled replies
// at once, so a client that keeps its connections open does not hold the test up.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "testing/scripted_server.h"

namespace Platform::Testing {

struct HttpServerOptions {
  // Any 127.0.0.x address.
  std::string host = "127.0.0.1";
  // HTTPS when set: PEM files of the certificate chain (leaf first, then intermediates) and of
  // its private key.
  std::string cert_chain_path{};
  std::string key_path{};
  // When set, the TLS handshake requires a client certificate issued under these PEM CAs.
  std::string client_ca_path{};
  // Connections served at once (each keep-alive connection holds one while it is open).
  int threads = 16;
};

class HttpServer : public ScriptedServer {
 public:
  // Throws InvalidOperationException when the certificate files cannot be used or the address
  // cannot be bound.
  explicit HttpServer(HttpServerOptions options = {});
  ~HttpServer();

  bool IsHttps() const;
  const std::string& Host() const;
  int Port() const;
  // "http(s)://<host>:<port>", with host_name in place of the address when given.
  std::string BaseUrl(std::string_view host_name = {}) const;

  // Stops early (the destructor does it otherwise): no new connections, every open one closed.
  void Stop();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Platform::Testing
