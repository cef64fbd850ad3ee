// The one shape of every REST client of the maker's platform services. A client is this class
// plus one line per operation:
//
//   class TimeClient : public PlatformServiceClient {
//    public:
//     using PlatformServiceClient::PlatformServiceClient;
//     Platform::Task<UtcNowResponse> UtcNowAsync(Platform::CancellationToken ct = {}) {
//       return Send<UtcNowResponse>({"GET", "/Time/UtcNow"}, ct);
//     }
//   };
//   TimeClient time("", shared_http_client);        // routes relative to the client's base
//   UtcNowResponse now = co_await time.UtcNowAsync();
//
// One operation is one HTTP exchange, nothing retried, nothing logged:
// - URL: BaseUrl without its trailing "/" characters, then the route. An empty base makes the
//   route relative: the HTTP client resolves it against its base address, and a route that
//   begins with "/" replaces the base address's path.
// - Content: none for GET; for POST and PUT without a record an empty body typed
//   "application/json; charset=utf-8"; a record as JSON typed exactly "application/json",
//   gzip-compressed (Content-Encoding "gzip") when EnableRequestCompression is on and the text
//   has 800 or more UTF-16 units. An absent record is sent as null.
// - Headers: Accept "application/json" when the operation has a reply record, Accept-Encoding
//   "gzip" always; the HTTP client adds its default headers.
// - No network (the engine's reachability), per operation (NoNetworkPolicy).
// - Status 200 is the only success; every other answer and every transport failure is an
//   ApiException<ErrorResponse> with the texts below. A failure before the send (writing the
//   record, PrepareRequest) reaches the caller unchanged, and so does a body marked gzip that
//   does not decode (an IOException; NoteExchange excepted). A body that breaks or stalls once the
//   reply head arrived is a failed send. The send is done at the head: cancelling after it has
//   no effect.
//
//   situation                               status   text                                    record
//   not reachable (Refuse), or a failure    -100     "Network Unreachable"                   built (30)
//     while noted not reachable
//   transport failure, cancelled, time-out  -1       "Error making api request"              built (30/31/32), inner = the failure
//     (of the send, or of the body after the head)
//   200, reply empty or null                200      "Response was null which was not expected."  built
//   400 / 401 with an error record          400/401  "Bad Request" / "Unauthorized"          the server's
//   400 / 401 without one                   400/401  "Response was null which was not expected."  built
//   500                                     500      "Server Error", response text = the body (empty without one)
//   anything else (204, 404, 429, ...)      N        "The HTTP status code of the response was not expected (N)."
//                                                    response text = the body, none without one
//   reply or error body not JSON of its     N        "Could not deserialize the response body stream as " +
//     type                                           the type's full name + "."  (inner = the JSON error)
//
// The shared HTTP client decodes gzip and deflate replies itself and removes the coding it
// decoded from Content-Encoding, so the client's own gzip step (ContentIsGzipEncoded) only
// runs on a reply the HTTP client was made to leave encoded: nothing is decoded twice.
//
// Threads: any thread may call, operations may overlap; everything up to the send runs on the
// calling thread, the rest (and the task's completion) on the thread that completed the send,
// never queued back to the caller's thread. An operation keeps a client that is held by a
// shared_ptr alive until it ends; a client held otherwise must outlive its operations.
#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/async/cancellation.h"
#include "platform/async/resume_inline.h"
#include "platform/async/task.h"
#include "platform/base/text.h"
#include "platform/http/http_client.h"
#include "platform/http/http_headers.h"
#include "platform/json/json.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/error_response.h"
#include "service_core/rest/rest_exchange.h"
#include "service_core/rest/service_record.h"

