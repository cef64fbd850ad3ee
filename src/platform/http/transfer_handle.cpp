#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/http/connection_routes.h"
#include "platform/http/transfer.h"

namespace Platform::Http::detail {
namespace {

Transfer* Of(void* user) { return static_cast<EasyHandle*>(user)->current; }

// The last coding of Content-Encoding when the layer decodes it.
std::optional<ContentCoding> DecodedCoding(const HttpHeaders& headers) {
  const auto* values = headers.Find("Content-Encoding");
  if (!values || values->empty()) return std::nullopt;
  auto parts = Text::Split(values->back(), ",");
  std::string last = Text::ToLowerAscii(Text::Trim(parts.back()));
  if (last == "gzip" || last == "x-gzip") return ContentCoding::Gzip;
  if (last == "deflate") return ContentCoding::Deflate;
  return std::nullopt;
}

// A redirect that libcurl follows: its body is not the reply's.
bool IsFollowedRedirect(const HttpResponse& response) {
  return response.status >= 300 && response.status <= 399 && response.headers.Contains("Location");
}

// The body of a successful reply is held to the size the request expects.
bool HoldsToExpectedSize(const Transfer& t) {
  return t.expected_body && t.response.status >= 200 && t.response.status <= 299;
}

// At the end of a reply head: a declared body larger than the limit, or other than the size
// expected, is refused before any of it is read. A body that is decoded here is counted as it
// decodes instead.
bool DeclaredBodyFits(Transfer& t) {
  if (t.method == "HEAD" || t.response.status < 200 || IsFollowedRedirect(t.response)) return true;
  if (t.decode && DecodedCoding(t.response.headers)) return true;
  const auto* values = t.response.headers.Find("Content-Length");
  if (!values || values->empty()) return true;
  auto length = Text::ParseInteger<uint64_t>(Text::Trim(values->back()), Text::Sign::None);
  if (length && HoldsToExpectedSize(t) && *length != *t.expected_body) {
    t.body_refusal = "The reply declares a body of " + std::to_string(*length) + " bytes where " +
                     std::to_string(*t.expected_body) + " were expected.";
    return false;
  }
  if (!length || *length <= t.max_body) return true;
  t.body_too_large = true;
  return false;
}

// The most of the reply's body this transfer keeps.
size_t BodyLimit(const Transfer& t) {
  if (!HoldsToExpectedSize(t)) return t.max_body;
  return static_cast<size_t>(std::min<uint64_t>(t.max_body, *t.expected_body));
}

// Refuses the body that passed its limit, and says which limit it was.
void RefuseLargerBody(Transfer& t) {
  if (HoldsToExpectedSize(t) && *t.expected_body < t.max_body)
    t.body_refusal = "The reply's body is larger than the " + std::to_string(*t.expected_body) + " bytes expected.";
  else
    t.body_too_large = true;
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  Transfer* t = Of(user);
  std::string_view line(data, size * count);
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  if (line.starts_with("HTTP/")) {
    // A new reply head (after 100 Continue or a redirect) replaces the previous one.
    t->response.headers.Clear();
    t->response.reason.clear();
    t->response.status = 0;
    size_t sp = line.find(' ');
    if (sp != std::string_view::npos) {
      std::string_view rest = line.substr(sp + 1);
      size_t digits = std::min<size_t>(3, rest.find_first_not_of("0123456789"));
      t->response.status = Text::ParseInteger<int>(rest.substr(0, digits), Text::Sign::None).value_or(0);
      if (digits < rest.size()) t->response.reason = std::string(Text::Trim(rest.substr(digits)));
    }
    t->in_headers = true;
    return size * count;
  }
  if (line.empty()) {
    t->in_headers = false;
    if (!DeclaredBodyFits(*t)) return 0;  // ends the transfer with CURLE_WRITE_ERROR
    if (t->response.status >= 200 && !IsFollowedRedirect(t->response)) t->head_done = true;
    return size * count;
  }
  if (!t->in_headers) return size * count;  // trailers
  if (line.front() == ' ' || line.front() == '\t') {
    // Obsolete line folding: continues the last value.
    auto& entries = const_cast<std::vector<HttpHeaders::Entry>&>(t->response.headers.Entries());
    if (!entries.empty() && !entries.back().values.empty()) {
      entries.back().values.back() += ' ';
      entries.back().values.back() += Text::Trim(line);
    }
    return size * count;
  }
  size_t colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return size * count;
  t->response.headers.AddReceived(Text::Trim(line.substr(0, colon)), Text::Trim(line.substr(colon + 1)));
  return size * count;
}

size_t OnBody(char* data, size_t size, size_t count, void* user) {
  Transfer* t = Of(user);
  size_t n = size * count;
  if (!t->body_started) {
    t->body_started = true;
    if (t->decode)
      if (auto coding = DecodedCoding(t->response.headers)) t->decoder = std::make_unique<BodyDecoder>(*coding);
    if (!t->decoder) {
      // A declared length is the body's size (it fits, or the head was refused): one buffer.
      const auto* values = t->response.headers.Find("Content-Length");
      if (values && !values->empty())
        if (auto length = Text::ParseInteger<uint64_t>(Text::Trim(values->back()), Text::Sign::None);
            length && *length <= BodyLimit(*t))
          t->response.body.reserve(static_cast<size_t>(*length) + kBodySpare);
    }
  }
  const size_t limit = BodyLimit(*t);
  if (t->decoder) {
    try {
      if (t->decoder->Feed(std::string_view(data, n), t->response.body, limit)) return n;
      RefuseLargerBody(*t);
    } catch (...) {
      t->decode_failed = true;
      t->callback_error = std::make_exception_ptr(
          HttpRequestException("Error while copying content to a stream.", std::current_exception()));
    }
    return 0;
  }
  if (t->response.body.size() + n > limit) {
    RefuseLargerBody(*t);
    return 0;
  }
  AppendKeepingSpare(t->response.body, std::string_view(data, n));
  return n;
}

CURLcode OnSslContext(CURL*, void* ssl_ctx, void* user) {
  Transfer* t = Of(user);
  try {
    PrepareTlsCheck(*t);
    InstallVerifier(static_cast<SSL_CTX*>(ssl_ctx), t->tls);
    return CURLE_OK;
  } catch (...) {
    t->callback_error = std::current_exception();
    return CURLE_SSL_CERTPROBLEM;
  }
}

int OnSocketOptions(void* user, curl_socket_t fd, curlsocktype purpose) {
  Transfer* t = Of(user);
  if (purpose != CURLSOCKTYPE_IPCXN || !t->configure_socket) return CURL_SOCKOPT_OK;
  try {
    t->configure_socket(static_cast<int>(fd));
  } catch (...) {
    Log::Exception(std::current_exception(), "configuring a connection's socket failed");
  }
  return CURL_SOCKOPT_OK;
}

// Sockets of a client with a connect hook are counted per route, so a picked address lives as
// long as a connection to it does.
curl_socket_t OnOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
  Transfer* t = Of(user);
  curl_socket_t fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
  if (fd != CURL_SOCKET_BAD && t->routes) t->routes->SocketOpened(static_cast<int>(fd), t->route);
  return fd;
}

int OnCloseSocket(void* routes, curl_socket_t fd) {
  static_cast<ConnectionRoutes*>(routes)->SocketClosed(static_cast<int>(fd));
  return ::close(fd);
}

// Codings that stay after the decoded one: Content-Encoding keeps them, Content-Length goes.
void FixDecodedHeaders(HttpResponse& response) {
  std::string name = "Content-Encoding";
  std::vector<std::string> codings;
  for (const auto& entry : response.headers.Entries()) {
    if (!Text::EqualsIgnoreCaseAscii(entry.name, name)) continue;
    name = entry.name;
    for (const auto& value : entry.values)
      for (const auto& part : Text::Split(value, ",")) {
        auto coding = Text::Trim(part);
        if (!coding.empty()) codings.emplace_back(coding);
      }
  }
  if (!codings.empty()) codings.pop_back();
  response.headers.Remove(name);
  for (const auto& coding : codings) response.headers.AddReceived(name, coding);
  response.headers.Remove("Content-Length");
}

}  // namespace

