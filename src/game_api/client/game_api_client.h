// The one shape of every game-backend client. A client is this class plus one line per
// operation (area, operation, request record or none, reply record or bool), declared in its
// header and defined in its .cpp, so the records' codecs are made in the area's own files:
//
//   class RoleClient : public GameApiClient {                        // role_client.h
//    public:
//     using GameApiClient::GameApiClient;
//     virtual Platform::Task<RoleUpgradeReply> RoleUpgradeAsync(const RoleUpgradeArg& body,
//                                                              Platform::CancellationToken ct = {});
//     virtual Platform::Task<bool> IsNewAsync(Platform::CancellationToken ct = {});
//   };
//   Platform::Task<RoleUpgradeReply> RoleClient::RoleUpgradeAsync(   // role_client.cpp
//       const RoleUpgradeArg& body, Platform::CancellationToken ct) {
//     return Post<RoleUpgradeReply>("Role", "RoleUpgrade", body, ct);
//   }
//   Platform::Task<bool> RoleClient::IsNewAsync(Platform::CancellationToken ct) { return Post<bool>("Role", "IsNew", ct); }
//
//   RoleClient role("", shared_http_client);     // routes relative to the client's base address
//
// An operation is one virtual function whose cancellation token defaults to none, so a
// subclass that overrides it catches the call with and without a token alike.
//
// One operation is one POST, nothing retried, nothing logged:
// - URL: BaseUrl without its trailing "/" characters + "/" + area + "/" + operation. With the
//   facade's empty base URL the route is relative and replaces the path of the HTTP client's
//   base address.
// - Content: a record as compact JSON typed exactly "application/json", gzipped (Content-Encoding
//   "gzip") from 800 UTF-16 units on; an absent record (an empty optional) is sent as null. An
//   operation without a request record sends an empty body typed
//   "application/json; charset=utf-8".
// - Headers: Accept "application/json", Accept-Encoding "gzip"; "x-request-token" with the
//   number GetRequestToken gives for the finished request, when it is set and gives 1 or more;
//   the HTTP client adds its default headers.
// - Status 200 is the only success: ResetRequestToken (when set) sees the reply before it is
//   read, then the body is decoded. Every other outcome is an ApiException<ErrorResponse>:
//
//   situation                              status   text                                    record
//   transport failure, cancelled, time-out -1       "Error making api request"              built (30/31/32), inner = the failure
//     (also once the head arrived: a body
//     cut short or stalled)
//   200, record reply empty or null        200      "Response was null which was not expected."  built (100)
//   200, bool reply empty or null          200      "Could not deserialize the response body stream as bool."
//   400 / 401 with an error record         400/401  "Bad Request" / "Unauthorized"          the server's
//   400 / 401 without one                  400/401  "Response was null which was not expected."  built
//   500                                    500      "Server Error", response text = the body (empty without one)
//   anything else (204, 404, 429, ...)     N        "The HTTP status code of the response was not expected (N)."
//                                                   response text = the body, none without one (429: error 33)
//   reply or error body not JSON of its    N        "Could not deserialize the response body stream as " +
//     type                                          the type's full name + "."  (inner = the JSON error)
//
//   A failure of the caller's own making (a body that cannot be written, a hook that throws)
//   reaches the caller unchanged, and so does a body marked gzip that does not decode (the HTTP
//   layer's IOException). The send is done at the head: cancelling the token after it has no
//   effect.
//
// A reply is decoded from its body text where it lies, in one pass and without a document;
// only its first JSON value is read, and a byte-order mark may name UTF-16.
//
// Threads: any thread may call and operations may overlap; the steps up to the send (the
// request-token hook among them) run on the calling thread, the rest (ResetRequestToken, the
// decoding, the task's completion) on the thread that finished the request (a thread waiting
// for the task, or the HTTP client's transfer thread), never queued back to the caller (a caller
// awaiting on the main thread resumes there by the task's own rule). ResetRequestToken must
// therefore be short and must not block. BaseUrl and the hooks may be changed at any time; each
// operation reads them once, when it starts. Once sent, an operation needs nothing of its
// client; the HTTP client ends what it still carries as cancelled when it goes away.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/http/http_client.h"
#include "platform/json/json.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/error_response.h"
#include "service_core/rest/rest_exchange.h"

namespace Korvane::Services::Emberwake {

// Turns default settings into the game records' settings: 64-bit integers written as decimal
// text, number- and enumeration-keyed maps as text-keyed objects (which the codec does for
// every such map).
void AddEssentialConverters(Platform::Json::Rules& settings);

class GameApiClient : public std::enable_shared_from_this<GameApiClient> {
 public:
  // A decoded reply; Text is always empty, as replies are not kept as text.
  template <typename T>
  struct ObjectResponseResult {
    std::optional<T> Object{};
    std::string Text{};
  };
  // The request-token hook: the number to send as "x-request-token" (none below 1).
  using RequestTokenHook = std::function<int32_t(const Platform::Http::HttpRequest&)>;
  // Told of every status-200 reply before it is read.
  using ResetRequestTokenHook = std::function<void(const Platform::Http::HttpResponse&)>;

  // ArgumentNullException for a null HTTP client.
  GameApiClient(std::optional<std::string> baseUrl, std::shared_ptr<Platform::Http::HttpClient> httpClient);
  virtual ~GameApiClient() = default;
  GameApiClient(const GameApiClient&) = delete;
  GameApiClient& operator=(const GameApiClient&) = delete;

