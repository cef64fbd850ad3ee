/*
 * Feeds hand-built exceptions to the mapping through Outcome and Map, with no network. One
 * table-driven test covers the kinds of ApiException; the other covers what lies around them: an
 * unreadable JSON array, a passed time limit and an unrelated exception. The expected player texts
 * are the defaults given in code, so the tests count on the lookup falling back to them.
 */
#include "real_name/idcheck_failure.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "platform/base/errors.h"
#include "testing/test_engine.h"

namespace Korvane::RealName::Model {
namespace {

using Services::Core::Errors::ErrorResponse;
using Exception = IdcheckFailure::ApiException;

// Has no other_key, so a 502 is expected to show the generic text as well.
const IdcheckFailureTexts kTexts{"realname/unknown_error_get_realname_info", "获取实名信息失败，未知错误"};

// Passes no ErrorResponse, so the message that the mapping starts from is the one the exception
// supplies itself, as the plain-text 500 case shows.
Exception Built(int status, std::optional<std::string> response, std::exception_ptr inner = nullptr) {
  return Exception("failed", status, std::move(response), Platform::Http::HeaderMap{}, std::move(inner));
}

TEST(IdcheckFailure, MapsEachKindOfFailureToOneOutcome) {
  Platform::Testing::TestEngine engine;
  // The certificate error sits two levels below the ApiException. The next value has the same
  // shape with an I/O error innermost, so the two cases differ just in that innermost type: 501
  // against 100.
  auto tls = std::make_exception_ptr(Platform::HttpRequestException(
      "ssl", std::make_exception_ptr(Platform::AuthenticationException("certificate refused"))));
  auto broken = std::make_exception_ptr(
      Platform::HttpRequestException("io", std::make_exception_ptr(Platform::IOException("reset"))));
  struct Case {
    const char* name;
    Exception e;
    int32_t code;
    std::optional<std::string> raw;  // also the user text unless text is given
    std::optional<std::string> text;
  };
  // The messages for 200 and -1 are read from an equal exception instead of being spelled out, so
  // a change of their wording does not break the table.
  const Case cases[] = {
      {"a plain-text 500 keeps the record's message", Built(500, "boom"), 500,
       "Internal server error, status code: 500", std::nullopt},
      {"the server's record", Exception("参数错误", 400, "", {}, ErrorResponse{.Error = 1, .Msg = "bad idcard"}, nullptr),
       400, "bad idcard", std::nullopt},
      {"a JSON body's msg", Built(429, R"( {"msg":"slow down","error":33} )"), 429, "slow down", std::nullopt},
      {"a JSON body without msg", Built(404, R"({"error":2})"), 404, std::nullopt, std::nullopt},
      {"no network", Built(-100, std::nullopt), 30, "NETWORK_UNREACHABLE", "网络连接不可达，请检查是否开启网络连接"},
      {"an unreadable reply", Built(200, ""), 100, Built(200, "").Message(), "获取实名信息失败，未知错误"},
      {"a transport failure", Built(-1, std::nullopt, broken), 100, Built(-1, std::nullopt).Message(), "网络连接异常"},
      {"a refused certificate", Built(-1, std::nullopt, tls), 501, "Certificate AuthenticationException",
       "证书校验失败，请检查系统时间是否设置正确"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto outcome = IdcheckFailure::Outcome<GetRealNameInfoError>(std::make_exception_ptr(c.e), kTexts);
    EXPECT_EQ(outcome.StatusCode, c.code);
    EXPECT_EQ(outcome.RawMessage, c.raw);
    // For the JSON body without msg both sides are none, which checks that the text is cleared and
    // not merely left alone.
    EXPECT_EQ(outcome.LocalizationMessage, c.text ? c.text : c.raw);
  }
}

TEST(IdcheckFailure, ArraysTimeLimitsAndOtherErrorsAreTheCallersOwnOutcomes) {
  Platform::Testing::TestEngine engine;
  // The same array is tried both ways: Map lets the exception out, Outcome folds it into a 502.
  EXPECT_THROW(IdcheckFailure::Map<SetRealNameError>(Built(400, "[1,2]"), kTexts), Platform::InvalidOperationException);
  auto array = IdcheckFailure::Outcome<SetRealNameError>(std::make_exception_ptr(Built(400, "[1,2]")), kTexts);
  EXPECT_EQ(array.StatusCode, 502);
  EXPECT_EQ(array.LocalizationMessage, "获取实名信息失败，未知错误");

  // Gives its own timeout_default, which must win over the struct's default wording.
  auto late = IdcheckFailure::Outcome<SetRealNameError>(
      std::make_exception_ptr(Platform::TimeoutException("The operation has timed out.")),
      {.generic_key = "k", .generic_default = "d", .timeout_default = "网络超时"});
  EXPECT_EQ(late.StatusCode, 31);
  EXPECT_EQ(late.RawMessage, "NetWork TimeOut");
  EXPECT_EQ(late.LocalizationMessage, "网络超时");

  auto other = IdcheckFailure::Outcome<SetRealNameError>(std::make_exception_ptr(std::runtime_error("no reply user")),
                                                         kTexts);
  EXPECT_EQ(other.StatusCode, 502);
  EXPECT_EQ(other.RawMessage, "no reply user");
}

}  // namespace
}  // namespace Korvane::RealName::Model