void PrepareTlsCheck(Transfer& t) {
  if (t.tls.outcome) return;
  t.tls.host = t.host;
  t.tls.url = t.url;
  t.tls.outcome = std::make_shared<TlsOutcome>();
}

void Complete(Transfer& t, std::exception_ptr error, const TaskContinuationRunner* runner, bool unregister) {
  if (t.finished.exchange(true)) return;
  if (unregister) t.registration.Dispose();
  if (t.routes) t.routes->Release(t);
  if (t.load) t.load->fetch_sub(1);
  // The task becomes the only owner of the error, so it is freed by whoever drops the task
  // last and never by this thread behind the reader's back.
  t.callback_error = nullptr;
  auto finish = std::move(t.finish);
  finish(std::move(t.response), std::move(error), runner);
}

EasyHandle::EasyHandle(const Config& config) : easy(curl_easy_init()) {
  if (!easy) throw HttpRequestException("Out of memory starting a request.");
  curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, error);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 50L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Peer and host verification stay on for every client; hooks only add to them.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // A resumed TLS session would skip the certificate check, and with it the hook.
  curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, this);
  curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, OnSocketOptions);
  curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, this);
  if (config.routes) {
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETFUNCTION, OnOpenSocket);
    curl_easy_setopt(easy, CURLOPT_OPENSOCKETDATA, this);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETFUNCTION, OnCloseSocket);
    curl_easy_setopt(easy, CURLOPT_CLOSESOCKETDATA, config.routes.get());
  }
  if (config.proxy) curl_easy_setopt(easy, CURLOPT_PROXY, config.proxy->c_str());
}

