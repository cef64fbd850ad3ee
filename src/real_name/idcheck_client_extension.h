// The holiday and adjusted-workday file of the content host, fetched over the real-name
// module's HTTP client.
//
//   VacationAndWorkdayConfig file = co_await IdcheckClientExtension::GetVacationAndWorkdayConfigAsync(
//       client.get(), http, RealNameSettings::ContentHost(), digest);
//
// One GET of base (trailing "/" removed) + "/RealNameVacation/VacationAndWorkdayConfig.data"
// with Accept "application/json", Accept-Encoding "gzip" and, for a non-empty digest,
// If-None-Match: digest. The file is public: the request goes without the client's
// Authorization header, so the player's token never reaches the content host.
//
// Every failure is an ApiException<ErrorResponse>:
//   send failed while the engine said not reachable   -100 "Network Unreachable"
//   send failed otherwise (transport, cancelled)       -1 "Error making api request", inner = the failure
//   any status but 200, 304 (not modified) included    that status, "Response Status Code was not expected."
//   200 without a body                                 200 "Content is null"
//   a body that is not the file's JSON                  35 "Could not deserialize the response body stream as
//                                                         Korvane.RealName.Wrapper.VacationAndWorkdayConfig."
// A reply the HTTP client left gzip-encoded (last Content-Encoding exactly "gzip") is decoded
// here. Threads: as the platform-service clients.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/cancellation.h"
#include "platform/async/task.h"
#include "platform/http/http_client.h"
#include "platform/http/http_headers.h"
#include "real_name/idcheck/idcheck_client.h"
#include "real_name/vacation_and_workday_config.h"

namespace Korvane::RealName::Wrapper {

class IdcheckClientExtension {
 public:
  static constexpr std::string_view kRoute = "/RealNameVacation/VacationAndWorkdayConfig.data";

  // client is not used: the exchange goes through http.
  static Platform::Task<VacationAndWorkdayConfig> GetVacationAndWorkdayConfigAsync(
      const Idcheck::V1::IdcheckClient* client, std::shared_ptr<Platform::Http::HttpClient> http,
      std::optional<std::string> baseUrl, std::string digest, Platform::CancellationToken ct = {});

  static bool ContentIsGzipEncoded(const Platform::Http::HeaderMap& headers);
};

}  // namespace Korvane::RealName::Wrapper
