// The Debian build of the HTTP library is a shared library compiled with OpenSSL, zlib and
// Brotli support; its classes change layout with these switches, so all three must match it.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include "testing/http_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/text.h"

namespace Platform::Testing {
namespace {

// A write to a connection the peer (or a scripted close) has shut down must fail, not kill the
// test process; TLS writes go through write(2), which raises SIGPIPE.
void IgnoreSigpipe() {
  static std::once_flag once;
  std::call_once(once, [] { ::signal(SIGPIPE, SIG_IGN); });
}

// Addresses the library adds to the request's headers itself.
bool IsLibraryHeader(const std::string& name) {
  return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" ||
         name == "LOCAL_PORT";
}

std::string NameText(X509_NAME* name) {
  BIO* bio = BIO_new(BIO_s_mem());
  X509_NAME_print_ex(bio, name, 0, XN_FLAG_RFC2253);
  char* data = nullptr;
  long length = BIO_get_mem_data(bio, &data);
  std::string text(data, static_cast<size_t>(length));
  BIO_free(bio);
  return text;
}

// The accepted sockets of this process whose local end is host:port (and whose peer port is
// remote_port, when given). The library does not hand out its sockets, so they are found by
// the kernel's socket table and the inodes behind our descriptors, without touching any
// descriptor that other threads own.
std::vector<int> ServerSockets(const std::string& host, int port, int remote_port = -1, bool listening = false) {
  std::vector<int> fds;
  in_addr address{};
  if (::inet_pton(AF_INET, host.c_str(), &address) != 1) return fds;
  std::set<unsigned long> inodes;
  std::ifstream table("/proc/self/net/tcp");
  std::string line;
  std::getline(table, line);  // column names
  while (std::getline(table, line)) {
    // "sl local rem st tx:rx tr:when retransmits uid timeout inode ..."; addresses as
    // hexadecimal IP:port, the IP as the raw 32-bit value.
    std::istringstream fields(line);
    std::string slot, local, remote, state, queues, timer, retransmits, uid, timeout;
    unsigned long inode = 0;
    if (!(fields >> slot >> local >> remote >> state >> queues >> timer >> retransmits >> uid >>
          timeout >> inode))
      continue;
    auto split = [](const std::string& text, unsigned long& ip, unsigned long& p) {
      size_t colon = text.find(':');
      if (colon == std::string::npos) return false;
      char* end = nullptr;
      ip = std::strtoul(text.c_str(), &end, 16);
      if (end != text.c_str() + colon) return false;
      p = std::strtoul(text.c_str() + colon + 1, &end, 16);
      return *end == '\0';
    };
    unsigned long local_ip = 0, local_port = 0, remote_ip = 0, peer_port = 0;
    if (!split(local, local_ip, local_port) || !split(remote, remote_ip, peer_port)) continue;
    if ((state == "0A") != listening) continue;  // 0A: listening
    if (local_ip != address.s_addr || local_port != static_cast<unsigned long>(port)) continue;
    if (remote_port >= 0 && peer_port != static_cast<unsigned long>(remote_port)) continue;
    if (inode != 0) inodes.insert(inode);
  }
  if (inodes.empty()) return fds;
  DIR* dir = ::opendir("/proc/self/fd");
  if (!dir) return fds;
  while (dirent* entry = ::readdir(dir)) {
    std::string link_path = std::string("/proc/self/fd/") + entry->d_name;
    char target[64] = {};
    ssize_t n = ::readlink(link_path.c_str(), target, sizeof(target) - 1);
    if (n <= 0) continue;
    unsigned long inode = 0;
    if (std::sscanf(target, "socket:[%lu]", &inode) == 1 && inodes.count(inode))
      fds.push_back(std::atoi(entry->d_name));
  }
  ::closedir(dir);
  return fds;
}

// Shuts the sockets down without closing them: the library still owns and closes them.
void ShutDownConnections(const std::string& host, int port, int remote_port = -1) {
  for (int fd : ServerSockets(host, port, remote_port)) ::shutdown(fd, SHUT_RDWR);
}

bool SetUpTls(SSL_CTX& ctx, const HttpServerOptions& options) {
  if (SSL_CTX_use_certificate_chain_file(&ctx, options.cert_chain_path.c_str()) != 1 ||
      SSL_CTX_use_PrivateKey_file(&ctx, options.key_path.c_str(), SSL_FILETYPE_PEM) != 1 ||
      SSL_CTX_check_private_key(&ctx) != 1)
    return false;
  // Accepting every name keeps the name the client sent readable from the connection.
  SSL_CTX_set_tlsext_servername_callback(
      &ctx, +[](SSL*, int*, void*) { return SSL_TLSEXT_ERR_OK; });
  if (!options.client_ca_path.empty()) {
    STACK_OF(X509_NAME)* names = SSL_load_client_CA_file(options.client_ca_path.c_str());
    if (!names ||
        SSL_CTX_load_verify_locations(&ctx, options.client_ca_path.c_str(), nullptr) != 1) {
      if (names) sk_X509_NAME_pop_free(names, X509_NAME_free);
      return false;
    }
    SSL_CTX_set_client_CA_list(&ctx, names);
    SSL_CTX_set_verify(&ctx, SSL_VERIFY_PEER | SSL_VERIFY_FAIL_IF_NO_PEER_CERT, nullptr);
  }
  return true;
}

}  // namespace

struct HttpServer::Impl {
  HttpServer* owner = nullptr;
  HttpServerOptions options;
  std::unique_ptr<httplib::Server> server;
  int port = -1;
  std::thread thread;
  std::mutex mu;
  std::condition_variable cv;
  bool finished = false;
  bool stopped = false;

