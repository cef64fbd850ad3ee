/*
 * Checks the test certificate authority, two scripted HTTP servers and an MQTT broker wrapper by
 * driving them with real clients over loopback: libcurl for HTTP and TLS, bare sockets for
 * malformed HTTP and hand-built MQTT packets. An HTTP test scripts replies first, sends requests
 * through Fetch or a reused Curl, then compares what the client got with what the server recorded.
 * ResolveTo ties a certificate's host name to loopback, so name checks run without DNS.
 * Certificate files live in the TestPki's temp folder, so a test declares its TestPki before the
 * servers and requests that use those paths.
 */
#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/base/errors.h"
#include "testing/http_server.h"
#include "testing/mosquitto_broker.h"
#include "testing/raw_http_server.h"
#include "testing/test_pki.h"

namespace Platform::Testing {
namespace {

using namespace std::chrono_literals;

// ---- a small libcurl client -------------------------------------------------------------

struct CurlRequest {
  std::string method = "GET";
  // Unset leaves libcurl without a body option, while an empty string still sends a request with a
  // zero-length body.
  std::optional<std::string> body{};
  std::vector<std::string> headers{};
  std::vector<std::string> resolve{};
  // Empty keeps libcurl's default trust store; a path replaces it.
  std::string ca_bundle{};
  std::string client_cert{};
  std::string client_key{};
  std::string pinned_public_key{};
  std::string range{};
  bool accept_encoding = false;
  // Limits the whole transfer, connecting included. It is a long because libcurl reads this option
  // from its variable arguments as a long.
  long timeout_ms = 5000;
};

// The transfer outcome and the HTTP status are separate: a 404 or 500 still has code CURLE_OK, and
// status stays 0 when no response arrived. The headers string holds the raw header lines, status
// line and CRLFs included.
struct CurlResult {
  CURLcode code = CURLE_OK;
  long status = 0;
  std::string body{};
  std::string headers{};
};

// One easy handle: requests through the same Curl reuse its connection.
class Curl {
 public:
  Curl() {
    // The tests also use libcurl from a second thread, so call_once makes the process-wide setup
    // run a single time before a handle exists.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    handle_ = curl_easy_init();
  }
  ~Curl() { curl_easy_cleanup(handle_); }
  Curl(const Curl&) = delete;
  Curl& operator=(const Curl&) = delete;

  // Builds the options from scratch for each call, runs the transfer synchronously and returns
  // whatever was collected, even after a failure.
  CurlResult Perform(const std::string& url, const CurlRequest& request = {}) {
    CurlResult result;
    // Clears the previous call's options, including pointers to its freed lists and its local
    // result, but keeps live connections. That is what lets successive calls share one connection.
    curl_easy_reset(handle_);
    curl_easy_setopt(handle_, CURLOPT_URL, url.c_str());
    // Keeps libcurl from using signals for timeouts, which would be unsafe in a process with
    // several threads.
    curl_easy_setopt(handle_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle_, CURLOPT_TIMEOUT_MS, request.timeout_ms);
    // Changes only the method word that is sent. Whether a body goes out is decided by the POST
    // options below, so "POST" without a body sends none.
    curl_easy_setopt(handle_, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.body) {
      curl_easy_setopt(handle_, CURLOPT_POSTFIELDS, request.body->c_str());
      // libcurl keeps the body pointer without copying, so the request must live until the
      // transfer ends. The explicit size allows zero bytes inside the body.
      curl_easy_setopt(handle_, CURLOPT_POSTFIELDSIZE, static_cast<long>(request.body->size()));
    }
    curl_slist* headers = nullptr;
    for (const auto& header : request.headers) headers = curl_slist_append(headers, header.c_str());
    // With no extra headers the list is null, which is libcurl's default. The list is not copied
    // and must stay allocated until the transfer is done.
    curl_easy_setopt(handle_, CURLOPT_HTTPHEADER, headers);
    curl_slist* resolve = nullptr;
    for (const auto& entry : request.resolve) resolve = curl_slist_append(resolve, entry.c_str());
    curl_easy_setopt(handle_, CURLOPT_RESOLVE, resolve);
    if (!request.ca_bundle.empty())
      curl_easy_setopt(handle_, CURLOPT_CAINFO, request.ca_bundle.c_str());
    if (!request.client_cert.empty()) {
      curl_easy_setopt(handle_, CURLOPT_SSLCERT, request.client_cert.c_str());
      curl_easy_setopt(handle_, CURLOPT_SSLKEY, request.client_key.c_str());
    }
    if (!request.pinned_public_key.empty())
      curl_easy_setopt(handle_, CURLOPT_PINNEDPUBLICKEY, request.pinned_public_key.c_str());
    if (!request.range.empty()) curl_easy_setopt(handle_, CURLOPT_RANGE, request.range.c_str());
    // Both offers gzip to the server and makes libcurl decompress the reply, so result.body holds
    // the decoded text while result.headers still shows Content-Encoding.
    if (request.accept_encoding) curl_easy_setopt(handle_, CURLOPT_ACCEPT_ENCODING, "gzip");
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, &Append);
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, &result.body);
    // Header lines go through the same callback as the body, just into another string.
    curl_easy_setopt(handle_, CURLOPT_HEADERFUNCTION, &Append);
    curl_easy_setopt(handle_, CURLOPT_HEADERDATA, &result.headers);
    result.code = curl_easy_perform(handle_);
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &result.status);
    curl_slist_free_all(headers);
    curl_slist_free_all(resolve);
    return result;
  }

 private:
  static size_t Append(char* data, size_t size, size_t count, void* out) {
    // The data has no terminating zero, so the length must be passed. Returning any other number
    // than the bytes received would make libcurl abort the transfer.
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
  }

  CURL* handle_;
};

