/*
 * Turns a failed identity-check exchange into a code, a raw message and a player text, or into one
 * line for the log. OutcomeError sorts the exception by type and passes an ApiException on to
 * MapError; MapError and FailureLogText both take the server's own words from ResponseMsg. No
 * state is kept between calls. The result depends on the order of the steps, since a later one
 * overwrites an earlier one.
 */
#include "real_name/idcheck_failure.h"

#include <string>

#include "accounts/sdk/text/localization.h"
#include "agent_hub/util/json_extensions.h"
#include "platform/base/errors.h"
#include "platform/json/json.h"

namespace Korvane::RealName::Model {
namespace {

std::string Text(std::string_view key, std::string_view defaultText) {
  return Services::Accounts::Localize::Localization::Instance().GetNetLocalization(std::string(key),
                                                                                   std::string(defaultText));
}

// The "msg" of a non-empty "Response" detail that is JSON: none when there is no such detail,
// an inner none when the object has no "msg". A JSON array there cannot be read.
std::optional<std::optional<std::string>> ResponseMsg(const IdcheckFailure::ApiException& e) {
  const auto& details = e.Result().Errordetails;
  if (!details) return std::nullopt;
  auto response = details->find(Services::Core::Errors::kResponseDetail);
  // Evaluated left to right, so the detail is read only after it is known to exist and to hold a
  // value.
  if (response == details->end() || !response->second || response->second->empty() ||
      !Halvern::JsonExtensions::IsValidJson(*response->second))
    return std::nullopt;
  Platform::Json::Document body = Platform::Json::ParseDocument(*response->second);
  // A body such as [1,2] ends here: MapError lets the exception out, OutcomeError turns it into
  // 502, and FailureLogText swallows it.
  if (!body.is_object()) throw Platform::InvalidOperationException("The error reply's body is not an object.");
  std::optional<std::string> msg;
  auto member = body.find("msg");
  // A msg that is not a string is kept as its JSON text, so 33 gives "33"; a null counts as
  // missing.
  if (member != body.end() && !member->is_null()) msg = member->is_string() ? member->get<std::string>() : member->dump();
  return msg;
}

}  // namespace

std::string IdcheckFailure::FailureLogText(const ApiException& e) {
  std::string text = e.StatusCode() == -1     ? std::string("网络连接异常")
                     : e.StatusCode() == -100 ? std::string("网络连接不可达，请检查是否开启网络连接")
                                              : e.Message();
  try {
    // A JSON object without "msg" empties the text, rather than leaving the status wording in
    // place.
    if (auto msg = ResponseMsg(e)) text = msg->value_or("");
  } catch (...) {
    // An unreadable detail leaves the text as it was.
  }
  if (Services::Core::Errors::IsCertificateFailure(e)) text = "Certificate AuthenticationException";
  return text;
}

RealNameError IdcheckFailure::MapError(const ApiException& e, const IdcheckFailureTexts& texts) {
  const int32_t status = e.StatusCode();
  RealNameError out{.StatusCode = status, .RawMessage = e.Result().Msg, .LocalizationMessage = e.Result().Msg};
  if (status == -100) {
    out = {30, "NETWORK_UNREACHABLE", Text("realname/network_unreachable", "网络连接不可达，请检查是否开启网络连接")};
  }
  if (status == 200) {
    out = {100, e.Message(), Text(texts.generic_key, texts.generic_default)};
  } else if (status == -1) {
    out = {100, e.Message(), Text("realname/network_exception", "网络连接异常")};
  }

  // Must follow the status texts, because it also puts the plain status back: 429 with
  // {"msg":"slow down"} gives 429 and "slow down" for both messages, and an object without "msg"
  // clears both.
  if (auto msg = ResponseMsg(e)) {
    out.StatusCode = status;
    out.RawMessage = *msg;
    out.LocalizationMessage = *msg;
  }

  // Comes last so that a refused certificate, which arrives as status -1, ends as 501 and not as
  // 100.
  if (Services::Core::Errors::IsCertificateFailure(e)) {
    out = {501, "Certificate AuthenticationException",
           Text("realname/certificate_authentication_exception", texts.certificate_default)};
  }
  return out;
}

RealNameError IdcheckFailure::OutcomeError(const std::exception_ptr& error, const IdcheckFailureTexts& texts) {
  auto other = [&](const std::exception_ptr& cause) {
    const bool apart = !texts.other_key.empty();
    return RealNameError{502, Platform::ExceptionMessage(cause),
                         apart ? Text(texts.other_key, texts.other_default) : Text(texts.generic_key, texts.generic_default)};
  };
  try {
    std::rethrow_exception(error);
  } catch (const Platform::TimeoutException&) {
    return {31, "NetWork TimeOut", Text("realname/network_timeout", texts.timeout_default)};
  } catch (const ApiException& e) {
    // An exception thrown inside a handler is not caught by its sibling handlers, so a failing
    // MapError needs this inner try. The 502 then carries the mapping's message, not that of the
    // original error.
    try {
      return MapError(e, texts);
    } catch (...) {
      return other(std::current_exception());
    }
  } catch (...) {
    return other(error);
  }
}

}  // namespace Korvane::RealName::Model