EasyHandle::~EasyHandle() {
  curl_easy_cleanup(easy);
  curl_slist_free_all(headers);
}

bool EasyHandle::Attach(Transfer& t) {
  current = &t;
  t.handle = this;
  error[0] = '\0';
  bool ok = curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str()) == CURLE_OK;
  std::string roots = TrustedRootsFile();
  if (roots != ca_file) {
    curl_easy_setopt(easy, CURLOPT_CAINFO, roots.empty() ? nullptr : roots.c_str());
    ca_file = std::move(roots);
  }
  // The method: GET unless a body or another verb says otherwise; HTTPGET also clears NOBODY.
  curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, nullptr);
  curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  if (t.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else if (t.method != "GET") {
    if (t.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    if (t.method == "POST" || !t.body.empty()) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());
    }
  }
  if (t.header_lines != header_lines || !headers) {
    curl_slist_free_all(headers);
    headers = nullptr;
    for (const auto& line : t.header_lines) headers = curl_slist_append(headers, line.c_str());
    header_lines = t.header_lines;
  }
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);

  std::string address = t.connect_address;
  int port = t.port;
  if (address.empty()) {
    // A port override never stands without its address.
    if (auto found = HostOverrides::Find(t.host)) {
      address = std::move(*found);
      port = HostOverrides::FindPort(t.host).value_or(t.port);
    }
  }
  if (!address.empty()) {
    std::string target = address.find(':') != std::string::npos ? "[" + address + "]" : address;
    std::string entry = t.host + ":" + std::to_string(t.port) + ":" + target + ":" + std::to_string(port);
    t.connect_to = curl_slist_append(nullptr, entry.c_str());
  }
  curl_easy_setopt(easy, CURLOPT_CONNECT_TO, t.connect_to);

  long timeout = 0;
  if (t.deadline != std::chrono::steady_clock::time_point::max()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline - std::chrono::steady_clock::now());
    timeout = static_cast<long>(std::max<int64_t>(1, left.count()));
  }
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout);
  // Set every time: the handle may have carried a request with a limit of its own (0 is
  // libcurl's default).
  long connect_timeout = 0;
  if (t.connect_timeout) connect_timeout = static_cast<long>(std::max<int64_t>(1, t.connect_timeout->count()));
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connect_timeout);
  return ok;
}