namespace Korvane::Services::Core {

// What an operation does when the engine reports the device not reachable.
enum class NoNetworkPolicy {
  // Fails at once with "Network Unreachable" (-100); nothing is sent.
  Refuse,
  // Sent anyway; if the send then fails, whatever the failure, it becomes "Network
  // Unreachable" (a body that breaks or stalls is the send's failure). Other failures after the
  // reply arrived are not changed.
  NoteSend,
  // Sent anyway; any later failure of the exchange that is not already an ApiException (the
  // send, ProcessResponse, reading the reply) becomes "Network Unreachable".
  NoteExchange,
};

// One operation of a client.
struct PlatformOperation {
  std::string_view method;  // "GET", "POST" or "PUT"
  std::string_view route;   // "/Time/UtcNow"
  NoNetworkPolicy no_network = NoNetworkPolicy::Refuse;
  // A status besides 400 and 401 that this operation reads an error record from, and the text
  // it raises then (0: none).
  int record_status = 0;
  std::string_view record_status_text{};
};

// The texts a client raises for 400, 401 and 500.
struct PlatformStatusTexts {
  std::string_view bad_request = "Bad Request";
  std::string_view unauthorized = "Unauthorized";
  std::string_view server_error = "Server Error";
};

class PlatformServiceClient : public std::enable_shared_from_this<PlatformServiceClient> {
 public:
  // A decoded reply; Text is always empty, as replies are not kept as text.
  template <typename T>
  struct ObjectResponseResult {
    std::optional<T> Object{};
    std::string Text{};
  };

  // ArgumentNullException for a null HTTP client.
  PlatformServiceClient(std::optional<std::string> baseUrl, std::shared_ptr<Platform::Http::HttpClient> httpClient,
                        PlatformStatusTexts texts = {});
  virtual ~PlatformServiceClient() = default;
  PlatformServiceClient(const PlatformServiceClient&) = delete;
  PlatformServiceClient& operator=(const PlatformServiceClient&) = delete;

  // The empty text when absent. Read once at the start of each operation.
  std::string BaseUrl() const;
  void SetBaseUrl(std::optional<std::string> value);
  bool EnableRequestCompression() const { return compress_.load(); }
  void SetEnableRequestCompression(bool value) { compress_.store(value); }
  // Used, never changed or closed, by the client.
  const std::shared_ptr<Platform::Http::HttpClient>& HttpClient() const { return http_; }
  // The rules for values that are not records (records carry their family's); made once, on
  // first use, by CreateSerializerSettings and UpdateJsonSerializerSettings.
  const Platform::Json::Rules& JsonSerializerSettings() const;

  // The UTF-8 bytes of text as one complete gzip member, default level.
  static std::string Compress(std::string_view text) { return Rest::Compress(text); }
  // Whether the last coding listed under "Content-Encoding" (else "content-encoding"; other
  // spellings are not looked up) is exactly "gzip".
  static bool ContentIsGzipEncoded(const Platform::Http::HeaderMap& headers) {
    return Rest::ContentIsGzipEncoded(headers);
  }

 protected:
  static Platform::Json::Rules CreateSerializerSettings() { return Platform::Json::kDefaultRules; }
  // Hooks; each does nothing unless a client overrides it.
  virtual void UpdateJsonSerializerSettings(Platform::Json::Rules& /*settings*/) const {}
  // After the request is complete, before anything is sent; may throw.
  virtual void PrepareRequest(Platform::Http::HttpClient& /*client*/, Platform::Http::HttpRequest& /*request*/,
                              const std::string& /*url*/) {}
  // After the reply header map is built, before the status is looked at.
  virtual void ProcessResponse(Platform::Http::HttpClient& /*client*/, const Platform::Http::HttpResponse& /*response*/) {}

  // An operation without a request record; TReply void for one without a reply record.
  template <typename TReply>
  Platform::Task<TReply> Send(PlatformOperation operation, Platform::CancellationToken ct);
  // An operation with a request record.
  template <typename TReply, typename TRequest>
  Platform::Task<TReply> Send(PlatformOperation operation, std::optional<TRequest> body, Platform::CancellationToken ct);

