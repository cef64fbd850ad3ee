/*
 * Builds the requests of the REST clients and turns their replies and failures into records or
 * exceptions. On the way out it joins the URL and sets a body, compressed or not; on the way back
 * it finds the readable text of the body, which the header's ReadObject templates parse. Failures
 * end in one exception type whose status, text and headers tell the caller how far the exchange
 * got. The functions share no state; decoded text lives in a string the caller supplies.
 */
#include "service_core/rest/rest_exchange.h"

#include "platform/http/content_decoding.h"

namespace Korvane::Services::Core::Rest {

using Errors::ApiException;
using Errors::ErrorResponse;
using Platform::Http::HeaderMap;
using Platform::Http::HttpResponse;

std::string RouteUrl(std::string baseUrl, std::string_view route) {
  while (!baseUrl.empty() && baseUrl.back() == '/') baseUrl.pop_back();
  // No separator is added, so the route must bring its own "/". "host/api///" with "/App" gives
  // "host/api/App", and an empty base gives the route alone.
  baseUrl += route;
  return baseUrl;
}

void SetJsonContent(Platform::Http::HttpRequest& request, std::string json, bool compress) {
  // The length is taken from the plain JSON before compression, and the threshold itself counts:
  // 800 units are compressed, 799 are not.
  if (compress && Platform::Text::Utf16Length(json) >= kCompressionThreshold) {
    request.body = Compress(json);
    request.headers.Set("Content-Encoding", "gzip");
  } else {
    request.body = std::move(json);
  }
  request.headers.Set("Content-Type", "application/json");
}

void SetEmptyJsonContent(Platform::Http::HttpRequest& request) {
  request.body.clear();
  request.headers.Set("Content-Type", "application/json; charset=utf-8");
}

std::string Compress(std::string_view text) { return Platform::Http::GzipCompress(text); }

namespace {

// A value may list several codings ("deflate, gzip"); the last one was applied last.
bool LastCodingIsGzip(const std::vector<std::string>& values) {
  // Overwritten by each part in turn, across values too, so "deflate" then "gzip" and "deflate,
  // gzip" both end as "gzip". With no values it stays empty and the answer is false.
  std::string last;
  for (const auto& value : values)
    for (const auto& part : Platform::Text::Split(value, ",")) last = Platform::Text::Trim(part);
  return last == "gzip";
}

// The result refers either to the response's own body or to decoded, so both must outlive its use.
const std::string& DecodedText(const HttpResponse& response, bool gzip, std::string& decoded) {
  const std::string* text = &response.Body();
  // An empty body is left alone even when marked gzip; it then counts as blank instead of as a
  // broken stream.
  if (gzip && !text->empty()) {
    decoded = Platform::Http::GzipDecompress(*text);
    text = &decoded;
  }
  // Checked after unpacking, because the mark belongs to the text inside the gzip stream.
  const bool little = text->starts_with("\xFF\xFE"), big = text->starts_with("\xFE\xFF");
  if (little || big) {
    // After the gzip step the view reads from decoded itself, so the converted text is completed
    // separately before it replaces that string. The two bytes of the mark are left out.
    std::string utf8 = Platform::Text::Utf16ToUtf8(std::string_view(*text).substr(2), big);
    decoded = std::move(utf8);
    text = &decoded;
  }
  return *text;
}

}  // namespace

bool ContentIsGzipEncoded(const HeaderMap& headers) {
  auto it = headers.find("Content-Encoding");
  // The second spelling is tried only when the first is missing, not when its value is something
  // other than gzip.
  if (it == headers.end()) it = headers.find("content-encoding");
  return it != headers.end() && LastCodingIsGzip(it->second);
}

bool ContentIsGzipEncoded(const Platform::Http::HttpHeaders& headers) {
  // Names are unique without regard to case, and the map keys them as first spelt: the map's
  // two exact lookups find this entry or none.
  for (const auto& entry : headers.Entries())
    if (entry.name == "Content-Encoding" || entry.name == "content-encoding") return LastCodingIsGzip(entry.values);
  return false;
}

const std::string& ReplyText(const HttpResponse& response, const HeaderMap& headers, std::string& decoded) {
  return DecodedText(response, ContentIsGzipEncoded(headers), decoded);
}

const std::string& ReplyText(const HttpResponse& response, std::string& decoded) {
  return DecodedText(response, ContentIsGzipEncoded(response.headers), decoded);
}

bool IsBlank(std::string_view text) {
  // Shortens only the local view; the caller's text keeps its mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  return Platform::Text::Trim(text).empty();
}

bool IsTransportFailure(const std::exception_ptr& failure) {
  // Rethrowing is how the type behind the pointer is found, so failure must not be null. Catching
  // by reference lets derived types match as well.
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

std::exception_ptr TranslateSendFailure(const std::exception_ptr& failure) {
  if (!IsTransportFailure(failure)) return failure;
  return std::make_exception_ptr(
      ApiException<ErrorResponse>("Error making api request", -1, std::nullopt, std::nullopt, failure));
}

void ThrowNullReply(int status, std::string text, const HeaderMap& headers) {
  throw ApiException<ErrorResponse>("Response was null which was not expected.", status, std::move(text), headers,
                                    nullptr);
}

void ThrowUndecodable(const std::string& typeName, int status, const HeaderMap& headers, std::exception_ptr inner) {
  throw ApiException<ErrorResponse>("Could not deserialize the response body stream as " + typeName + ".", status,
                                    std::string(), headers, std::move(inner));
}

void ThrowStatusFailure(const HttpResponse& response, const HeaderMap& headers, const StatusTexts& texts) {
  const int status = response.status;
  std::string_view record_text;
  // 400 and 401 are tested first, so a record_status equal to either does not change their text.
  if (status == 400) record_text = texts.bad_request;
  else if (status == 401) record_text = texts.unauthorized;
  else if (texts.record_status != 0 && status == texts.record_status) record_text = texts.record_status_text;
  // A record_status given without a text leaves this empty, and the reply is then treated like any
  // other unexpected status.
  if (!record_text.empty()) {
    // Error records are read with the default rules, whatever rules a client uses for its replies.
    // A body that is not such a record throws from here as undecodable, before the status text is
    // used.
    auto record = ReadObject<ErrorResponse>(response, headers, Platform::Json::kDefaultRules);
    if (!record) ThrowNullReply(status, std::string(), headers);
    throw ApiException<ErrorResponse>(std::string(record_text), status, std::string(), headers, std::move(*record),
                                      nullptr);
  }
  const std::string& body = response.Body();
  // An empty body stays an empty text for 500, while the other statuses below turn it into no
  // text.
  if (status == 500)
    throw ApiException<ErrorResponse>(std::string(texts.server_error), status, body, headers, nullptr);
  std::optional<std::string> text;
  if (!body.empty()) text = body;
  throw ApiException<ErrorResponse>(
      "The HTTP status code of the response was not expected (" + std::to_string(status) + ").", status,
      std::move(text), headers, nullptr);
}

}  // namespace Korvane::Services::Core::Rest