  void OnRequest(const httplib::Request& req, httplib::Response& res);
  void CloseConnection(const httplib::Request& req, httplib::Response& res);
};

void HttpServer::Impl::CloseConnection(const httplib::Request& req, httplib::Response& res) {
  if (req.ssl)
    ::shutdown(SSL_get_fd(req.ssl), SHUT_RDWR);
  else
    ShutDownConnections(options.host, port, req.remote_port);
  // Whatever the library then tries to write fails on the shut socket and it closes it.
  res.status = 500;
  res.set_header("Connection", "close");
}

void HttpServer::Impl::OnRequest(const httplib::Request& req, httplib::Response& res) {
  RecordedRequest request;
  request.method = req.method;
  request.target = req.target;
  request.path = req.target.substr(0, req.target.find('?'));
  request.version = req.version;
  for (const auto& [name, value] : req.headers)
    if (!IsLibraryHeader(name)) request.headers.emplace_back(name, value);
  request.body = req.body;
  request.remote_address = req.remote_addr;
  request.remote_port = req.remote_port;
  if (req.ssl) {
    if (const char* name = SSL_get_servername(req.ssl, TLSEXT_NAMETYPE_host_name))
      request.sni = name;
    if (X509* peer = SSL_get0_peer_certificate(req.ssl))
      request.client_certificate_subject = NameText(X509_get_subject_name(peer));
  }

  // The library would compress the reply for an Accept-Encoding and cut it to a Range on its
  // own; the request object is the library's own non-const one, handed to handlers as const.
  auto& mutable_req = const_cast<httplib::Request&>(req);
  mutable_req.headers.erase("Accept-Encoding");
  mutable_req.ranges.clear();

  HttpReply reply = owner->Serve(request);
  if (reply.delay.count() > 0 && !owner->WaitUnlessStopping(reply.delay)) {
    CloseConnection(req, res);
    return;
  }
  switch (reply.action) {
    case HttpReply::Action::Stall:
      owner->WaitUntilStopping();
      CloseConnection(req, res);
      return;
    case HttpReply::Action::Close:
      CloseConnection(req, res);
      return;
    case HttpReply::Action::Answer:
      break;
  }
  res.status = reply.status;
  bool has_content_type = false;
  for (const auto& [name, value] : reply.headers) {
    res.headers.emplace(name, value);
    if (Text::EqualsIgnoreCaseAscii(name, "Content-Type")) has_content_type = true;
  }
  if (!has_content_type && !reply.content_type.empty())
    res.set_header("Content-Type", reply.content_type);
  if (reply.gzip) res.set_header("Content-Encoding", "gzip");
  res.body = reply.EncodedBody();
}

HttpServer::HttpServer(HttpServerOptions options) : impl_(std::make_unique<Impl>()) {
  IgnoreSigpipe();
  impl_->owner = this;
  impl_->options = std::move(options);
  const HttpServerOptions& opts = impl_->options;
  if (opts.cert_chain_path.empty()) {
    impl_->server = std::make_unique<httplib::Server>();
  } else {
    auto tls =
        std::make_unique<httplib::SSLServer>([&opts](SSL_CTX& ctx) { return SetUpTls(ctx, opts); });
    if (!tls->is_valid())
      throw InvalidOperationException(
          "Cannot serve HTTPS with " + opts.cert_chain_path + " and " + opts.key_path +
          (opts.client_ca_path.empty() ? "" : " and " + opts.client_ca_path));
    impl_->server = std::move(tls);
  }
  httplib::Server& server = *impl_->server;
  server.set_tcp_nodelay(true);
  server.set_keep_alive_max_count(1000000);
  const size_t threads = static_cast<size_t>(std::max(1, opts.threads));
  server.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  auto handler = [impl = impl_.get()](const httplib::Request& req, httplib::Response& res) {
    impl->OnRequest(req, res);
  };
  const char* every_path = R"([\s\S]*)";
  server.Get(every_path, handler);
  server.Post(every_path, handler);
  server.Put(every_path, handler);
  server.Patch(every_path, handler);
  server.Delete(every_path, handler);
  server.Options(every_path, handler);

  impl_->port = server.bind_to_any_port(opts.host);
  if (impl_->port < 0) throw InvalidOperationException("Cannot listen on " + opts.host);
  // The library listens with a backlog of 5: a burst of connects (a client opening dozens at
  // once) would lose SYNs and wait a second for each retry.
  for (int fd : ServerSockets(opts.host, impl_->port, -1, true)) ::listen(fd, SOMAXCONN);
  impl_->thread = std::thread([impl = impl_.get()] {
    impl->server->listen_after_bind();
    std::lock_guard lock(impl->mu);
    impl->finished = true;
    impl->cv.notify_all();
  });
  // Stop() does nothing until the server runs, so wait for that before handing it out.
  std::unique_lock lock(impl_->mu);
  while (!server.is_running() && !impl_->finished)
    impl_->cv.wait_for(lock, std::chrono::milliseconds(1));
}

HttpServer::~HttpServer() { Stop(); }

void HttpServer::Stop() {
  {
    std::lock_guard lock(impl_->mu);
    if (impl_->stopped) return;
    impl_->stopped = true;
  }
  BeginStopping();
  impl_->server->stop();
  // Idle keep-alive connections would hold their threads for the whole keep-alive time.
  std::unique_lock lock(impl_->mu);
  while (!impl_->finished) {
    lock.unlock();
    ShutDownConnections(impl_->options.host, impl_->port);
    lock.lock();
    impl_->cv.wait_for(lock, std::chrono::milliseconds(20), [&] { return impl_->finished; });
  }
  lock.unlock();
  impl_->thread.join();
}

bool HttpServer::IsHttps() const { return !impl_->options.cert_chain_path.empty(); }
const std::string& HttpServer::Host() const { return impl_->options.host; }
int HttpServer::Port() const { return impl_->port; }

std::string HttpServer::BaseUrl(std::string_view host_name) const {
  return std::string(IsHttps() ? "https://" : "http://") +
         (host_name.empty() ? Host() : std::string(host_name)) + ":" + std::to_string(Port());
}

}  // namespace Platform::Testing