// Uses a fresh handle, so each call opens its own connection and closes it on return. Tests about
// connection reuse need a Curl object of their own.
CurlResult Fetch(const std::string& url, const CurlRequest& request = {}) {
  Curl curl;
  return curl.Perform(url, request);
}

std::string ResolveTo(const std::string& name, int port) {
  return name + ":" + std::to_string(port) + ":127.0.0.1";
}

// ---- HttpServer over TLS ----------------------------------------------------------------

TEST(HttpServer, HttpsVerifiesTheGeneratedChainAndRecordsTheRequest) {
  TestPki pki({.dns_names = {"api.korvane.test"}});
  HttpServer server({.cert_chain_path = pki.Leaf().chain_path, .key_path = pki.Leaf().key_path});
  server.Reply("POST", "/Role/RoleUpgrade",
               {.status = 201, .body = R"({"level":2})", .headers = {{"X-Reply", "yes"}}});

  // The URL carries the certificate's name, not an address, so SNI and the name check both see
  // "api.korvane.test" while the resolve entry leads to loopback.
  auto result = Fetch(server.BaseUrl("api.korvane.test") + "/Role/RoleUpgrade?a=1&b=%20",
                      {.method = "POST",
                       .body = R"({"roleId":"r1"})",
                       .headers = {"Content-Type: application/json", "X-Trace: t-1"},
                       .resolve = {ResolveTo("api.korvane.test", server.Port())},
                       .ca_bundle = pki.CaBundlePath()});

  ASSERT_EQ(result.code, CURLE_OK) << curl_easy_strerror(result.code);
  EXPECT_EQ(result.status, 201);
  EXPECT_EQ(result.body, R"({"level":2})");
  EXPECT_NE(result.headers.find("X-Reply: yes\r\n"), std::string::npos);
  ASSERT_EQ(server.RequestCount(), 1u);
  const RecordedRequest request = server.Requests()[0];
  EXPECT_EQ(request.method, "POST");
  // The target keeps the query and the undecoded %20; the path stops before the question mark.
  EXPECT_EQ(request.target, "/Role/RoleUpgrade?a=1&b=%20");
  EXPECT_EQ(request.path, "/Role/RoleUpgrade");
  EXPECT_EQ(request.sni, "api.korvane.test");
  EXPECT_EQ(request.body, R"({"roleId":"r1"})");
  // The header was sent as "X-Trace", so this lookup also shows that names match regardless of
  // case.
  EXPECT_EQ(request.Header("x-trace"), "t-1");
  EXPECT_EQ(request.remote_address, "127.0.0.1");
  EXPECT_EQ(request.HeaderCount("REMOTE_ADDR"), 0u)
      << "the library's own pseudo-headers are not recorded";
  // This server was given no client CA and the request offers no certificate, so there is no
  // subject to record.
  EXPECT_TRUE(request.client_certificate_subject.empty());

  // Unusable certificate files are the caller's error, reported by the constructor.
  EXPECT_THROW(
      HttpServer({.cert_chain_path = pki.Dir() + "/missing.pem", .key_path = pki.Leaf().key_path}),
      InvalidOperationException);
  // Both files exist here, but the key belongs to a different leaf than the certificate.
  EXPECT_THROW(HttpServer({.cert_chain_path = pki.Leaf().chain_path,
                           .key_path = pki.ExpiredLeaf().key_path}),
               InvalidOperationException);
}

