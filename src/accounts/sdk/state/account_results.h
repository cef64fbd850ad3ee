// What the account events carry: the outcome of a login, renewal or sign-up (a success of
// AccountSuccessResult or a failure of AccountFailResult), and the payload of a log-off.
//
//   SdkEvents::LoginResultAction.Add([](const AccountEventResult& r) {
//     if (r->IsOk() && r->Data().IsRenew) ...;
//     else if (!r->IsOk()) Show(r->Error().Error.ErrCode);
//   });
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "agent_hub/config/config_enums.h"
#include "service_core/errors/result.h"

namespace Korvane::Services::Accounts {

// The payload of SdkEvents::LogoffAction.
class LogOffExtra {
 public:
  std::string Extra{};  // never set by the account SDK
  std::string State{};  // the log-off page's "type"
};

namespace Sdk {

using Halvern::Config::UniversalSdkType;

struct AccountSuccessResult {
  AccountSuccessResult() = default;
  explicit AccountSuccessResult(UniversalSdkType sdkType, bool isRenew = false, bool isOneKeyLogin = false)
      : SdkType(sdkType), IsRenew(isRenew), IsOneKeyLogin(isOneKeyLogin) {}

  UniversalSdkType SdkType = UniversalSdkType::Unknown;
  bool IsRenew = false;
  bool IsOneKeyLogin = false;
};

// Members a constructor does not take are false, 0, empty, and "0" for OriginErrCode.
struct AccountFailResult {
  AccountFailResult() = default;
  explicit AccountFailResult(UniversalSdkType sdkType) : SdkType(sdkType) {}
  AccountFailResult(UniversalSdkType sdkType, std::string errMsg) : SdkType(sdkType), ErrMsg(std::move(errMsg)) {}
  AccountFailResult(UniversalSdkType sdkType, const char* errMsg) : AccountFailResult(sdkType, std::string(errMsg)) {}
  AccountFailResult(UniversalSdkType sdkType, bool isRenew, int32_t errCode = 0, std::string errMsg = "",
                    std::string originErrCode = "0", std::string originErrMsg = "", std::string extra = "")
      : SdkType(sdkType),
        IsRenew(isRenew),
        ErrCode(errCode),
        ErrMsg(std::move(errMsg)),
        OriginErrCode(std::move(originErrCode)),
        OriginErrMsg(std::move(originErrMsg)),
        Extra(std::move(extra)) {}

  UniversalSdkType SdkType = UniversalSdkType::Unknown;
  bool IsRenew = false;
  int32_t ErrCode = 0;
  std::string ErrMsg{};
  // The channel's own error code and message.
  std::string OriginErrCode = "0";
  std::string OriginErrMsg{};
  std::string Extra{};
};

// The named result type of the account events; the events carry values made by Ok and Err.
class AccountGenericResult : public Core::Result<AccountSuccessResult, Core::Failure<AccountFailResult>> {
 public:
  AccountGenericResult() = default;
};

using AccountEventResult = std::shared_ptr<Core::IResult<AccountSuccessResult, Core::Failure<AccountFailResult>>>;

}  // namespace Sdk
}  // namespace Korvane::Services::Accounts