  // The empty text when absent.
  std::string BaseUrl() const;
  void SetBaseUrl(std::optional<std::string> value);
  RequestTokenHook GetRequestToken() const;
  void SetGetRequestToken(RequestTokenHook hook);
  ResetRequestTokenHook ResetRequestToken() const;
  void SetResetRequestToken(ResetRequestTokenHook hook);
  // Used, never changed or closed, by the client.
  const std::shared_ptr<Platform::Http::HttpClient>& HttpClient() const { return http_; }

  // The UTF-8 bytes of text as one complete gzip member, default level.
  static std::string Compress(std::string_view text) { return Core::Rest::Compress(text); }
  // Whether the last coding listed under "Content-Encoding" (else "content-encoding") is
  // exactly "gzip".
  static bool ContentIsGzipEncoded(const Platform::Http::HeaderMap& headers) {
    return Core::Rest::ContentIsGzipEncoded(headers);
  }

 protected:
  // The rules for values that are not records (records carry their family's); made once, on
  // first use.
  const Platform::Json::Rules& JsonSerializerSettings() const;

  // An operation with a request record (TRequest may be an optional: empty is sent as null).
  template <typename TReply, typename TRequest>
  Platform::Task<TReply> Post(std::string_view area, std::string_view operation, const TRequest& body,
                              Platform::CancellationToken ct);
  // An operation without a request record.
  template <typename TReply>
  Platform::Task<TReply> Post(std::string_view area, std::string_view operation, Platform::CancellationToken ct);

  // The reply body decoded as T (gunzipped first when the header map says gzip), as
  // Core::Rest::ReadObject does. An empty body or null gives no Object; JSON that is not a T
  // raises the deserialisation failure.
  template <typename T>
  Platform::Task<ObjectResponseResult<T>> ReadObjectResponseAsync(const Platform::Http::HttpResponse& response,
                                                                   const Platform::Http::HeaderMap& headers,
                                                                   Platform::CancellationToken ct = {}) const {
    (void)ct;  // the body is in memory already
    return Platform::FromResult(
        ObjectResponseResult<T>{Core::Rest::ReadObject<T>(response, headers, JsonSerializerSettings())});
  }

 private:
  template <typename TReply>
  Platform::Task<TReply> Complete(std::string route, std::optional<std::string> json, Platform::CancellationToken ct);
  // The request of an operation, shaped on the calling thread (the request-token hook runs here).
  Platform::Http::HttpRequest MakeRequest(const std::string& route, std::optional<std::string> json,
                                          Platform::CancellationToken ct) const;
  // Where the request finished: a 200 reply (reset has seen it), or the failure the status or
  // the send gives, untranslated. The header map callers read is made only for a failure that
  // carries it.
  static Platform::Http::HttpResponse Judge(Platform::Http::HttpOutcome&& outcome, const ResetRequestTokenHook& reset);
  static std::string Route(std::string_view area, std::string_view operation);
  [[noreturn]] static void ThrowNoValue(const std::string& typeName, const Platform::Http::HttpResponse& response);

  mutable std::mutex mu_;
  std::optional<std::string> base_url_;
  RequestTokenHook get_request_token_;
  ResetRequestTokenHook reset_request_token_;
  std::shared_ptr<Platform::Http::HttpClient> http_;
  mutable std::once_flag settings_once_;
  mutable Platform::Json::Rules settings_{};
};

template <typename TReply, typename TRequest>
Platform::Task<TReply> GameApiClient::Post(std::string_view area, std::string_view operation, const TRequest& body,
                                           Platform::CancellationToken ct) {
  std::string json;
  try {
    json = Platform::Json::Write(body, {.rules = JsonSerializerSettings()});
  } catch (...) {
    return Platform::Task<TReply>::FromException(std::current_exception());
  }
  return Complete<TReply>(Route(area, operation), std::move(json), std::move(ct));
}

template <typename TReply>
Platform::Task<TReply> GameApiClient::Post(std::string_view area, std::string_view operation,
                                           Platform::CancellationToken ct) {
  return Complete<TReply>(Route(area, operation), std::nullopt, std::move(ct));
}

template <typename TReply>
Platform::Task<TReply> GameApiClient::Complete(std::string route, std::optional<std::string> json,
                                               Platform::CancellationToken ct) {
  Platform::Http::HttpRequest request;
  try {
    request = MakeRequest(route, std::move(json), std::move(ct));
  } catch (...) {
    return Platform::Task<TReply>::FromException(std::current_exception());
  }
  // Judged and decoded where the request finishes: a waiting caller does it on its own thread,
  // with no hand-over to another thread between the reply and the record.
  return http_->SendAsync<TReply>(
      std::move(request), [rules = JsonSerializerSettings(), reset = ResetRequestToken()](
                              Platform::Http::HttpOutcome&& outcome) -> TReply {
        try {
          Platform::Http::HttpResponse response = Judge(std::move(outcome), reset);
          std::optional<TReply> reply = Core::Rest::ReadObject<TReply>(response, rules);
          if (!reply) {
            // A record may be missing; a bool the server did not give is no answer at all.
            if constexpr (std::is_same_v<TReply, bool>) ThrowNoValue(Core::Rest::ReplyTypeName<bool>::Get(), response);
            Core::Rest::ThrowNullReply(response.status, std::string(), response.headers.ToMap());
          }
          return std::move(*reply);
        } catch (...) {
          // The send, or a body that broke or stalled after the head: a failed exchange either way.
          std::rethrow_exception(Core::Rest::TranslateSendFailure(std::current_exception()));
        }
      });
}

}  // namespace Korvane::Services::Emberwake