TEST(HttpServer, BadCertificatesFailVerification) {
  TestPki pki;
  // served is a reference into the TestPki, which must therefore outlive the table. Each row
  // breaks one thing: the expired root, for instance, is itself given as the trust anchor, so its
  // dates are at fault and not an unknown issuer.
  struct Case {
    const char* name;
    const CertificateFiles& served;
    std::string trusted{};
  } cases[] = {
      {"expired leaf", pki.ExpiredLeaf(), pki.CaBundlePath()},
      {"name mismatch", pki.WrongNameLeaf(), pki.CaBundlePath()},
      {"self-signed leaf", pki.SelfSignedLeaf(), pki.CaBundlePath()},
      {"expired root", pki.LeafOfExpiredRoot(), pki.ExpiredRoot().cert_path},
      {"leaf without its intermediate", pki.Leaf(), pki.CaBundlePath()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Turned into a std::string so the text is compared, not the pointers. This case serves the
    // bare certificate; a client that knows only the root then has no link from the leaf to it.
    bool leaf_only = std::string(c.name) == "leaf without its intermediate";
    HttpServer server({.cert_chain_path = leaf_only ? c.served.cert_path : c.served.chain_path,
                       .key_path = c.served.key_path});
    auto result =
        Fetch(server.BaseUrl("localhost") + "/",
              {.resolve = {ResolveTo("localhost", server.Port())}, .ca_bundle = c.trusted});
    EXPECT_EQ(result.code, CURLE_PEER_FAILED_VERIFICATION) << curl_easy_strerror(result.code);
    // The client gives up during the handshake, before sending any HTTP, so nothing may be
    // recorded.
    EXPECT_EQ(server.RequestCount(), 0u);
  }
}

TEST(HttpServer, RequiresAClientCertificateWhenAsked) {
  TestPki pki;
  HttpServer server({.cert_chain_path = pki.Leaf().chain_path,
                     .key_path = pki.Leaf().key_path,
                     .client_ca_path = pki.CaBundlePath()});
  server.Reply("/", 200, "hello");
  CurlRequest request{.resolve = {ResolveTo("localhost", server.Port())},
                      .ca_bundle = pki.CaBundlePath()};
  const std::string url = server.BaseUrl("localhost") + "/";

  // Only failure is asserted, not a code: under TLS 1.3 the client can finish its side of the
  // handshake before the server rejects it, so the error may surface later as a failed send or
  // receive.
  EXPECT_NE(Fetch(url, request).code, CURLE_OK);

  // The chain file is needed because the server's CA file holds just the root; the client has to
  // supply the intermediate itself.
  request.client_cert = pki.ClientLeaf().chain_path;
  request.client_key = pki.ClientLeaf().key_path;
  auto result = Fetch(url, request);
  ASSERT_EQ(result.code, CURLE_OK) << curl_easy_strerror(result.code);
  EXPECT_EQ(result.body, "hello");
  // One, not two: the refused attempt above never became a request.
  ASSERT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(server.Requests()[0].client_certificate_subject, "CN=test-client,O=Korvane Test");
}

// ---- HttpServer scripting ---------------------------------------------------------------

TEST(HttpServer, ScriptsRepliesPerMethodAndPath) {
  HttpServer server;
  const std::string base = server.BaseUrl();
  EXPECT_EQ(base, "http://127.0.0.1:" + std::to_string(server.Port()));

  // The one-time reply is used up by the first GET. The second GET, and then the DELETE, fall
  // through to the lasting route registered for the same path.
  server.ReplyOnce("GET", "/flaky", {.status = 503, .body = "busy"});
  server.Reply("/flaky", 200, "fine");
  EXPECT_EQ(Fetch(base + "/flaky").status, 503);
  EXPECT_EQ(Fetch(base + "/flaky").body, "fine");
  EXPECT_EQ(Fetch(base + "/flaky", {.method = "DELETE"}).body, "fine")
      << "a '*' route serves every method";

  server.Handle("POST", "/echo", [](const RecordedRequest& r) {
    return HttpReply{.body = r.method + ":" + r.body, .content_type = "text/plain"};
  });
  EXPECT_EQ(Fetch(base + "/echo", {.method = "POST", .body = "ping"}).body, "POST:ping");

  server.Handle("GET", "/throws", [](const RecordedRequest&) -> HttpReply {
    throw std::runtime_error("scripted failure");
  });
  // An exception in a handler becomes a 500 answer and does not end the server.
  EXPECT_EQ(Fetch(base + "/throws").status, 500);

  auto unmatched = Fetch(base + "/nowhere?q=1");
  EXPECT_EQ(unmatched.status, 404);
  // The body names the method and path that had no route, without the query, so a missing script
  // is easy to spot.
  EXPECT_EQ(unmatched.body, std::string(kUnscriptedReplyBody) + "GET /nowhere");

  // Replies go out as scripted, not re-encoded or cut by the server library.
  const std::string text(4000, 'x');
  server.Reply("GET", "/zipped", {.body = text, .gzip = true});
  server.Reply("GET", "/plain", {.body = text});
  // Asks for the first 10 bytes of 4000. A library that honoured the range would answer 206 with a
  // cut body, so status 200 and the full text show that it was ignored.
  auto zipped = Fetch(base + "/zipped", {.range = "0-9", .accept_encoding = true});
  EXPECT_EQ(zipped.status, 200);
  EXPECT_EQ(zipped.body, text);
  EXPECT_NE(zipped.headers.find("Content-Encoding: gzip"), std::string::npos);
  // The client offers gzip here too, but the reply was not scripted as compressed and must go out
  // plain.
  auto plain = Fetch(base + "/plain", {.range = "0-9", .accept_encoding = true});
  EXPECT_EQ(plain.status, 200);
  EXPECT_EQ(plain.body, text);
  EXPECT_EQ(plain.headers.find("Content-Encoding"), std::string::npos);

  server.Reply("GET", "/slow", {.body = "late", .delay = 100ms});
  // Taken before the request, so connection time can only add to the measured span and the lower
  // bound of 100 ms holds.
  auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Fetch(base + "/slow").body, "late");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);

  // Three for /flaky and one each for /echo, /throws, /nowhere, /zipped, /plain and /slow.
  // Unmatched requests and those whose handler threw count as well.
  EXPECT_EQ(server.RequestCount(), 9u);
}

