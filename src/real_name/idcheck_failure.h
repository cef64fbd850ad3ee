// How every caller of the identity-check client turns a failure into its outcome error, so the
// player sees one set of texts for one kind of failure whichever step met it.
//
//   catch (...) {
//     auto error = IdcheckFailure::Outcome<GetRealNameInfoError>(
//         std::current_exception(), {"realname/unknown_error_get_realname_info", "获取实名信息失败，未知错误"});
//   }
//
// Map, for an ApiException<ErrorResponse> e, each later step overriding the earlier:
//   1. code = e's status; raw = text = e.Result().Msg
//   2. status -100: 30, "NETWORK_UNREACHABLE", "realname/network_unreachable"
//   3. status 200 (a reply that could not be read): 100, e's message, the caller's generic text;
//      status -1 (transport): 100, e's message, "realname/network_exception"
//   4. a non-empty "Response" detail that is a JSON object: code = e's status again, raw = text
//      = its "msg" (none without one). A JSON array there cannot be read: InvalidOperationException.
//   5. the inner exception's inner one is a TLS authentication failure: 501,
//      "Certificate AuthenticationException", "realname/certificate_authentication_exception"
// Outcome adds what a caller does around it: a time limit that passed (TimeoutException) is 31
// "NetWork TimeOut"; anything else, and a Map that failed, is 502 with the error's message and
// the caller's text for other errors (its generic text when it has none).
//
// Texts are looked up in the current language with the defaults here (Localization), so call
// on the main thread, as Localization asks. Nothing is logged: callers log their own line.
#pragma once

#include <concepts>
#include <exception>
#include <string_view>

#include "real_name/real_name_errors.h"
#include "service_core/errors/api_exception.h"
#include "service_core/errors/error_response.h"

namespace Korvane::RealName::Model {

// The texts a caller gives the mapping.
struct IdcheckFailureTexts {
  // Used for the unreadable reply (status 200) and, unless other_key is given, for any other
  // error.
  std::string_view generic_key;
  std::string_view generic_default;
  // Any other error's text, where a caller words it apart from the unreadable reply's.
  std::string_view other_key = {};
  std::string_view other_default = {};
  // The default of "realname/network_timeout", which callers word differently.
  std::string_view timeout_default = "网络请求超时";
  // The default of "realname/certificate_authentication_exception".
  std::string_view certificate_default = "证书校验失败，请检查系统时间是否设置正确";
};

class IdcheckFailure {
 public:
  using ApiException = Services::Core::Errors::ApiException<Services::Core::Errors::ErrorResponse>;

  template <std::derived_from<RealNameError> TError>
  static TError Map(const ApiException& e, const IdcheckFailureTexts& texts) {
    return As<TError>(MapError(e, texts));
  }
  template <std::derived_from<RealNameError> TError>
  static TError Outcome(const std::exception_ptr& error, const IdcheckFailureTexts& texts) {
    return As<TError>(OutcomeError(error, texts));
  }

  static RealNameError MapError(const ApiException& e, const IdcheckFailureTexts& texts);
  // The text that the background reports (heartbeat, play-time report) log for a failure:
  // "网络连接异常" for status -1, "网络连接不可达，请检查是否开启网络连接" for -100, else the
  // exception's message; the "msg" of a JSON "Response" detail instead; "Certificate
  // AuthenticationException" for a TLS failure behind it.
  static std::string FailureLogText(const ApiException& e);
  static RealNameError OutcomeError(const std::exception_ptr& error, const IdcheckFailureTexts& texts);

 private:
  template <typename TError>
  static TError As(RealNameError error) {
    TError out{};
    static_cast<RealNameError&>(out) = std::move(error);
    return out;
  }
};

}  // namespace Korvane::RealName::Model
