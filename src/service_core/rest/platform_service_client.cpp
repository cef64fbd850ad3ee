#include "service_core/rest/platform_service_client.h"

#include "platform/base/errors.h"
#include "platform/engine/application.h"
#include "platform/http/content_decoding.h"

namespace Korvane::Services::Core {

using Errors::ApiException;
using Errors::ErrorResponse;
using Platform::Http::HeaderMap;
using Platform::Http::HttpResponse;

namespace {

constexpr size_t kCompressionThreshold = 800;

std::string WithoutTrailingSlashes(std::string text) {
  while (!text.empty() && text.back() == '/') text.pop_back();
  return text;
}

// An HTTP-request failure, a web-request failure or a cancelled task (the caller's token or
// the HTTP client's own time limit).
bool IsTransportFailure(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const Platform::HttpRequestException&) {
    return true;
  } catch (const Platform::WebException&) {
    return true;
  } catch (const Platform::OperationCanceledException&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

PlatformServiceClient::PlatformServiceClient(std::optional<std::string> baseUrl,
                                             std::shared_ptr<Platform::Http::HttpClient> httpClient,
                                             PlatformStatusTexts texts)
    : base_url_(std::move(baseUrl)), http_(std::move(httpClient)), texts_(texts) {
  if (!http_) throw Platform::ArgumentNullException("An HTTP client is needed.", "httpClient");
}

std::string PlatformServiceClient::BaseUrl() const {
  std::lock_guard lock(mu_);
  return base_url_.value_or("");
}

void PlatformServiceClient::SetBaseUrl(std::optional<std::string> value) {
  std::lock_guard lock(mu_);
  base_url_ = std::move(value);
}

const Platform::Json::Rules& PlatformServiceClient::JsonSerializerSettings() const {
  std::call_once(settings_once_, [this] {
    Platform::Json::Rules settings = CreateSerializerSettings();
    UpdateJsonSerializerSettings(settings);
    settings_ = settings;
  });
  return settings_;
}

std::string PlatformServiceClient::Compress(std::string_view text) { return Platform::Http::GzipCompress(text); }

bool PlatformServiceClient::ContentIsGzipEncoded(const HeaderMap& headers) {
  auto it = headers.find("Content-Encoding");
  if (it == headers.end()) it = headers.find("content-encoding");
  if (it == headers.end()) return false;
  // A value may list several codings ("deflate, gzip"); the last one was applied last.
  std::string last;
  for (const auto& value : it->second)
    for (const auto& part : Platform::Text::Split(value, ",")) last = Platform::Text::Trim(part);
  return last == "gzip";
}

std::string PlatformServiceClient::DecodedBody(const HttpResponse& response, const HeaderMap& headers) {
  std::string body = ContentIsGzipEncoded(headers) && !response.body.empty()
                         ? Platform::Http::GzipDecompress(response.body)
                         : response.body;
  if (body.starts_with("\xEF\xBB\xBF")) body.erase(0, 3);
  return body;
}

std::exception_ptr PlatformServiceClient::NetworkUnreachable() {
  return std::make_exception_ptr(
      ApiException<ErrorResponse>("Network Unreachable", -100, std::nullopt, std::nullopt, nullptr));
}

std::exception_ptr PlatformServiceClient::MapSendFailure(const std::exception_ptr& failure, bool notedUnreachable) {
  if (notedUnreachable) return NetworkUnreachable();
  if (IsTransportFailure(failure))
    return std::make_exception_ptr(
        ApiException<ErrorResponse>("Error making api request", -1, std::nullopt, std::nullopt, failure));
  return failure;
}

void PlatformServiceClient::ThrowUndecodable(const std::string& typeName, int status, const HeaderMap& headers) {
  throw ApiException<ErrorResponse>("Could not deserialize the response body stream as " + typeName + ".", status,
                                    std::string(), headers, std::current_exception());
}

void PlatformServiceClient::ThrowNullReply(int status, std::string text, const HeaderMap& headers) {
  throw ApiException<ErrorResponse>("Response was null which was not expected.", status, std::move(text), headers,
                                    nullptr);
}

void PlatformServiceClient::ThrowStatusFailure(const PlatformOperation& operation, const Exchange& exchange) const {
  const int status = exchange.response.status;
  std::string_view record_text;
  if (status == 400) record_text = texts_.bad_request;
  else if (status == 401) record_text = texts_.unauthorized;
  else if (operation.record_status != 0 && status == operation.record_status) record_text = operation.record_status_text;
  if (!record_text.empty()) {
    auto read = ReadObjectResponse<ErrorResponse>(exchange.response, exchange.headers);
    if (!read.Object) ThrowNullReply(status, read.Text, exchange.headers);
    throw ApiException<ErrorResponse>(std::string(record_text), status, read.Text, exchange.headers,
                                      std::move(*read.Object), nullptr);
  }
  if (status == 500)
    throw ApiException<ErrorResponse>(std::string(texts_.server_error), status, exchange.response.body,
                                      exchange.headers, nullptr);
  std::optional<std::string> text;
  if (!exchange.response.body.empty()) text = exchange.response.body;
  throw ApiException<ErrorResponse>(
      "The HTTP status code of the response was not expected (" + std::to_string(status) + ").", status,
      std::move(text), exchange.headers, nullptr);
}

Platform::Task<PlatformServiceClient::Exchange> PlatformServiceClient::SendAsync(PlatformOperation operation,
                                                                                 Content content, bool hasReply,
                                                                                 Platform::CancellationToken ct) {
  auto keep = weak_from_this().lock();
  std::string url = WithoutTrailingSlashes(BaseUrl()) + std::string(operation.route);

  Platform::Http::HttpRequest request;
  request.method = std::string(operation.method);
  request.url = url;
  request.cancellation = std::move(ct);
  switch (content.kind) {
    case Content::Kind::None:
      break;
    case Content::Kind::Empty:
      request.headers.Set("Content-Type", "application/json; charset=utf-8");
      break;
    case Content::Kind::Json:
      if (EnableRequestCompression() && Platform::Text::Utf16Length(content.json) >= kCompressionThreshold) {
        request.body = Compress(content.json);
        request.headers.Set("Content-Encoding", "gzip");
      } else {
        request.body = std::move(content.json);
      }
      request.headers.Set("Content-Type", "application/json");
      break;
  }
  if (hasReply) request.headers.Set("Accept", "application/json");
  request.headers.Set("Accept-Encoding", "gzip");

  std::shared_ptr<Platform::Http::HttpClient> http = http_;
  PrepareRequest(*http, request, url);

  const bool unreachable = Platform::Application::InternetReachability() == Platform::NetworkReachability::NotReachable;
  if (unreachable && operation.no_network == NoNetworkPolicy::Refuse) std::rethrow_exception(NetworkUnreachable());
  const bool noted = unreachable && operation.no_network != NoNetworkPolicy::Refuse;

  Exchange exchange;
  exchange.noted_unreachable = noted;
  std::exception_ptr failure;
  try {
    exchange.response = co_await Platform::ResumeInline(http->SendAsync(std::move(request)));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) std::rethrow_exception(MapSendFailure(failure, noted));

  try {
    exchange.headers = exchange.response.headers.ToMap();
    ProcessResponse(*http, exchange.response);
    if (exchange.response.status != 200) ThrowStatusFailure(operation, exchange);
  } catch (const ApiException<ErrorResponse>&) {
    throw;
  } catch (...) {
    if (operation.no_network == NoNetworkPolicy::NoteExchange && noted) std::rethrow_exception(NetworkUnreachable());
    throw;
  }
  co_return exchange;
}

}  // namespace Korvane::Services::Core
