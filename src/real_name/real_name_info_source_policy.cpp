/*
 * Looks up a player's identity at the service of one region and keeps accepted identities in a
 * cache folder per region. Each service lookup pins the current sign-in first, sends the request
 * through the shared identity-check call, and turns the reply into an identity or a refusal with a
 * code. The cache write and read are shared by both service policies, which differ through small
 * virtual answers such as the path and whether the identity number is kept. The channel policy
 * only logs and declines.
 */
#include "real_name/real_name_info_source_policy.h"

#include "agent_hub/util/file_util.h"
#include "platform/base/log.h"
#include "real_name/real_name_cache_manager.h"
#include "real_name/real_name_client.h"
#include "real_name/real_name_config_manager.h"
#include "real_name/real_name_flow_support.h"
#include "real_name/real_name_settings.h"
#include "real_name/real_name_utils.h"
#include "real_name/server_time_poller.h"

namespace Korvane::RealName::RealNameInfoSourcePolicy {
namespace {

using namespace RealName::detail;
using Config::RealNameConfigManager;
using Config::RealNameSettings;
using Model::GetRealNameInfoError;
using Model::RealNameInfo;
using Platform::Log;
using Idcheck::V1::ValidateStatus;

constexpr double kChinaLookupTimeout = 10;
constexpr Model::IdcheckFailureTexts kLookupTexts{.generic_key = "realname/unknown_error_get_realname_info",
                                                  .generic_default = "获取实名信息失败，未知错误"};

// Packs a refusal as an error value, so it travels down the stream like a success does. The raw
// text is a fixed English word and the last argument is the text for display: a pending check
// gives 301, "Pending" and the "realname/pending" text.
GetRealNameInfoAnswer Refused(int32_t code, std::string raw, std::string text) {
  GetRealNameInfoError error;
  error.StatusCode = code;
  error.RawMessage = std::move(raw);
  error.LocalizationMessage = std::move(text);
  return Err<RealNameInfo, GetRealNameInfoError>(std::move(error));
}

// Stamps new cache entries and also judges their age, so both ends of the age come from the same
// clock.
Platform::DateTime ServerNow() { return Utils::ServerTimePoller::Instance()->GetCurrentTime(); }

}  // namespace

Platform::Rx::Observable<GetRealNameInfoAnswer> RealNameInfoSourcePolicy_Channel::GetRealNameInfo(
    const RealNameClientPtr&) {
  Log::Warning("[MT] RealNameInfoSourcePolicy_Channel GetRealNameInfo is not implemented");
  return Deliver(Refused(502, "NotImplemented", Text("realname/unknown_error_get_realname_info", "获取实名信息失败，未知错误")));
}

void RealNameInfoSourcePolicy_Channel::SetCacheRealNameInfo(const RealNameInfo&) {
  Log::Warning("[MT] RealNameInfoSourcePolicy_Channel SetCacheRealNameInfo is not implemented");
}

std::optional<RealNameInfo> RealNameInfoSourcePolicy_Channel::GetCachedRealNameInfo(const std::string&, bool) {
  Log::Warning("[MT] RealNameInfoSourcePolicy_Channel GetCachedRealNameInfo is not implemented");
  return std::nullopt;
}

// Writes a fresh entry from the identity. Gender is not stored, so an identity read back from the
// cache has it empty.
void ServiceInfoSourcePolicy::SetCacheRealNameInfo(const RealNameInfo& info) {
  const std::string tag = "[" + Tag() + "] ";
  // Entries are loaded by user id, so one without an id could not be found again.
  if (info.Uid.empty() || Model::IsPlaceholder(info)) {
    Log::Info(tag + "SetCacheRealNameInfo skipped: no verified identity to keep");
    return;
  }
  Config::RealNameCacheDataItem item;
  item.Version = std::string(Config::kCacheVersion);
  item.Tag = Tag();
  item.Uid = info.Uid;
  // The policy's own source is written, not info.DataFrom. A China identity fresh from the lookup
  // still carries the default Local, yet reads back from the cache as KorvaneServer.
  item.DataFrom = WrittenDataFrom();
  item.Name = info.Name;
  item.BirthDay = info.BirthDateUnixTime;
  item.LastUpdateTime = ServerNow().ToUnixSeconds();
  if (KeepsIdCardNumber()) {
    item.IdCardNumber = info.IdCardNumber;
    item.Extra = info.Extra;
  }
  Config::RealNameCacheManager::Instance().SaveRealNameCacheData(item, RealNameCachePath());
}

// Passes the entry through checks in turn: present, readable version, age, some identity, and for
// Vietnam an identity number. useExpired lifts the age check only; the others refuse the entry
// either way.
std::optional<RealNameInfo> ServiceInfoSourcePolicy::GetCachedRealNameInfo(const std::string& uid, bool useExpired) {
  const std::string tag = "[" + Tag() + "] ";
  auto item = Config::RealNameCacheManager::Instance().LoadRealNameCacheDataByUid(uid, RealNameCachePath());
  if (!item) {
    Log::Info(tag + "GetCachedRealNameInfo: no cache entry for the user");
    return std::nullopt;
  }
  if (Config::IsIncompatibleVersion(item->Version)) {
    Log::Warning(tag + "GetCachedRealNameInfo Failed,This is an incompatible real-name cache");
    return std::nullopt;
  }
  // An update time that names no date cannot be dated: the entry counts as expired.
  const auto updated = Utils::RealNameUtils::TryAtOffset(item->LastUpdateTime, 0);
  const int days = RealNameConfigManager::Instance().GetRealNameCacheDays();
  // The test for a missing date must come first, because the right-hand side dereferences it. With
  // 3 cache days, an entry stamped 1 March 12:00:00 is valid up to 4 March 12:00:00 and expired
  // one second later.
  const bool expired = !updated || Utils::RealNameUtils::IsExpired(ServerNow(), *updated, days);
  Log::Info(tag + "GetCachedRealNameInfo LastUpdateTime:" + std::to_string(item->LastUpdateTime) +
            ", expired:" + (expired ? "True" : "False"));
  if (expired && !useExpired) return std::nullopt;
  const std::string name = item->Name.value_or("");
  // Only an entry lacking both is refused. A name with birth time 0 passes, and so does a birth
  // time without a name.
  if (Model::IsPlaceholder(name, item->BirthDay)) {
    Log::Warning(tag + "GetCachedRealNameInfo: the entry holds no identity");
    return std::nullopt;
  }
  // An entry stored without a user id takes the id it was asked for.
  RealNameInfo info{.Uid = item->Uid.value_or(uid), .Name = name, .BirthDateUnixTime = item->BirthDay, .DataFrom = item->DataFrom};
  if (KeepsIdCardNumber()) {
    info.IdCardNumber = item->IdCardNumber.value_or("");
    info.Extra = item->Extra.value_or("");
    if (info.IdCardNumber.empty()) return std::nullopt;
  }
  return info;
}

std::string RealNameInfoSourcePolicy_KorvaneServer::RealNameCachePath() const {
  return Halvern::FileUtil::InternalPersistentPath() + "/RealName/Cache_KorvaneServer";
}

void RealNameInfoSourcePolicy_KorvaneServer::SwitchGatewayUrl(const RealNameClientPtr& realNameClient,
                                                              const std::optional<std::string>& url) {
  // The internal and test gateways are the same for both regions; the production address, log tag
  // and region name are this policy's own.
  AntiAddictionPolicy::detail::SwitchGateway(realNameClient, url,
                                             {.production = RealNameSettings::ChinaMainlandGateway(),
                                              .internal = RealNameSettings::InternalGateway(),
                                              .test = RealNameSettings::TestGateway(),
                                              .logTag = "[RealNameInfoSourcePolicy_KorvaneServer]",
                                              .region = "China Mainland"});
}

Platform::Rx::Observable<GetRealNameInfoAnswer> RealNameInfoSourcePolicy_KorvaneServer::GetRealNameInfo(
    const RealNameClientPtr& realnameClient) {
  auto client = realnameClient->Client;
  // The sign-in is taken once, before the request. The id put into the identity and the sign-in
  // that ForSignIn checks the answer against are therefore the same one, even if the account
  // changes while the request is out.
  const auto signIn = SignIn::Current();
  const std::string uid = std::to_string(signIn.UserId());
  return ForSignIn(IdcheckCall<RealNameInfo, GetRealNameInfoError, Idcheck::V1::GetIdentityResponse>(
      [client](Platform::CancellationToken ct) { return client->GetIdentityAsync(ct); }, kChinaLookupTimeout,
      [uid](const Idcheck::V1::GetIdentityResponse& reply) -> GetRealNameInfoAnswer {
        // A reply without a user is an exception here, whereas the Vietnam lookup treats it as an
        // ordinary 404 answer.
        if (!reply.User) throw Platform::InvalidOperationException("The identity reply has no user.");
        const auto& user = *reply.User;
        // Read when the reply arrives, not when the request is made.
        const bool pendingAllowed = RealNameConfigManager::Instance().IsAllowPending();
        if (user.Status == ValidateStatus::PASS || user.Status == ValidateStatus::PERMISSIVE ||
            (user.Status == ValidateStatus::PENDING && pendingAllowed)) {
          // IdCardNumber and DataFrom keep their defaults, as this reply is not read for them.
          return Ok<RealNameInfo, GetRealNameInfoError>({.Uid = uid,
                                                         .Name = user.Name,
                                                         .Gender = user.Gender,
                                                         .BirthDateUnixTime = user.Birthday});
        }
        // Reached only when pending identities are not allowed; otherwise the branch above has
        // already accepted them.
        if (user.Status == ValidateStatus::PENDING)
          return Refused(301, "Pending", Text("realname/pending", "实名信息正在校验中"));
        if (user.Status == ValidateStatus::REJECT)
          return Refused(300, "Reject", Text("realname/reject", "获取实名信息失败，实名信息校验未通过"));
        return Refused(502, "UnkonwnError", Text("realname/unknown_error", "获取实名信息失败，未知错误"));
      },
      kLookupTexts), signIn, "the identity lookup");
}

std::string RealNameInfoSourcePolicy_Vietnam::RealNameCachePath() const {
  return Halvern::FileUtil::InternalPersistentPath() + "/RealName/Cache_Vietnam";
}

void RealNameInfoSourcePolicy_Vietnam::SwitchGatewayUrl(const RealNameClientPtr& realNameClient,
                                                        const std::optional<std::string>& url) {
  AntiAddictionPolicy::detail::SwitchGateway(realNameClient, url,
                                             {.production = RealNameSettings::VietnamGateway(),
                                              .internal = RealNameSettings::InternalGateway(),
                                              .test = RealNameSettings::TestGateway(),
                                              .logTag = "[RealNameInfoSourcePolicy_Vietnam]",
                                              .region = "Vietnam"});
}

Platform::Rx::Observable<GetRealNameInfoAnswer> RealNameInfoSourcePolicy_Vietnam::GetRealNameInfo(
    const RealNameClientPtr& realnameClient) {
  // Where the player may skip the check, the lookup is given half the time before it counts as
  // failed.
  const int timeout = RealNameConfigManager::Instance().IsRealNameSkipAllowed() ? 5 : 10;
  Log::Info("[MT] Vietnam GetRealNameInfo, Timeout:" + std::to_string(timeout));
  auto client = realnameClient->Client;
  const auto signIn = SignIn::Current();
  const std::string uid = std::to_string(signIn.UserId());
  return ForSignIn(IdcheckCall<RealNameInfo, GetRealNameInfoError, Idcheck::V1::GetIdentityVNResponse>(
      [client](Platform::CancellationToken ct) { return client->GetIdentityVNAsync(ct); }, timeout,
      [uid](const Idcheck::V1::GetIdentityVNResponse& reply) -> GetRealNameInfoAnswer {
        // The display text is left empty, so a caller has to go by the code 404.
        if (!reply.User) return Refused(404, "RealNameInfo not found", "");
        // No status is looked at: any user in the reply is accepted. The identity number has to be
        // carried along, since a Vietnam cache entry without one is refused when read.
        return Ok<RealNameInfo, GetRealNameInfoError>({.Uid = uid,
                                                       .Name = reply.User->FullName,
                                                       .IdCardNumber = reply.User->IdentifyNumber,
                                                       .BirthDateUnixTime = reply.User->Birthday});
      },
      kLookupTexts), signIn, "the identity lookup");
}

}  // namespace Korvane::RealName::RealNameInfoSourcePolicy
