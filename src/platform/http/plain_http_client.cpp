/*
 * Forwards each call to one lazily built HttpClient whose TLS checks consult the process-wide
 * hook.
 */
#include "platform/http/plain_http_client.h"

namespace Platform::Http {

HttpClient& PlainHttpClient::Shared() {
  // The static's initialiser runs once even when threads race to the first call. The client is
  // never deleted, so calls made during static destruction still find it alive.
  static HttpClient* client = [] {
    HttpClientOptions options;
    options.tls = TlsValidation::ProcessWide;
    return new HttpClient(std::move(options));
  }();
  return *client;
}

Task<HttpResponse> PlainHttpClient::Get(std::string url, CancellationToken cancellation) {
  return Shared().GetAsync(std::move(url), std::move(cancellation));
}

Task<HttpResponse> PlainHttpClient::Post(std::string url, std::string body, std::string content_type,
                                         CancellationToken cancellation) {
  return Shared().PostAsync(std::move(url), std::move(body), std::move(content_type),
                            std::move(cancellation));
}

Task<HttpResponse> PlainHttpClient::Send(HttpRequest request) { return Shared().SendAsync(std::move(request)); }

}  // namespace Platform::Http
