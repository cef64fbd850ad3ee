#include "service_core/rest/platform_service_client.h"

#include "platform/base/errors.h"
#include "platform/engine/application.h"

namespace Korvane::Services::Core {

using Errors::ApiException;
using Errors::ErrorResponse;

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

std::exception_ptr PlatformServiceClient::NetworkUnreachable() {
  return std::make_exception_ptr(
      ApiException<ErrorResponse>("Network Unreachable", -100, std::nullopt, std::nullopt, nullptr));
}

std::exception_ptr PlatformServiceClient::MapSendFailure(const std::exception_ptr& failure, bool notedUnreachable) {
  if (notedUnreachable) return NetworkUnreachable();
  return Rest::TranslateSendFailure(failure);
}

std::exception_ptr PlatformServiceClient::MapExchangeFailure(const std::exception_ptr& failure, NoNetworkPolicy policy,
                                                            bool notedUnreachable) {
  if (notedUnreachable && policy == NoNetworkPolicy::NoteExchange) return NetworkUnreachable();
  // A body that broke or stalled after the head is the send's failure.
  if (Rest::IsTransportFailure(failure)) return MapSendFailure(failure, notedUnreachable);
  return failure;
}

void PlatformServiceClient::ThrowStatusFailure(const PlatformOperation& operation, const Exchange& exchange) const {
  Rest::ThrowStatusFailure(exchange.response, exchange.headers,
                           {.bad_request = texts_.bad_request,
                            .unauthorized = texts_.unauthorized,
                            .server_error = texts_.server_error,
                            .record_status = operation.record_status,
                            .record_status_text = operation.record_status_text});
}

Platform::Task<PlatformServiceClient::Exchange> PlatformServiceClient::SendAsync(PlatformOperation operation,
                                                                                 Content content, bool hasReply,
                                                                                 Platform::CancellationToken ct) {
  auto keep = weak_from_this().lock();
  std::string url = Rest::RouteUrl(BaseUrl(), operation.route);

  Platform::Http::HttpRequest request;
  request.method = std::string(operation.method);
  request.url = url;
  request.cancellation = std::move(ct);
  request.completion = Platform::Http::HttpCompletion::ResponseHeadersRead;
  switch (content.kind) {
    case Content::Kind::None:
      break;
    case Content::Kind::Empty:
      Rest::SetEmptyJsonContent(request);
      break;
    case Content::Kind::Json:
      Rest::SetJsonContent(request, std::move(content.json), EnableRequestCompression());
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
    std::rethrow_exception(MapExchangeFailure(std::current_exception(), operation.no_network, noted));
  }
  co_return exchange;
}

}  // namespace Korvane::Services::Core