void EasyHandle::Detach() {
  curl_easy_setopt(easy, CURLOPT_CONNECT_TO, nullptr);
  curl_easy_setopt(easy, CURLOPT_POSTFIELDS, nullptr);
  if (current) {
    curl_slist_free_all(current->connect_to);
    current->connect_to = nullptr;
    current->handle = nullptr;
  }
  current = nullptr;
}

namespace {

void NoteStatusAndUrl(CURL* easy, Transfer& t) {
  long status = 0;
  curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
  char* effective = nullptr;
  curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
  if (status != 0) t.response.status = static_cast<int>(status);
  t.response.url = effective ? effective : t.url;
}

// An HTTP/1 body with neither a length nor chunks: only the connection's close ends it, so
// libcurl cannot tell a lost connection from its end.
bool EndsAtClose(CURL* easy, const HttpHeaders& headers) {
  long version = 0;
  curl_easy_getinfo(easy, CURLINFO_HTTP_VERSION, &version);
  if (version != CURL_HTTP_VERSION_1_0 && version != CURL_HTTP_VERSION_1_1) return false;
  if (headers.Contains("Content-Length")) return false;
  if (const auto* values = headers.Find("Transfer-Encoding"))
    for (const auto& value : *values)
      for (const auto& part : Text::Split(value, ","))
        if (Text::ToLowerAscii(Text::Trim(part)) == "chunked") return false;
  return true;
}

}  // namespace

void FailBody(CURL* easy, Transfer& t, std::exception_ptr error, CURLcode code) {
  NoteStatusAndUrl(easy, t);
  t.response.body.clear();
  t.response.body.shrink_to_fit();
  // What broke the stream, when a broken stream ended the transfer.
  std::exception_ptr broken;
  try {
    std::rethrow_exception(error);
  } catch (const HttpRequestException& e) {
    if (FindInChain<IOException>(e.InnerException())) broken = e.InnerException();
  } catch (...) {
  }
  if (!broken) {
    // The time limit, a body past its limit: as they end a send.
    t.response.body_error = std::move(error);
    return;
  }
  // A body that does not decode is the reply's fault, not the network's.
  if (t.decode_failed || code == CURLE_BAD_CONTENT_ENCODING) {
    t.response.body_error = std::move(broken);
    return;
  }
  t.response.body_error = std::make_exception_ptr(
      HttpRequestException("The connection broke before the reply body was complete.", std::move(broken)));
}

std::exception_ptr FinishReply(CURL* easy, Transfer& t) {
  NoteStatusAndUrl(easy, t);
  if (!t.decode || !DecodedCoding(t.response.headers)) return nullptr;
  try {
    if (t.decoder) t.decoder->Finish();
    t.decoder.reset();
  } catch (...) {
    // A stream that stops inside its coding where the close ends the body was cut there: the
    // connection broke, as a body cut short of its length does.
    if (EndsAtClose(easy, t.response.headers)) {
      return std::make_exception_ptr(HttpRequestException(
          "An error occurred while sending the request.",
          std::make_exception_ptr(IOException("The connection closed inside the reply's encoded body."))));
    }
    t.decode_failed = true;
    return std::make_exception_ptr(HttpRequestException("Error while copying content to a stream.", std::current_exception()));
  }
  FixDecodedHeaders(t.response);
  return nullptr;
}

}  // namespace Platform::Http::detail
