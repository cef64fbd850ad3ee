#include "platform/http/transfer_loop.h"

#include <pthread.h>

#include <cerrno>
#include <cstring>

#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/http/content_decoding.h"

namespace Platform::Http::detail {
namespace {

constexpr size_t kSpareHandles = 64;

void EnsureCurl() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

size_t OnHeader(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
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
      int status = 0;
      size_t i = 0;
      for (; i < rest.size() && i < 3 && rest[i] >= '0' && rest[i] <= '9'; ++i)
        status = status * 10 + (rest[i] - '0');
      t->response.status = status;
      if (i < rest.size()) t->response.reason = std::string(Text::Trim(rest.substr(i)));
    }
    t->in_headers = true;
    return size * count;
  }
  if (line.empty()) {
    t->in_headers = false;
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
  auto* t = static_cast<Transfer*>(user);
  size_t n = size * count;
  if (t->response.body.size() + n > t->max_body) {
    t->body_too_large = true;
    return 0;  // ends the transfer with CURLE_WRITE_ERROR
  }
  t->response.body.append(data, n);
  return n;
}

CURLcode OnSslContext(CURL*, void* ssl_ctx, void* user) {
  auto* t = static_cast<Transfer*>(user);
  try {
    InstallVerifier(static_cast<SSL_CTX*>(ssl_ctx), t->tls);
    return CURLE_OK;
  } catch (...) {
    t->callback_error = std::current_exception();
    return CURLE_SSL_CERTPROBLEM;
  }
}

int OnSocket(void* user, curl_socket_t fd, curlsocktype purpose) {
  auto* t = static_cast<Transfer*>(user);
  if (purpose != CURLSOCKTYPE_IPCXN || !t->configure_socket) return CURL_SOCKOPT_OK;
  try {
    t->configure_socket(static_cast<int>(fd));
  } catch (...) {
    Log::Exception(std::current_exception(), "configuring a connection's socket failed");
  }
  return CURL_SOCKOPT_OK;
}

// Splits a Content-Encoding header's values into single codings.
std::vector<std::string> Codings(const HttpHeaders& headers) {
  std::vector<std::string> codings;
  if (const auto* values = headers.Find("Content-Encoding")) {
    for (const auto& value : *values)
      for (const auto& part : Text::Split(value, ",")) {
        auto coding = Text::Trim(part);
        if (!coding.empty()) codings.emplace_back(coding);
      }
  }
  return codings;
}

// Decodes a gzip or deflate body (the last coding applied) and fixes the headers to match.
void DecodeBody(HttpResponse& response) {
  auto codings = Codings(response.headers);
  if (codings.empty()) return;
  std::string last = Text::ToLowerAscii(codings.back());
  if (last == "gzip" || last == "x-gzip")
    response.body = GzipDecompress(response.body);
  else if (last == "deflate")
    response.body = DeflateDecompress(response.body);
  else
    return;
  codings.pop_back();
  std::string name = "Content-Encoding";
  for (const auto& entry : response.headers.Entries())
    if (Text::EqualsIgnoreCaseAscii(entry.name, name)) name = entry.name;
  response.headers.Remove(name);
  for (const auto& coding : codings) response.headers.AddReceived(name, coding);
  response.headers.Remove("Content-Length");
}

bool IsTlsError(CURLcode code) {
  switch (code) {
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_USE_SSL_FAILED:
    case CURLE_SSL_CLIENTCERT:
      return true;
    default:
      return false;
  }
}

std::string LimitText(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " seconds";
  return std::to_string(limit.count()) + " ms";
}

}  // namespace

std::exception_ptr MapTransferError(CURLcode code, Transfer& t, long os_errno) {
  std::string detail = t.error_buffer[0] ? std::string(t.error_buffer) : curl_easy_strerror(code);
  std::string where = " (" + t.host + ":" + std::to_string(t.port) + ")";

  if (code == CURLE_OPERATION_TIMEDOUT) {
    if (t.call_limit_binds) {
      return std::make_exception_ptr(TimeoutException(
          "The request did not complete within its time limit of " + LimitText(*t.call_limit) + "."));
    }
    return std::make_exception_ptr(TaskCanceledException(
        "The request was canceled due to the configured HttpClient.Timeout of " +
            LimitText(t.client_limit) + " elapsing.",
        std::make_exception_ptr(TimeoutException(detail))));
  }
  if (code == CURLE_WRITE_ERROR && t.body_too_large) {
    return std::make_exception_ptr(HttpRequestException(
        "Cannot write more bytes to the buffer than the configured maximum buffer size: " +
        std::to_string(t.max_body) + "."));
  }
  if (IsTlsError(code) || (t.callback_error && code == CURLE_SSL_CERTPROBLEM)) {
    std::string reason = detail;
    std::exception_ptr inner = t.callback_error;
    if (t.tls.outcome) {
      std::lock_guard lock(t.tls.outcome->mu);
      if (t.tls.outcome->checked && !t.tls.outcome->accepted) {
        reason = "The remote certificate was rejected: " + t.tls.outcome->reason + ".";
        inner = t.tls.outcome->hook_error;
      }
    }
    return std::make_exception_ptr(HttpRequestException(
        "The SSL connection could not be established, see inner exception.",
        std::make_exception_ptr(AuthenticationException(reason, inner))));
  }
  switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
      return std::make_exception_ptr(HttpRequestException(
          detail + where, std::make_exception_ptr(SocketException(detail, static_cast<int>(os_errno)))));
    case CURLE_COULDNT_CONNECT: {
      std::string message = os_errno ? std::string(std::strerror(static_cast<int>(os_errno))) : detail;
      return std::make_exception_ptr(HttpRequestException(
          message + where,
          std::make_exception_ptr(SocketException(message, static_cast<int>(os_errno)))));
    }
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM:
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
      return std::make_exception_ptr(HttpRequestException(
          "An error occurred while sending the request.",
          std::make_exception_ptr(IOException(detail))));
    default:
      if (t.callback_error) return t.callback_error;
      return std::make_exception_ptr(HttpRequestException(detail + where));
  }
}