TEST(HttpServer, ClosesStallsAndStopsWithoutHanging) {
  // Held by pointer so that the test can destroy the server at a chosen moment and time it.
  auto server = std::make_unique<HttpServer>();
  const std::string base = server->BaseUrl();
  server->Reply("GET", "/close", {.action = HttpReply::Action::Close});
  server->Reply("GET", "/stall", {.action = HttpReply::Action::Stall});
  server->Reply("/ok", 200, "ok");

  // This code means the connection closed before a single response byte arrived.
  EXPECT_EQ(Fetch(base + "/close").code, CURLE_GOT_NOTHING);
  EXPECT_EQ(Fetch(base + "/stall", {.timeout_ms = 200}).code, CURLE_OPERATION_TIMEDOUT);

  // A client that keeps its connection open and one whose request is stalled: stopping ends
  // both at once instead of waiting out the keep-alive time.
  Curl kept_alive;
  ASSERT_EQ(kept_alive.Perform(base + "/ok").body, "ok");
  CURLcode stalled_code = CURLE_OK;
  // The client's own limit of 20 s is far above the 2 s allowed for stopping, so only the server
  // can end this request in time.
  std::thread stalled([&] { stalled_code = Fetch(base + "/stall", {.timeout_ms = 20000}).code; });
  // Counts /close, the first /stall, /ok and this second /stall. Without the wait the server could
  // be destroyed before the thread's request arrived, and the stalled case would not be exercised.
  ASSERT_TRUE(server->WaitForRequests(4));
  auto start = std::chrono::steady_clock::now();
  server.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
  // The join must come before stalled_code is read, since the other thread writes it without a
  // lock.
  stalled.join();
  // A timeout code here would mean the client gave up by itself instead of being cut off.
  EXPECT_EQ(stalled_code, CURLE_GOT_NOTHING);
}

