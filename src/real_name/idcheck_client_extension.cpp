#include "real_name/idcheck_client_extension.h"

#include "platform/async/resume_inline.h"
#include "platform/base/errors.h"
#include "platform/engine/application.h"
#include "platform/json/json.h"
#include "service_core/rest/rest_exchange.h"

namespace Korvane::RealName::Wrapper {

namespace Rest = Services::Core::Rest;
using Failure = Services::Core::Errors::ApiException<Services::Core::Errors::ErrorResponse>;

Platform::Task<VacationAndWorkdayConfig> IdcheckClientExtension::GetVacationAndWorkdayConfigAsync(
    const Idcheck::V1::IdcheckClient* /*client*/, std::shared_ptr<Platform::Http::HttpClient> http,
    std::optional<std::string> baseUrl, std::string digest, Platform::CancellationToken ct) {
  Platform::Http::HttpRequest request;
  request.method = "GET";
  request.url = Rest::RouteUrl(baseUrl.value_or(""), kRoute);
  request.headers.Set("Accept", "application/json");
  request.headers.Set("Accept-Encoding", "gzip");
  if (!digest.empty()) request.headers.Set("If-None-Match", digest);
  request.without_default_headers = {"Authorization"};
  request.cancellation = std::move(ct);

  const bool unreachable = Platform::Application::InternetReachability() == Platform::NetworkReachability::NotReachable;
  Platform::Http::HttpResponse response;
  std::exception_ptr failure;
  try {
    response = co_await Platform::ResumeInline(http->SendAsync(std::move(request)));
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    if (unreachable) throw Failure("Network Unreachable", -100, std::nullopt, std::nullopt, nullptr);
    std::rethrow_exception(Rest::TranslateSendFailure(failure));
  }

  const Platform::Http::HeaderMap headers = response.headers.ToMap();
  if (response.status != 200)
    throw Failure("Response Status Code was not expected.", response.status, "", headers, nullptr);
  if (response.body.empty()) throw Failure("Content is null", 200, "", headers, nullptr);
  std::string decoded;
  const std::string& text = Rest::ReplyText(response, headers, decoded);
  try {
    auto file = Platform::Json::Parse<std::optional<VacationAndWorkdayConfig>>(text);
    // JSON null is no file: taken for an empty one, it would replace the cached calendar.
    if (!file) throw Platform::JsonSerializationException("The file is null.");
    co_return std::move(*file);
  } catch (const Platform::JsonException&) {
    Rest::ThrowUndecodable(Platform::TypeFullName<VacationAndWorkdayConfig>(), 35, headers, std::current_exception());
  }
}

bool IdcheckClientExtension::ContentIsGzipEncoded(const Platform::Http::HeaderMap& headers) {
  return Rest::ContentIsGzipEncoded(headers);
}

}  // namespace Korvane::RealName::Wrapper