TransferLoop::TransferLoop() {
  EnsureCurl();
  multi_ = curl_multi_init();
  if (!multi_) throw InvalidOperationException("The HTTP transfer engine could not start.");
  thread_ = std::thread([this] {
    pthread_setname_np(pthread_self(), "http-transfer");
    Run();
  });
}

TransferLoop::~TransferLoop() {
  Stop();
  for (CURL* easy : spare_) curl_easy_cleanup(easy);
  curl_multi_cleanup(multi_);
}

void TransferLoop::Start(std::shared_ptr<Transfer> transfer) {
  {
    std::lock_guard lock(mu_);
    if (!stopping_) {
      incoming_.push_back(std::move(transfer));
      curl_multi_wakeup(multi_);
      return;
    }
  }
  Deliver(std::move(transfer),
          std::make_exception_ptr(TaskCanceledException("The HTTP client was disposed.")));
}

void TransferLoop::Cancel(uint64_t id) {
  std::lock_guard lock(mu_);
  if (stopping_) return;
  cancels_.push_back(id);
  curl_multi_wakeup(multi_);
}

void TransferLoop::Stop() {
  {
    std::lock_guard lock(mu_);
    if (stopped_) return;
    stopping_ = true;
    stopped_ = true;
    curl_multi_wakeup(multi_);
  }
  if (thread_.joinable()) thread_.join();
}

CURL* TransferLoop::TakeEasy() {
  if (!spare_.empty()) {
    CURL* easy = spare_.back();
    spare_.pop_back();
    return easy;
  }
  return curl_easy_init();
}

void TransferLoop::Begin(const std::shared_ptr<Transfer>& tp) {
  Transfer& t = *tp;
  if (t.cancel_requested.load()) {
    Queue(tp, std::make_exception_ptr(TaskCanceledException(Platform::detail::kTaskCanceledMessage)));
    return;
  }
  CURL* easy = TakeEasy();
  if (!easy) {
    Queue(tp, std::make_exception_ptr(HttpRequestException("Out of memory starting a request.")));
    return;
  }
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(easy, CURLOPT_TCP_NODELAY, 1L);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.error_buffer);
  curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, OnHeader);
  curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 50L);
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  // Peer and host verification stay on for every client; hooks only add to them.
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
  // A resumed TLS session would skip the certificate check, and with it the hook.
  curl_easy_setopt(easy, CURLOPT_SSL_SESSIONID_CACHE, 0L);
  std::string roots = TrustedRootsFile();
  if (!roots.empty()) curl_easy_setopt(easy, CURLOPT_CAINFO, roots.c_str());
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_FUNCTION, OnSslContext);
  curl_easy_setopt(easy, CURLOPT_SSL_CTX_DATA, &t);
  if (t.configure_socket) {
    curl_easy_setopt(easy, CURLOPT_SOCKOPTFUNCTION, OnSocket);
    curl_easy_setopt(easy, CURLOPT_SOCKOPTDATA, &t);
  }
  if (t.proxy) curl_easy_setopt(easy, CURLOPT_PROXY, t.proxy->c_str());

  if (t.method == "GET") {
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
  } else if (t.method == "HEAD") {
    curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
  } else {
    if (t.method != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, t.method.c_str());
    if (t.method == "POST" || !t.body.empty()) {
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.data());
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    }
  }
  for (const auto& line : t.header_lines) t.headers = curl_slist_append(t.headers, line.c_str());
  curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headers);

  std::string address = t.connect_address;
  int port = t.port;
  if (address.empty()) {
    address = HostOverrides::Find(t.host).value_or("");
    port = HostOverrides::FindPort(t.host).value_or(t.port);
  }
  if (!address.empty()) {
    std::string target = address.find(':') != std::string::npos ? "[" + address + "]" : address;
    std::string entry = t.host + ":" + std::to_string(t.port) + ":" + target + ":" + std::to_string(port);
    t.connect_to = curl_slist_append(nullptr, entry.c_str());
    curl_easy_setopt(easy, CURLOPT_CONNECT_TO, t.connect_to);
  }

  if (t.deadline != std::chrono::steady_clock::time_point::max()) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(t.deadline -
                                                                      std::chrono::steady_clock::now());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<int64_t>(1, left.count())));
  }
  if (t.connect_timeout) {
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                     static_cast<long>(std::max<int64_t>(1, t.connect_timeout->count())));
  }

  if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
    Drop(easy);
    Queue(tp, std::make_exception_ptr(HttpRequestException("The request could not be started.")));
    return;
  }
  active_.emplace(easy, tp);
}