// ---- RawHttpServer ----------------------------------------------------------------------

TEST(RawHttpServer, RecordsTheExactHeadAndKeepsTheConnection) {
  RawHttpServer server;
  server.Reply("/a", 200, "first");
  server.Handle("POST", "/b", [](const RecordedRequest& r) { return HttpReply{.body = r.body}; });
  server.Reply(
      "GET", "/raw",
      {.raw = std::string("HTTP/1.1 299 Odd\r\nX-Odd:  spaced\r\nContent-Length: 2\r\n\r\nhi")});

  Curl curl;
  auto first = curl.Perform(server.BaseUrl() + "/a?x=1",
                            {.headers = {"X-Zeta: 1", "x-alpha: 2", "X-Mid:3"}});
  EXPECT_EQ(first.body, "first");
  // The header makes libcurl send the body in chunks. The recorded body, and so the echo, must be
  // the joined text without chunk sizes.
  auto second = curl.Perform(
      server.BaseUrl() + "/b",
      {.method = "POST", .body = "chunked body", .headers = {"Transfer-Encoding: chunked"}});
  EXPECT_EQ(second.body, "chunked body");
  EXPECT_EQ(server.ConnectionCount(), 1u);

  auto raw = curl.Perform(server.BaseUrl() + "/raw");
  // The unusual status and the double space in X-Odd survive only if the scripted bytes are sent
  // untouched. Content-Length 2 matches "hi", which lets the client finish without waiting for a
  // close.
  EXPECT_EQ(raw.status, 299);
  EXPECT_EQ(raw.body, "hi");
  EXPECT_NE(raw.headers.find("X-Odd:  spaced\r\n"), std::string::npos);

  auto requests = server.Requests();
  ASSERT_EQ(requests.size(), 3u);
  const std::string& head = requests[0].raw_head;
  EXPECT_TRUE(head.starts_with("GET /a?x=1 HTTP/1.1\r\n")) << head;
  EXPECT_TRUE(head.ends_with("\r\n\r\n"));
  // The CRLF on both sides makes each search match a whole line with its exact case and spacing.
  size_t zeta = head.find("\r\nX-Zeta: 1\r\n"), alpha = head.find("\r\nx-alpha: 2\r\n"),
         mid = head.find("\r\nX-Mid:3\r\n");
  // Only mid needs its own check: npos is the largest size_t, so a missing zeta or alpha fails the
  // comparisons below, but a missing mid would pass them.
  ASSERT_NE(mid, std::string::npos) << head;
  EXPECT_LT(zeta, alpha);
  EXPECT_LT(alpha, mid);
  EXPECT_EQ(requests[0].Header("x-mid"), "3");
  EXPECT_EQ(requests[0].path, "/a");
  EXPECT_EQ(requests[1].body, "chunked body");
  EXPECT_EQ(requests[1].Header("Transfer-Encoding"), "chunked");
  // An equal client port confirms that both requests came over the same connection.
  EXPECT_EQ(requests[0].remote_port, requests[1].remote_port);
}

