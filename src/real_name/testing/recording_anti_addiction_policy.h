// An anti-addiction policy for tests of what drives a policy (the poller, the anti-addiction
// client): it records every call as a line and answers as the test scripts it.
//
//   auto policy = std::make_shared<RecordingAntiAddictionPolicy>();
//   policy->failing.insert("UploadGameTime");          // that operation throws
//   antiAddiction->SetAntiAddictionPolicy(policy);
//   EXPECT_EQ(policy->Count("HeartBeat"), 1);
//
// Lines: "SwitchGatewayUrl", "CanPurchase <price>", "CanPlay", "CanPlayCallFromLogin",
// "CanPlayNoStrict", "Remove <uid> <start>", "Update <uid> <start> <now>", "HeartBeat <uid>
// <deviceid>", "UploadGameTime", "GetGameTime", "DayGameTime <uid> <server>", "UploadLoginInfo",
// "UploadPurchasedAmount <amount>".
#pragma once

#include <set>
#include <string>
#include <vector>

#include "real_name/anti_addiction_policy.h"

namespace Korvane::RealName::Testing {

class RecordingAntiAddictionPolicy : public AntiAddictionPolicy::AntiAddictionPolicy {
 public:
  using RealNameClientPtr = RealName::AntiAddictionPolicy::RealNameClientPtr;
  using AntiAddictionClientPtr = RealName::AntiAddictionPolicy::AntiAddictionClientPtr;
  template <typename T>
  using Stream = Platform::Rx::Observable<T>;

  // Operation names (the first word of their lines) that throw InvalidOperationException.
  std::set<std::string> failing;
  // The play checks' answer.
  RealName::AntiAddictionPolicy::CanPlayAnswer canPlay;
  // GetCaculatedDayGameTime's answer.
  int64_t dayGameTime = 0;

  RecordingAntiAddictionPolicy();

  std::vector<std::string> Calls() const { return calls_; }
  // Calls whose line starts with prefix.
  int Count(const std::string& prefix) const;
  void Clear() { calls_.clear(); }

  const std::string& TypeName() const override;
  void SwitchGatewayUrl(const RealNameClientPtr&, const std::optional<std::string>&) override;
  Stream<RealName::AntiAddictionPolicy::CanPurchaseAnswer> CanPurchase(double price, const RealNameClientPtr&) override;
  Stream<RealName::AntiAddictionPolicy::CanPlayAnswer> CanPlay(const RealNameClientPtr&,
                                                               const AntiAddictionClientPtr&) override;
  Stream<RealName::AntiAddictionPolicy::CanPlayAnswer> CanPlayCallFromLogin(const RealNameClientPtr&,
                                                                            const AntiAddictionClientPtr&) override;
  Stream<RealName::AntiAddictionPolicy::CanPlayAnswer> CanPlayNoStrict(const RealNameClientPtr&,
                                                                       const AntiAddictionClientPtr&) override;
  void RemoveTargetStartTimeGameTimeCache(const std::string& uid, int64_t targetStartTime) override;
  void UpdateGameTimeCache(const std::string& uid, int64_t starUnixTime, int64_t nowUnixTime, bool) override;
  void HeartBeat(const RealNameClientPtr&, const std::string& uid, const std::string& deviceid) override;
  void UploadGameTime(const RealNameClientPtr&) override;
  Stream<RealName::AntiAddictionPolicy::GetGameTimeAnswer> GetGameTimeObservable(const RealNameClientPtr&) override;
  int64_t GetCaculatedDayGameTime(const std::string& uid, int64_t gameTimeFromServer) override;
  void UploadLoginInfo(const RealNameClientPtr&) override;
  Stream<RealName::AntiAddictionPolicy::UploadPurchasedAmountAnswer> UploadPurchasedAmountObservable(
      const RealNameClientPtr&, int64_t amount) override;

 private:
  void Record(const std::string& line);

  std::vector<std::string> calls_;
};

}  // namespace Korvane::RealName::Testing
