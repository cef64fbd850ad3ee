#include "real_name/anti_addiction_client.h"

#include "accounts/sdk/state/account_state_manager.h"
#include "platform/base/log.h"
#include "platform/engine/time.h"
#include "platform/rx/rx.h"
#include "real_name/anti_addiction_policy_support.h"
#include "real_name/real_name_client.h"
#include "real_name/server_time_poller.h"
#include "service_core/native_adapter.h"

namespace Korvane::RealName::Client {
namespace {

namespace Rx = Platform::Rx;
using Platform::Log;

using AntiAddictionPolicy::detail::NotVerified;

}  // namespace

std::string SignedInAccountId() {
  auto manager = Services::Accounts::Sdk::AccountStateManager::Instance();
  if (!manager || !manager->State()) return {};
  return std::to_string(manager->State()->User.Id);
}

AntiAddictionClient::AntiAddictionClient(std::shared_ptr<RealNameClient> realNameClient)
    : _realNameClient(std::move(realNameClient)) {}

std::optional<std::string> AntiAddictionClient::CurrentUid(const char* what) const {
  auto info = _realNameClient ? _realNameClient->GetCurrentRealNameInfo() : std::nullopt;
  if (!info) {
    Log::Warning(std::string("[MT] AntiAddictionClient ") + what + " skipped: no current real-name information");
    return std::nullopt;
  }
  return info->Uid;
}

bool AntiAddictionClient::HasPolicy(const char* what) const {
  if (CurrenAntiAddictionPolicy) return true;
  Log::Warning(std::string("[MT] AntiAddictionClient ") + what + " skipped: no anti-addiction policy installed");
  return false;
}

void AntiAddictionClient::SetAntiAddictionPolicy(std::shared_ptr<Policy> addictionPolicy, bool isForce,
                                                 const std::optional<std::string>& url) {
  CurrenAntiAddictionPolicy = std::move(addictionPolicy);
  IsForceAntiAddictionPolicy = isForce;
  if (CurrenAntiAddictionPolicy) CurrenAntiAddictionPolicy->SwitchGatewayUrl(_realNameClient, url);
}

Rx::Observable<AntiAddictionPolicy::CanPlayAnswer> AntiAddictionClient::CanPlay(
    const std::shared_ptr<RealNameClient>& realNameClient, const std::shared_ptr<AntiAddictionClient>& antiAddictionClient) {
  if (!HasPolicy("CanPlay"))
    return Rx::Return(AntiAddictionPolicy::CanPlayAnswer(
        Services::Core::Result<Model::CanPlayResult, Model::CanPlayError>::Err(NotVerified())));
  return CurrenAntiAddictionPolicy->CanPlay(realNameClient, antiAddictionClient);
}

Rx::Observable<AntiAddictionPolicy::CanPlayAnswer> AntiAddictionClient::CanPlayWithUI(
    const std::shared_ptr<RealNameClient>& realNameClient, const std::shared_ptr<AntiAddictionClient>& antiAddictionClient) {
  return CanPlay(realNameClient, antiAddictionClient);
}

void AntiAddictionClient::StartNewPlayTimeRecord(int64_t startTime) {
  StartNewPlayTimeRecord(startTime, Platform::Time::RealtimeSinceStartup());
}

void AntiAddictionClient::StartNewPlayTimeRecord(int64_t startTime, double startRealtime) {
  StartRealtimeSinceStartup = startRealtime;
  StartUnixTime = startTime;
  auto uid = CurrentUid("StartNewPlayTimeRecord");
  if (!uid || !HasPolicy("StartNewPlayTimeRecord")) return;
  CurrenAntiAddictionPolicy->UpdateGameTimeCache(*uid, startTime, startTime, false);
}

void AntiAddictionClient::UpdateGameTimeCache() {
  auto uid = CurrentUid("UpdateGameTimeCache");
  if (!uid || !HasPolicy("UpdateGameTimeCache")) return;
  const int64_t now = Utils::ServerTimePoller::Instance()->GetCurrentTime().ToUnixSeconds();
  CurrenAntiAddictionPolicy->UpdateGameTimeCache(*uid, StartUnixTime, now, false);
}

void AntiAddictionClient::RemoveTargetStartTimeGameTimeCache(int64_t targetStartTime) {
  auto uid = CurrentUid("RemoveTargetStartTimeGameTimeCache");
  if (!uid || !HasPolicy("RemoveTargetStartTimeGameTimeCache")) return;
  CurrenAntiAddictionPolicy->RemoveTargetStartTimeGameTimeCache(*uid, targetStartTime);
}

void AntiAddictionClient::UploadGameTime(const std::shared_ptr<RealNameClient>& realNameClient) {
  if (HasPolicy("UploadGameTime")) CurrenAntiAddictionPolicy->UploadGameTime(realNameClient);
}

void AntiAddictionClient::HeartBeat() {
  if (HasPolicy("HeartBeat"))
    CurrenAntiAddictionPolicy->HeartBeat(_realNameClient, SignedInAccountId(),
                                         Services::Core::NativeAdapter::GetUniqueId());
}

Rx::Observable<AntiAddictionPolicy::GetGameTimeAnswer> AntiAddictionClient::GetGameTimeObservable(
    const std::shared_ptr<RealNameClient>& realNameClient) {
  if (!HasPolicy("GetGameTimeObservable"))
    return Rx::Return(AntiAddictionPolicy::GetGameTimeAnswer(
        Services::Core::Result<Model::GetGameTimeResult, Model::GetGameTimeError>::Ok({.Time = 0})));
  return CurrenAntiAddictionPolicy->GetGameTimeObservable(realNameClient);
}

void AntiAddictionClient::UploadLoginInfo(const std::shared_ptr<RealNameClient>& realNameClient) {
  if (HasPolicy("UploadLoginInfo")) CurrenAntiAddictionPolicy->UploadLoginInfo(realNameClient);
}

Rx::Observable<AntiAddictionPolicy::UploadPurchasedAmountAnswer> AntiAddictionClient::UploadPurchasedAmountObservable(
    const std::shared_ptr<RealNameClient>& realNameClient, int64_t amount) {
  if (!HasPolicy("UploadPurchasedAmountObservable")) {
    auto error = NotVerified();
    Model::UploadPurchasedAmountError out;
    out.StatusCode = error.StatusCode;
    out.RawMessage = error.RawMessage;
    out.LocalizationMessage = error.LocalizationMessage;
    return Rx::Return(AntiAddictionPolicy::UploadPurchasedAmountAnswer(
        Services::Core::Result<Model::UploadPurchasedAmountResult, Model::UploadPurchasedAmountError>::Err(out)));
  }
  return CurrenAntiAddictionPolicy->UploadPurchasedAmountObservable(realNameClient, amount);
}

int64_t AntiAddictionClient::GetCaculatedDayGameTime() {
  if (!HasPolicy("GetCaculatedDayGameTime")) return GetGameTimeFromServer;
  return CurrenAntiAddictionPolicy->GetCaculatedDayGameTime(SignedInAccountId(), GetGameTimeFromServer);
}

}  // namespace Korvane::RealName::Client