void TransferLoop::Drop(CURL* easy) {
  curl_easy_reset(easy);
  if (spare_.size() < kSpareHandles)
    spare_.push_back(easy);
  else
    curl_easy_cleanup(easy);
}

void TransferLoop::Finish(CURL* easy, CURLcode code) {
  auto it = active_.find(easy);
  if (it == active_.end()) return;
  std::shared_ptr<Transfer> tp = std::move(it->second);
  active_.erase(it);
  Transfer& t = *tp;
  curl_multi_remove_handle(multi_, easy);
  std::exception_ptr error;
  if (code == CURLE_OK) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    curl_easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
    t.response.status = static_cast<int>(status);
    t.response.url = effective ? effective : t.url;
    if (t.decode) {
      try {
        DecodeBody(t.response);
      } catch (...) {
        error = std::make_exception_ptr(HttpRequestException(
            "Error while copying content to a stream.", std::current_exception()));
      }
    }
  } else {
    long os_errno = 0;
    curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &os_errno);
    curl_off_t connected_after = 0;
    curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected_after);
    // The connect limit ran out, not the request's own: a connect failure.
    if (code == CURLE_OPERATION_TIMEDOUT && t.connect_timeout && connected_after == 0 &&
        std::chrono::steady_clock::now() < t.deadline) {
      code = CURLE_COULDNT_CONNECT;
      os_errno = ETIMEDOUT;
    }
    error = MapTransferError(code, t, os_errno);
  }
  curl_slist_free_all(t.headers);
  t.headers = nullptr;
  curl_slist_free_all(t.connect_to);
  t.connect_to = nullptr;
  Drop(easy);
  Queue(std::move(tp), error);
}

void TransferLoop::Publish(Transfer& transfer, std::exception_ptr error) {
  // Published here, on the thread that finished the transfer, so a caller blocked on the task
  // wakes at once; continuations go to the pool, since one that ran on the transfer thread
  // would hold up every other request.
  const auto* runner = &Platform::detail::PoolContinuationRunner();
  transfer.registration.Dispose();
  // The task becomes the only owner of the error, so it is freed by whoever drops the task
  // last and never by this thread behind the reader's back.
  transfer.callback_error = nullptr;
  auto& state = *transfer.completion;
  if (!error) {
    state.TrySetValue(std::move(transfer.response), runner);
    return;
  }
  state.TryFail(std::move(error), runner);
}

void TransferLoop::Deliver(std::shared_ptr<Transfer> transfer, std::exception_ptr error) {
  Publish(*transfer, std::move(error));
}

void TransferLoop::Queue(std::shared_ptr<Transfer> transfer, std::exception_ptr error) {
  outgoing_.emplace_back(std::move(transfer), std::move(error));
}

void TransferLoop::Flush() {
  auto outgoing = std::move(outgoing_);
  outgoing_.clear();
  for (auto& [transfer, error] : outgoing) Publish(*transfer, std::move(error));
}

void TransferLoop::Run() {
  for (;;) {
    std::vector<std::shared_ptr<Transfer>> incoming;
    std::vector<uint64_t> cancels;
    bool stopping;
    {
      std::lock_guard lock(mu_);
      incoming.swap(incoming_);
      cancels.swap(cancels_);
      stopping = stopping_;
    }
    if (stopping) {
      auto disposed = [] {
        return std::make_exception_ptr(TaskCanceledException("The HTTP client was disposed."));
      };
      for (auto& t : incoming) Deliver(t, disposed());
      for (auto& [easy, t] : active_) {
        curl_multi_remove_handle(multi_, easy);
        curl_slist_free_all(t->headers);
        t->headers = nullptr;
        curl_slist_free_all(t->connect_to);
        t->connect_to = nullptr;
        curl_easy_cleanup(easy);
        Deliver(t, disposed());
      }
      active_.clear();
      Flush();
      return;
    }
    for (auto& t : incoming) Begin(t);
    for (uint64_t id : cancels) {
      for (auto& [easy, t] : active_) {
        if (t->id != id) continue;
        CURL* handle = easy;
        auto tp = t;
        active_.erase(handle);
        curl_multi_remove_handle(multi_, handle);
        curl_slist_free_all(tp->headers);
        tp->headers = nullptr;
        curl_slist_free_all(tp->connect_to);
        tp->connect_to = nullptr;
        Drop(handle);
        Queue(tp, std::make_exception_ptr(TaskCanceledException(Platform::detail::kTaskCanceledMessage)));
        break;
      }
    }
    int running = 0;
    curl_multi_perform(multi_, &running);
    int queued = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &queued)) {
      if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
    }
    Flush();
    curl_multi_poll(multi_, nullptr, 0, 1000, nullptr);
  }
}

}  // namespace Platform::Http::detail
