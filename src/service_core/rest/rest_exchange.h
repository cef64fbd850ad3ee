// The steps every generated REST client shares, whatever service it talks to: the platform
// services' clients (platform_service_client.h) and the game backend's (game_api/client) are
// both made of these, so a request is shaped, sent, judged and decoded one way.
//
//   HttpRequest request;
//   request.url = Rest::RouteUrl(baseUrl, "/App/CheckAppVersion");
//   Rest::SetJsonContent(request, json, /*compress=*/true);
//   ... send; a failure: std::rethrow_exception(Rest::TranslateSendFailure(error));
//   if (response.status != 200) Rest::ThrowStatusFailure(response, headers, {});
//   auto reply = Rest::ReadObject<Reply>(response, headers, rules);   // nullopt: empty or null
//
// Every failure here is an ApiException<ErrorResponse> with the texts below, except what a
// caller's own step throws.
#pragma once

#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/errors.h"
#include "platform/base/text.h"
#include "platform/http/http_client.h"
#include "platform/http/http_headers.h"
#include "platform/json/json.h"
#include "platform/json/type_name.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/error_response.h"

namespace Korvane::Services::Core::Rest {

// Bodies of this many UTF-16 units or more are gzipped when a client compresses.
inline constexpr size_t kCompressionThreshold = 800;

// baseUrl without its trailing "/" characters, then route.
std::string RouteUrl(std::string baseUrl, std::string_view route);

// A JSON body typed exactly "application/json"; with compress, bodies from the threshold on go
// as gzip with Content-Encoding "gzip".
void SetJsonContent(Platform::Http::HttpRequest& request, std::string json, bool compress);
// An empty body typed "application/json; charset=utf-8".
void SetEmptyJsonContent(Platform::Http::HttpRequest& request);

// The UTF-8 bytes of text as one complete gzip member, default level.
std::string Compress(std::string_view text);
// Whether the last coding listed under "Content-Encoding" (else "content-encoding"; other
// spellings are not looked up) is exactly "gzip".
bool ContentIsGzipEncoded(const Platform::Http::HeaderMap& headers);
// The same answer read from the headers themselves, with no map built.
bool ContentIsGzipEncoded(const Platform::Http::HttpHeaders& headers);
// The reply body as the JSON reader takes it: the body itself, read where it lies, unless the
// client's own gzip step (IOException for a broken stream) or a byte-order mark that names
// UTF-16 makes a text of it in decoded. Rethrows what the body met after the head (body_error).
const std::string& ReplyText(const Platform::Http::HttpResponse& response, const Platform::Http::HeaderMap& headers,
                             std::string& decoded);
// The same, judged by the reply's own headers.
const std::string& ReplyText(const Platform::Http::HttpResponse& response, std::string& decoded);
// Nothing but white space (and a UTF-8 byte-order mark).
bool IsBlank(std::string_view text);

// An HTTP-request failure, a web-request failure or a cancelled task (the caller's token or
// the HTTP client's own time limit).
bool IsTransportFailure(const std::exception_ptr& failure);
// A failed send as the caller sees it: a transport failure becomes "Error making api request"
// (-1, no text, no headers, the failure as inner exception); anything else stays as it is.
std::exception_ptr TranslateSendFailure(const std::exception_ptr& failure);

// "Response was null which was not expected." with a record made from the status.
[[noreturn]] void ThrowNullReply(int status, std::string text, const Platform::Http::HeaderMap& headers);
// "Could not deserialize the response body stream as " + typeName + "." with the reading
// failure as inner exception.
[[noreturn]] void ThrowUndecodable(const std::string& typeName, int status, const Platform::Http::HeaderMap& headers,
                                   std::exception_ptr inner);

// The texts a client raises for the statuses that are not 200.
struct StatusTexts {
  std::string_view bad_request = "Bad Request";
  std::string_view unauthorized = "Unauthorized";
  std::string_view server_error = "Server Error";
  // A status besides 400 and 401 whose error record is read, and its text (0: none).
  int record_status = 0;
  std::string_view record_status_text{};
};

// The failure of a reply whose status is not 200: 400, 401 (and record_status) with the
// server's error record (or the null-reply failure without one), 500 with the body as text,
// anything else with "The HTTP status code of the response was not expected (N)." and the body
// (none when empty).
[[noreturn]] void ThrowStatusFailure(const Platform::Http::HttpResponse& response,
                                     const Platform::Http::HeaderMap& headers, const StatusTexts& texts);

// The full name the deserialisation failure gives a reply type: the record's dotted name, or
// "List<" + element + ">" for a collection.
template <typename T>
struct ReplyTypeName {
  static std::string Get() { return Platform::TypeFullName<T>(); }
};
template <typename T>
struct ReplyTypeName<std::vector<T>> {
  static std::string Get() { return "List<" + ReplyTypeName<T>::Get() + ">"; }
};

// The reply body decoded as T, in one pass over the text and with no document between:
// nullopt for an empty body or JSON null. Only the first JSON value is read; what follows it
// is not looked at. JSON that is not a T raises the deserialisation failure; a failure of the
// body itself (body_error, a broken gzip stream) passes as it is.
template <typename T>
std::optional<T> ReadObject(const Platform::Http::HttpResponse& response, const Platform::Http::HeaderMap& headers,
                            const Platform::Json::Rules& rules) {
  std::string decoded;
  const std::string& text = ReplyText(response, headers, decoded);
  if (IsBlank(text)) return std::nullopt;
  try {
    return Platform::Json::ParseFirst<std::optional<T>>(text, rules);
  } catch (const Platform::JsonException&) {
    ThrowUndecodable(ReplyTypeName<T>::Get(), response.status, headers, std::current_exception());
  }
}

// ReadObject for a reply whose header map the caller has not built: the map is made only for
// the failure that carries it.
template <typename T>
std::optional<T> ReadObject(const Platform::Http::HttpResponse& response, const Platform::Json::Rules& rules) {
  std::string decoded;
  const std::string& text = ReplyText(response, decoded);
  if (IsBlank(text)) return std::nullopt;
  try {
    return Platform::Json::ParseFirst<std::optional<T>>(text, rules);
  } catch (const Platform::JsonException&) {
    ThrowUndecodable(ReplyTypeName<T>::Get(), response.status, response.headers.ToMap(), std::current_exception());
  }
}

}  // namespace Korvane::Services::Core::Rest
