// The platform's plain web-request stack: one-off GETs and POSTs that do not belong to the
// shared service client (server-address lookups, log upload, file transfer). One process-wide
// client with no base address and no default headers; server certificates are checked by the
// platform and then by the process-wide hook (ServerCertificateValidation), when one is set.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "platform/http/http_client.h"

namespace Platform::Http {

class PlainHttpClient {
 public:
  static Task<HttpResponse> Get(std::string url, CancellationToken cancellation = {});
  static Task<HttpResponse> Post(std::string url, std::string body, std::string content_type,
                                 CancellationToken cancellation = {});
  static Task<HttpResponse> Send(HttpRequest request);

  // The client behind these calls; made on first use and kept for the life of the process.
  static HttpClient& Shared();
};

}  // namespace Platform::Http
