/*
 * Turns a login error code into the player's text in one of three ways. Unknown accounts and wrong
 * credentials look up a term with a Chinese default, four codes return a fixed text, and the
 * others pick a legacy code whose text is fetched after the switch. That legacy code starts as
 * Unknow_error, so 200 and numbers without a case also end there.
 */
#include "accounts/sdk/text/login_error_code_extension.h"

#include "accounts/sdk/text/localization.h"

namespace Korvane::Services::Accounts {

using Code = AccountSdk::LoginErrorCode;
using Sdk::LegacyErrCode;

std::string LoginErrorCodeExtension::Localize(Code code) {
  auto& localization = Localize::Localization::Instance();
  LegacyErrCode legacy = LegacyErrCode::Unknow_error;
  switch (code) {
    case Code::UserNotExists:
      return localization.GetNetLocalization("cloudsave/not_fount_account", "该账号未注册，请注册后重新登录");
    case Code::InvalidArgument:
    case Code::Unauthenticated:
      return localization.GetNetLocalization("cloudsave/password_err", "账号或密码错误");
    case Code::PlayerBetaAccessNotAvailable: return "该账号无测试资格";
    case Code::PlayerBetaAccessExpired: return "测试已结束";
    case Code::PlayerBetaAccessNotStarted: return "游戏暂未开启";
    case Code::CloseServices: return "服务已停止";
    case Code::PNVSLoginThrottled:
    case Code::LoginAttemptThrottled: legacy = LegacyErrCode::Operate_too_often; break;
    case Code::PlayerHasBeenBanned: legacy = LegacyErrCode::Account_forbidden; break;
    case Code::NetworkUnavailable: legacy = LegacyErrCode::ConnectError; break;
    case Code::InternalError: legacy = LegacyErrCode::Net_err_try_again; break;
    default: break;
  }
  // The empty default lets the source go on to its built-in text; without a source the answer is
  // empty.
  return localization.GetErrorCodeLocalization(legacy, "");
}

}  // namespace Korvane::Services::Accounts
