/*
 * Holds the parts of an operation that do not depend on its record types. The templates in the
 * header call MakeRequest before the send and Judge once the request has finished. The base URL
 * and both hooks are shared state behind one mutex, and their getters return copies, so no lock is
 * held while a hook runs.
 */
#include "game_api/client/game_api_client.h"

#include "platform/base/errors.h"

namespace Korvane::Services::Emberwake {

void AddEssentialConverters(Platform::Json::Rules& settings) {
  // As text, an id above 2^53 survives readers that keep numbers as doubles.
  settings.int64 = Platform::Json::Int64Form::String;
}

GameApiClient::GameApiClient(std::optional<std::string> baseUrl, std::shared_ptr<Platform::Http::HttpClient> httpClient)
    : base_url_(std::move(baseUrl)), http_(std::move(httpClient)) {
  // Tests the member, because the parameter has already been moved from.
  if (!http_) throw Platform::ArgumentNullException("An HTTP client is needed.", "httpClient");
}

std::string GameApiClient::BaseUrl() const {
  std::lock_guard lock(mu_);
  return base_url_.value_or("");
}

void GameApiClient::SetBaseUrl(std::optional<std::string> value) {
  std::lock_guard lock(mu_);
  base_url_ = std::move(value);
}

GameApiClient::RequestTokenHook GameApiClient::GetRequestToken() const {
  std::lock_guard lock(mu_);
  return get_request_token_;
}

void GameApiClient::SetGetRequestToken(RequestTokenHook hook) {
  std::lock_guard lock(mu_);
  get_request_token_ = std::move(hook);
}

GameApiClient::ResetRequestTokenHook GameApiClient::ResetRequestToken() const {
  std::lock_guard lock(mu_);
  return reset_request_token_;
}

void GameApiClient::SetResetRequestToken(ResetRequestTokenHook hook) {
  std::lock_guard lock(mu_);
  reset_request_token_ = std::move(hook);
}

const Platform::Json::Rules& GameApiClient::JsonSerializerSettings() const {
  // Overlapping operations may arrive here together. After this one write settings_ stays
  // unchanged, so the reference can be handed out without the mutex.
  std::call_once(settings_once_, [this] {
    Platform::Json::Rules settings = Platform::Json::kDefaultRules;
    AddEssentialConverters(settings);
    settings_ = settings;
  });
  return settings_;
}

std::string GameApiClient::Route(std::string_view area, std::string_view operation) {
  std::string route;
  // The 2 is for the slashes: "App" and "CheckAppVersion" need 3 + 15 + 2 = 20 characters.
  route.reserve(area.size() + operation.size() + 2);
  route += '/';
  route += area;
  route += '/';
  route += operation;
  return route;
}

void GameApiClient::ThrowNoValue(const std::string& typeName, const Platform::Http::HttpResponse& response) {
  Core::Rest::ThrowUndecodable(
      typeName, response.status, response.headers.ToMap(),
      std::make_exception_ptr(Platform::JsonSerializationException("The reply carries no " + typeName + " value.")));
}

Platform::Http::HttpRequest GameApiClient::MakeRequest(const std::string& route, std::optional<std::string> json,
                                                       Platform::CancellationToken ct) const {
  Platform::Http::HttpRequest request;
  request.method = "POST";
  request.url = Core::Rest::RouteUrl(BaseUrl(), route);
  request.cancellation = std::move(ct);
  request.completion = Platform::Http::HttpCompletion::ResponseHeadersRead;
  if (json) Core::Rest::SetJsonContent(request, std::move(*json), /*compress=*/true);
  else Core::Rest::SetEmptyJsonContent(request);
  request.headers.Set("Accept", "application/json");
  request.headers.Set("Accept-Encoding", "gzip");
  // Runs last so that the hook sees the finished URL, body and headers. If it throws, Complete
  // turns the exception into a failed task and nothing is sent.
  if (RequestTokenHook hook = GetRequestToken()) {
    const int32_t token = hook(request);
    if (token >= 1) request.headers.Set("x-request-token", std::to_string(token));
  }
  return request;
}

Platform::Http::HttpResponse GameApiClient::Judge(Platform::Http::HttpOutcome&& outcome,
                                                  const ResetRequestTokenHook& reset) {
  if (outcome.error) std::rethrow_exception(outcome.error);
  Platform::Http::HttpResponse response = std::move(outcome.response);
  // Only a 200 gets past this line, so the reset hook does not see a failed status.
  if (response.status != 200) Core::Rest::ThrowStatusFailure(response, response.headers.ToMap(), {});
  if (reset) reset(response);
  return response;
}

}  // namespace Korvane::Services::Emberwake
