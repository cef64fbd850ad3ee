/*
 * Builds the RPC transport from an endpoint URL and supplies the steps PostOn takes around a call:
 * trimming the path before it and choosing a code for a failure that carries no HTTP status.
 */
#include "service_core/korvane_sdk_http_client.h"

#include "platform/http/uri.h"

namespace Korvane::Services::Core {

KorvaneSdkHttpClient::KorvaneSdkHttpClient(const std::string& endpoint, bool enableCustomDNSResolver,
                                           RPC::RPCClient::CertificateValidationPolicy policy)
    : client_(MakeClient(endpoint, enableCustomDNSResolver, policy)) {}

RPC::RPCClient KorvaneSdkHttpClient::MakeClient(const std::string& endpoint, bool enableCustomDNSResolver,
                                                RPC::RPCClient::CertificateValidationPolicy policy) {
  auto uri = Platform::Http::ParseAbsoluteUri(endpoint);
  if (!uri || (uri->scheme != "http" && uri->scheme != "https"))
    throw Platform::FormatException("Invalid URI: the endpoint '" + endpoint + "' is not an absolute http(s) URL.");
  RPC::RPCClient::Builder builder;
  // Host only: the endpoint's port, path and query are not used.
  builder.WithServerOverride(uri->HostForUrl());
  if (uri->scheme == "https") builder.WithHttpsTransport();
  builder.WithCertificateValidationPolicy(policy);
  if (enableCustomDNSResolver) builder.WithSafeDNSResolver(true);
  return builder.Build();
}

// Drops one slash at most: "/v1/x" gives "v1/x", "//x" gives "/x", and an empty path stays empty.
std::string KorvaneSdkHttpClient::RelativePath(const std::string& path) {
  // Only a leading "/" goes: a path that is already relative stays whole.
  return !path.empty() && path.front() == '/' ? path.substr(1) : path;
}

int32_t KorvaneSdkHttpClient::CodeOfFailure(const std::exception_ptr& failure) {
  // Tested first, so a cancelled call returns its code without an error line in the log.
  if (Platform::IsCancellation(failure)) return kCancelled;
  Platform::Log::Error("SdkClient.Post(): " + Platform::DescribeException(failure));
  return kUnexpectedError;
}

}  // namespace Korvane::Services::Core
