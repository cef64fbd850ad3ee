/*
 * Supplies localized texts, two ready-made refusals, an age lookup that can report nobody
 * verified, and the move of a client to another set of gateways. The functions keep no state of
 * their own: texts come from the localization singleton and the current time from the server time
 * poller.
 */
#include "real_name/anti_addiction_policy_support.h"

#include "accounts/sdk/text/localization.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "real_name/real_name_utils.h"
#include "real_name/server_time_poller.h"

namespace Korvane::RealName::AntiAddictionPolicy::detail {

using Services::Accounts::Localize::Localization;

std::string Text(std::string_view key, std::string_view defaultText) {
  return Localization::Instance().GetNetLocalization(std::string(key), std::string(defaultText));
}

std::string Text(std::string_view key, const std::string& language, std::string_view defaultText) {
  return Localization::Instance().GetNetLocalization(std::string(key), std::optional<std::string>(language),
                                                     std::string(defaultText));
}

// The text is looked up on each call, so the message is not fixed at start-up.
Model::CanPlayError NotVerified() {
  return {.StatusCode = 1016,
          .RawMessage = "Can not play, not verified",
          .LocalizationMessage =
              Text("antiaddiction/can_not_play_not_verified", "未登录或实名认证未完成，请先登录或完成实名认证后继续游戏")};
}

Model::RealNameError SignInEndedError() {
  return {.StatusCode = Model::kSignInEnded,
          .RawMessage = "Sign-in ended",
          .LocalizationMessage = Text("realname/sign_in_ended", "账号已退出或切换，本次检查未通过")};
}

// An empty result means nobody is verified. The placeholder is tested first because its birth time
// of 0 would otherwise read as 1 January 1970, an adult's age.
std::optional<uint32_t> ReadableAge(const Model::RealNameInfo& info, int offset_minutes, std::string_view logTag) {
  if (Model::IsPlaceholder(info)) {
    Platform::Log::Warning(std::string(logTag) + "the identity holds only the user id: not verified");
    return std::nullopt;
  }
  const auto now = Utils::ServerTimePoller::Instance()->GetCurrentTime();
  auto age = Utils::RealNameUtils::TryAgeAt(info.BirthDateUnixTime, now, offset_minutes);
  // The value stays out of the line: it is a birth date.
  if (!age) Platform::Log::Warning(std::string(logTag) + "the identity's birth time names no date: not verified");
  return age;
}

// The address is read once and at most one suffix branch runs, so a switched address is not
// matched again. An address with a path after its host matches no suffix and stays as it is.
void SwitchGateway(const RealNameClientPtr& realNameClient, const std::optional<std::string>& url,
                   const Gateways& gateways) {
  if (!realNameClient || !realNameClient->Client) return;
  auto& client = *realNameClient->Client;
  const std::string base = client.BaseUrl();
  const std::string tag(gateways.logTag);
  const std::string region(gateways.region);
  if (base.ends_with(".com")) {
    Platform::Log::Info(tag + " Detected External Gateway, Switching to " + region + " External Gateway");
    client.SetBaseUrl(gateways.production);
  } else if (base.ends_with(".room")) {
    Platform::Log::Info(tag + " Detected Internal Gateway, Switching to " + region + " Internal Gateway");
    client.SetBaseUrl(gateways.internal);
  } else if (base.ends_with(".tech")) {
    Platform::Log::Info(tag + " Detected Test Gateway, Switching to " + region + " Test Gateway");
    client.SetBaseUrl(gateways.test);
  }
  // Applied last, so a non-empty url replaces whatever the suffix chose.
  if (url && !url->empty()) client.SetBaseUrl(*url);
}

}  // namespace Korvane::RealName::AntiAddictionPolicy::detail
