// The service core's own client. It builds the RPC transport from the core's endpoint (and so
// owns the one shared HTTP client: Client().AsHttpClient()), and offers two calls for the game
// logic that send a JSON request object to a path of the endpoint and answer a result value
// instead of raising:
//
//   KorvaneSdkHttpClient sdk("https://api.example.com", false, CertificateValidationPolicy::Loose);
//   auto result = co_await sdk.CallFunction<EchoReply, int32_t>("echo", EchoArgs{"hi"});
//   if (!result.Ok) HandleCode(result.ErrorCode);
//
// Only the endpoint's scheme and host are used: its port, path and query are not, so requests
// go to the scheme's standard port. The answer is Ok with the decoded reply, or not Ok with:
//   the errorCode of the server's error body  any failed status but 503
//   10003  anything unexpected (also an error body that cannot be read, and a call cut off by
//          its time-to-live: "RPC timeout"); written to the engine log
//   10005  the device reports no network; nothing is sent
//   10006  the call was cancelled (the shared client's own time limit ends calls this way)
//   10007  the server answered 503
// The calls never fault. The client holds nothing that changes after construction; calls may
// run in parallel from any thread.
#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <type_traits>

#include "platform/async/task.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/json/json.h"
#include "service_core/errors/http_error.h"
#include "service_core/errors/result.h"
#include "service_core/native_adapter.h"
#include "transport/rpc_client.h"
#include "transport/rpc_http_request_exception.h"

namespace Korvane::Services::Core {

// An error-code type: a 32-bit integer, or an enumeration over one.
template <typename E>
concept SdkErrorCode = (std::is_enum_v<E> && std::same_as<std::underlying_type_t<E>, int32_t>) ||
                       std::same_as<E, int32_t>;

class KorvaneSdkHttpClient {
 public:
  // The error body a server sends with a failed call: {"errorCode":42,"message":"bad","ok":false}.
  template <typename T>
  using HttpError = Core::HttpError<T>;

  static constexpr int32_t kUnexpectedError = 10003;
  static constexpr int32_t kNetworkNotReachable = 10005;
  static constexpr int32_t kCancelled = 10006;
  static constexpr int32_t kServiceUnavailable = 10007;
  static constexpr std::chrono::seconds kDefaultTimeToLive{15};

  // FormatException when endpoint is not an absolute http(s) URL. The transport is made in
  // the background.
  KorvaneSdkHttpClient(const std::string& endpoint, bool enableCustomDNSResolver,
                       RPC::RPCClient::CertificateValidationPolicy policy);

  const RPC::RPCClient& Client() const { return client_; }

  // POST of args as JSON to path (a leading "/" is dropped, so the path is relative to the
  // endpoint's base address); the reply body decoded as T. ttl limits the call.
  template <typename T, typename E, typename A>
    requires SdkErrorCode<E>
  Platform::Task<HttpResult<T, E>> Post(std::string path, A args,
                                        std::chrono::nanoseconds ttl = kDefaultTimeToLive) const {
    return PostOn<T, E, A>(client_, std::move(path), std::move(args), ttl);
  }

  // Post of "/functions/" + name with the standard time-to-live.
  template <typename T, typename E, typename A>
    requires SdkErrorCode<E>
  Platform::Task<HttpResult<T, E>> CallFunction(const std::string& name, A args) const {
    return Post<T, E, A>("/functions/" + name, std::move(args));
  }

  // The error body of a failed call's reply text. A text that is not such a JSON object is
  // logged and read as {errorCode: 10003, message: "unexpected error", ok: false}.
  template <typename E>
    requires SdkErrorCode<E>
  static HttpError<E> HandleWebException(const RPC::RPCHttpRequestException& e) {
    try {
      auto document = Platform::Json::ParseDocument(e.Data());
      if (!document.is_object())
        throw Platform::JsonSerializationException("The error body is not a JSON object.");
      return Platform::Json::FromDocument<HttpError<E>>(document);
    } catch (const std::exception&) {
      Platform::Log::Exception(std::current_exception());
      return HttpError<E>{static_cast<E>(kUnexpectedError), "unexpected error", false};
    }
  }

 private:
  static RPC::RPCClient MakeClient(const std::string& endpoint, bool enableCustomDNSResolver,
                                   RPC::RPCClient::CertificateValidationPolicy policy);
  static std::string RelativePath(const std::string& path);
  // The code of a failed call that is not an HTTP status failure, logging the unexpected ones.
  static int32_t CodeOfFailure(const std::exception_ptr& failure);

  template <typename T, typename E, typename A>
  static Platform::Task<HttpResult<T, E>> PostOn(RPC::RPCClient client, std::string path, A args,
                                                 std::chrono::nanoseconds ttl) {
    if (!NativeAdapter::IsNetworkReachability())
      co_return HttpResult<T, E>{false, static_cast<E>(kNetworkNotReachable), T{}};
    std::exception_ptr failure;
    try {
      std::string api = RelativePath(path);
      T reply = co_await client.CallRpc<A, T>(std::move(api), std::move(args), ttl);
      co_return HttpResult<T, E>{true, E{}, std::move(reply)};
    } catch (const RPC::RPCHttpRequestException& e) {
      if (e.StatusCode() == 503) co_return HttpResult<T, E>{false, static_cast<E>(kServiceUnavailable), T{}};
      co_return HttpResult<T, E>{false, HandleWebException<E>(e).errorCode, T{}};
    } catch (...) {
      failure = std::current_exception();
    }
    co_return HttpResult<T, E>{false, static_cast<E>(CodeOfFailure(failure)), T{}};
  }

  RPC::RPCClient client_;
};

}  // namespace Korvane::Services::Core