TEST(RawHttpServer, AnswersMalformedRequestsWith400) {
  RawHttpServer server;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(server.Port()));
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  // A request line that is a single word, a header line without a colon, and a negative length.
  for (std::string bad : {"NONSENSE\r\n\r\n", "GET / HTTP/1.1\r\nno colon here\r\n\r\n",
                          "POST / HTTP/1.1\r\nContent-Length: -5\r\n\r\n"}) {
    SCOPED_TRACE(bad);
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_EQ(::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
    // would kill the test process.
    ASSERT_EQ(::send(fd, bad.data(), bad.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bad.size()));
    std::string reply;
    char buffer[512];
    ssize_t n;
    // Reads until the peer closes, so the server has to close the connection after its 400 for the
    // case to finish.
    while ((n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0)
      reply.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    EXPECT_TRUE(reply.starts_with("HTTP/1.1 400 ")) << reply;
  }
  EXPECT_EQ(server.RequestCount(), 0u);
}

// ---- TestPki ----------------------------------------------------------------------------

TEST(TestPki, FingerprintsAreOfTheDerCertificateAndItsPublicKey) {
  TestPki pki;
  const CertificateFiles& leaf = pki.Leaf();
  // Leaf first, then its issuer, with the root left out because clients already hold it.
  EXPECT_EQ(leaf.chain_pem, leaf.cert_pem + pki.Intermediate().cert_pem);

  // The thumbprint is over the DER bytes of the certificate.
  BIO* bio = BIO_new_mem_buf(leaf.cert_pem.data(), static_cast<int>(leaf.cert_pem.size()));
  X509* cert = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
  BIO_free(bio);
  ASSERT_NE(cert, nullptr);
  unsigned char* der = nullptr;
  // Given a null pointer, i2d_X509 allocates the buffer itself. The DER bytes are then independent
  // of cert, which can be freed at once; the buffer is released with OPENSSL_free after hashing.
  int der_length = i2d_X509(cert, &der);
  X509_free(cert);
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int digest_length = 0;
  ASSERT_EQ(
      EVP_Digest(der, static_cast<size_t>(der_length), digest, &digest_length, EVP_sha1(), nullptr),
      1);
  OPENSSL_free(der);
  // Two digits and the terminating zero. A byte of 10 becomes "0A", so the 20 bytes of SHA-1 give
  // 40 characters.
  char hex[3];
  std::string expected;
  for (unsigned int i = 0; i < digest_length; ++i) {
    std::snprintf(hex, sizeof(hex), "%02X", digest[i]);
    expected += hex;
  }
  EXPECT_EQ(leaf.sha1_thumbprint, expected);
  EXPECT_EQ(leaf.sha256_fingerprint.size(), 64u);
  EXPECT_NE(leaf.sha256_fingerprint, pki.Intermediate().sha256_fingerprint);

  // The public-key digest is the one libcurl pins (over the SubjectPublicKeyInfo).
  HttpServer server({.cert_chain_path = leaf.chain_path, .key_path = leaf.key_path});
  server.Reply("/", 200, "pinned");
  CurlRequest request{.resolve = {ResolveTo("localhost", server.Port())},
                      .ca_bundle = pki.CaBundlePath(),
                      .pinned_public_key = leaf.public_key_pin};
  EXPECT_EQ(Fetch(server.BaseUrl("localhost") + "/", request).body, "pinned");
  // The chain still verifies and even contains this key, but libcurl compares the pin with the
  // leaf's key alone, so the request fails on the pin.
  request.pinned_public_key = pki.Intermediate().public_key_pin;
  EXPECT_EQ(Fetch(server.BaseUrl("localhost") + "/", request).code, CURLE_SSL_PINNEDPUBKEYNOTMATCH);
}

// ---- MosquittoBroker --------------------------------------------------------------------

int ConnectTcp(int port) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Returns -1 when nobody accepts, with the socket already closed. On success the caller owns the
  // descriptor and must close it.
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
    ::close(fd);
    return -1;
  }
  // Five seconds and no microseconds: a silent peer makes recv fail instead of blocking the test
  // for good.
  timeval timeout{5, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  return fd;
}

