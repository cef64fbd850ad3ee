#include "real_name/testing/recording_anti_addiction_policy.h"

#include "platform/base/errors.h"
#include "platform/rx/rx.h"

namespace Korvane::RealName::Testing {
namespace {

namespace Rx = Platform::Rx;
namespace Policy = RealName::AntiAddictionPolicy;
using Services::Core::Result;

}  // namespace

RecordingAntiAddictionPolicy::RecordingAntiAddictionPolicy()
    : canPlay(Result<Model::CanPlayResult, Model::CanPlayError>::Ok({})) {}

int RecordingAntiAddictionPolicy::Count(const std::string& prefix) const {
  int n = 0;
  for (const auto& line : calls_)
    if (line.starts_with(prefix)) ++n;
  return n;
}

void RecordingAntiAddictionPolicy::Record(const std::string& line) {
  calls_.push_back(line);
  const std::string name = line.substr(0, line.find(' '));
  if (failing.contains(name)) throw Platform::InvalidOperationException(name + " failed as scripted");
}

const std::string& RecordingAntiAddictionPolicy::TypeName() const {
  return Platform::TypeFullName<RecordingAntiAddictionPolicy>();
}

void RecordingAntiAddictionPolicy::SwitchGatewayUrl(const RealNameClientPtr&, const std::optional<std::string>&) {
  Record("SwitchGatewayUrl");
}

Rx::Observable<Policy::CanPurchaseAnswer> RecordingAntiAddictionPolicy::CanPurchase(double price,
                                                                                   const RealNameClientPtr&) {
  Record("CanPurchase " + std::to_string(static_cast<int64_t>(price)));
  return Rx::Return(Policy::CanPurchaseAnswer(Result<CanPurchaseResult, CanPurchaseError>::Ok({})));
}

Rx::Observable<Policy::CanPlayAnswer> RecordingAntiAddictionPolicy::CanPlay(const RealNameClientPtr&,
                                                                           const AntiAddictionClientPtr&) {
  Record("CanPlay");
  return Rx::Return(canPlay);
}

Rx::Observable<Policy::CanPlayAnswer> RecordingAntiAddictionPolicy::CanPlayCallFromLogin(const RealNameClientPtr&,
                                                                                        const AntiAddictionClientPtr&) {
  Record("CanPlayCallFromLogin");
  return Rx::Return(canPlay);
}

Rx::Observable<Policy::CanPlayAnswer> RecordingAntiAddictionPolicy::CanPlayNoStrict(const RealNameClientPtr&,
                                                                                   const AntiAddictionClientPtr&) {
  Record("CanPlayNoStrict");
  return Rx::Return(canPlay);
}

void RecordingAntiAddictionPolicy::RemoveTargetStartTimeGameTimeCache(const std::string& uid, int64_t targetStartTime) {
  Record("Remove " + uid + " " + std::to_string(targetStartTime));
}

void RecordingAntiAddictionPolicy::UpdateGameTimeCache(const std::string& uid, int64_t starUnixTime,
                                                       int64_t nowUnixTime, bool) {
  Record("Update " + uid + " " + std::to_string(starUnixTime) + " " + std::to_string(nowUnixTime));
}

void RecordingAntiAddictionPolicy::HeartBeat(const RealNameClientPtr&, const std::string& uid,
                                             const std::string& deviceid) {
  Record("HeartBeat " + uid + " " + deviceid);
}

void RecordingAntiAddictionPolicy::UploadGameTime(const RealNameClientPtr&) { Record("UploadGameTime"); }

Rx::Observable<Policy::GetGameTimeAnswer> RecordingAntiAddictionPolicy::GetGameTimeObservable(const RealNameClientPtr&) {
  Record("GetGameTime");
  return Rx::Return(Policy::GetGameTimeAnswer(Result<Model::GetGameTimeResult, Model::GetGameTimeError>::Ok({})));
}

int64_t RecordingAntiAddictionPolicy::GetCaculatedDayGameTime(const std::string& uid, int64_t gameTimeFromServer) {
  Record("DayGameTime " + uid + " " + std::to_string(gameTimeFromServer));
  return dayGameTime;
}

void RecordingAntiAddictionPolicy::UploadLoginInfo(const RealNameClientPtr&) { Record("UploadLoginInfo"); }

Rx::Observable<Policy::UploadPurchasedAmountAnswer> RecordingAntiAddictionPolicy::UploadPurchasedAmountObservable(
    const RealNameClientPtr&, int64_t amount) {
  Record("UploadPurchasedAmount " + std::to_string(amount));
  return Rx::Return(Policy::UploadPurchasedAmountAnswer(
      Result<Model::UploadPurchasedAmountResult, Model::UploadPurchasedAmountError>::Ok({.Amount = amount})));
}

}  // namespace Korvane::RealName::Testing
