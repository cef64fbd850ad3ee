#include <cstring>

#include "platform/base/errors.h"
#include "platform/http/transfer.h"

namespace Platform::Http::detail {
namespace {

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
  const char* buffer = t.handle ? t.handle->error : "";
  std::string detail = buffer[0] ? std::string(buffer) : curl_easy_strerror(code);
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
  if (code == CURLE_WRITE_ERROR && !t.body_refusal.empty())
    return std::make_exception_ptr(HttpRequestException(t.body_refusal));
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

}  // namespace Platform::Http::detail