// An MQTT v5 CONNECT packet (clean start, keep-alive 60 s, no properties).
std::string MqttConnect(const std::string& client_id, const std::optional<std::string>& user,
                        const std::optional<std::string>& password) {
  // MQTT strings carry a two-byte length, high byte first, so "MQTT" is preceded by 0 and 4.
  // Lengths above 65535 do not fit.
  auto text = [](const std::string& s) {
    return std::string{static_cast<char>(s.size() >> 8), static_cast<char>(s.size() & 0xFF)} + s;
  };
  // 0x02 asks for a clean start, 0x80 announces a user name and 0x40 a password; with both the
  // byte is 0xC2. The flags must agree with the fields appended below.
  unsigned char flags = 0x02 | (user ? 0x80 : 0) | (password ? 0x40 : 0);
  // After the protocol name come version 5, the flags, the keep-alive as 0 and 60, and a property
  // length of 0. The brace list keeps the zero bytes, which a C string would end at.
  std::string body = text("MQTT") + std::string{5, static_cast<char>(flags), 0, 60, 0};
  // The protocol fixes this order: client id, user name, password.
  body += text(client_id);
  if (user) body += text(*user);
  if (password) body += text(*password);
  std::string packet{0x10};
  // Seven bits go into each byte, lowest first, and the top bit says that more follow. A length of
  // 200 gives 72 with the top bit set, 0xC8, and then 0x01; 24 is the single byte 0x18.
  for (size_t length = body.size();;) {  // variable-length remaining length
    unsigned char byte = length % 128;
    length /= 128;
    packet += static_cast<char>(length ? byte | 0x80 : byte);
    if (!length) break;
  }
  return packet + body;
}

// The CONNACK's reason code, or -1 when none came.
int MqttConnackReason(int port, const std::string& connect) {
  int fd = ConnectTcp(port);
  if (fd < 0) return -1;
  ::send(fd, connect.data(), connect.size(), MSG_NOSIGNAL);
  std::string reply;
  char buffer[64];
  ssize_t n;
  // The reason code is the fourth byte, after packet type, remaining length and acknowledge flags.
  // TCP may deliver fewer at once, so reading goes on until four are there or the peer closes,
  // fails or times out.
  while (reply.size() < 4 && (n = ::recv(fd, buffer, sizeof(buffer), 0)) > 0)
    reply.append(buffer, static_cast<size_t>(n));
  ::close(fd);
  if (reply.size() < 4 || static_cast<unsigned char>(reply[0]) != 0x20) return -1;
  // Without the unsigned cast 0x87 could come out negative where char is signed, and could not be
  // compared with the expected 135.
  return static_cast<unsigned char>(reply[3]);
}

TEST(MosquittoBroker, AnswersMqttConnectAsConfigured) {
  KORVANE_SKIP_WITHOUT_MOSQUITTO();
  MosquittoBroker open_broker;
  EXPECT_EQ(open_broker.Host(), "127.0.0.1");
  // The empty braces are unset optionals, so neither flag nor field for user and password is sent.
  EXPECT_EQ(MqttConnackReason(open_broker.Port(), MqttConnect("anonymous-1", {}, {})), 0);

  MosquittoBroker broker({.allow_anonymous = false, .users = {{"1001", "session-token"}}});
  struct Case {
    const char* name;
    std::optional<std::string> user{}, password{};
    int reason;
  } cases[] = {
      {"right password", "1001", "session-token", 0},
      // mosquitto answers both with "not authorized", not with "bad user name or password".
      {"wrong password", "1001", "other", 0x87},
      {"anonymous", std::nullopt, std::nullopt, 0x87},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case name makes each client id distinct, so no connection takes over the session of
    // another.
    EXPECT_EQ(MqttConnackReason(broker.Port(),
                                MqttConnect(std::string("client-") + c.name, c.user, c.password)),
              c.reason);
  }
  EXPECT_TRUE(broker.WaitForLog("New client connected from 127.0.0.1"));
}

TEST(MosquittoBroker, RestartsOnTheSamePort) {
  KORVANE_SKIP_WITHOUT_MOSQUITTO();
  MosquittoBroker broker;
  const int port = broker.Port();
  // Shows that the port accepts connections before the stop, which gives the refusal below its
  // meaning.
  int fd = ConnectTcp(port);
  ASSERT_GE(fd, 0);
  ::close(fd);

  broker.Stop();
  EXPECT_FALSE(broker.Running());
  EXPECT_EQ(ConnectTcp(port), -1);

  broker.Start();
  // Clients keep the port they were first given, so a restart must not pick a new one.
  EXPECT_EQ(broker.Port(), port);
  // A full MQTT exchange shows that the broker itself is answering again, not merely that the port
  // is open.
  EXPECT_EQ(MqttConnackReason(port, MqttConnect("after-restart", {}, {})), 0);
  EXPECT_NE(broker.Log().find("mosquitto version"), std::string::npos);
}

}  // namespace
}  // namespace Platform::Testing