  // The reply body decoded as T (gunzipped first when the header map says gzip), as
  // Rest::ReadObject does. An empty body or null gives no Object; JSON that is not a T raises
  // the deserialisation failure; a broken gzip stream raises IOException.
  template <typename T>
  Platform::Task<ObjectResponseResult<T>> ReadObjectResponseAsync(const Platform::Http::HttpResponse& response,
                                                                   const Platform::Http::HeaderMap& headers,
                                                                   Platform::CancellationToken ct = {}) const {
    (void)ct;  // the body is in memory already
    return Platform::FromResult(ObjectResponseResult<T>{Rest::ReadObject<T>(response, headers, JsonSerializerSettings())});
  }

 private:
  struct Content {
    enum class Kind { None, Empty, Json } kind = Kind::None;
    std::string json{};
  };
  struct Exchange {
    Platform::Http::HttpResponse response;
    Platform::Http::HeaderMap headers;
    bool noted_unreachable = false;
  };

  template <typename TReply>
  Platform::Task<TReply> Complete(PlatformOperation operation, Content content, Platform::CancellationToken ct);

  // Steps up to the send run before the first suspension; the task ends with the exchange of
  // a 200 reply, or with the failure the status or the send gives.
  Platform::Task<Exchange> SendAsync(PlatformOperation operation, Content content, bool hasReply,
                                     Platform::CancellationToken ct);
  [[noreturn]] void ThrowStatusFailure(const PlatformOperation& operation, const Exchange& exchange) const;
  static std::exception_ptr NetworkUnreachable();
  static std::exception_ptr MapSendFailure(const std::exception_ptr& failure, bool notedUnreachable);
  // A failure once the head arrived that is not an ApiException: a transport failure of the
  // body as the send's; anything else as the policy says.
  static std::exception_ptr MapExchangeFailure(const std::exception_ptr& failure, NoNetworkPolicy policy,
                                               bool notedUnreachable);

  mutable std::mutex mu_;
  std::optional<std::string> base_url_;
  std::shared_ptr<Platform::Http::HttpClient> http_;
  PlatformStatusTexts texts_;
  std::atomic<bool> compress_{false};
  mutable std::once_flag settings_once_;
  mutable Platform::Json::Rules settings_{};
};

template <typename TReply>
Platform::Task<TReply> PlatformServiceClient::Send(PlatformOperation operation, Platform::CancellationToken ct) {
  Content content;
  if (operation.method != "GET") content.kind = Content::Kind::Empty;
  return Complete<TReply>(operation, std::move(content), std::move(ct));
}

template <typename TReply, typename TRequest>
Platform::Task<TReply> PlatformServiceClient::Send(PlatformOperation operation, std::optional<TRequest> body,
                                                   Platform::CancellationToken ct) {
  Content content;
  content.kind = Content::Kind::Json;
  try {
    content.json = Platform::Json::Write(body, {.rules = JsonSerializerSettings()});
  } catch (...) {
    return Platform::Task<TReply>::FromException(std::current_exception());
  }
  return Complete<TReply>(operation, std::move(content), std::move(ct));
}

template <typename TReply>
Platform::Task<TReply> PlatformServiceClient::Complete(PlatformOperation operation, Content content,
                                                       Platform::CancellationToken ct) {
  auto keep = weak_from_this().lock();
  Exchange exchange = co_await Platform::ResumeInline(
      SendAsync(operation, std::move(content), !std::is_void_v<TReply>, std::move(ct)));
  if constexpr (!std::is_void_v<TReply>) {
    std::optional<TReply> reply;
    try {
      reply = Rest::ReadObject<TReply>(exchange.response, exchange.headers, JsonSerializerSettings());
    } catch (const Errors::ApiException<Errors::ErrorResponse>&) {
      throw;
    } catch (...) {
      std::rethrow_exception(
          MapExchangeFailure(std::current_exception(), operation.no_network, exchange.noted_unreachable));
    }
    if (!reply) Rest::ThrowNullReply(exchange.response.status, std::string(), exchange.headers);
    co_return std::move(*reply);
  }
}

}  // namespace Korvane::Services::Core
