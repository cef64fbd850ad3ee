// Drives the anti-addiction client's periodic work while a signed-in player is under
// anti-addiction control, each task on its own schedule of engine realtime:
//
//   play-time report   every 300 s   client UploadGameTime
//   play-time cache    every 180 s   client UpdateGameTimeCache
//   heartbeat          every 300 s   client HeartBeat
//   play check         every 30 s    client CanPlayWithUI (set by StartPolling)
//
// The first three fall due at once on the first frame after the first StartPolling; the play
// check one interval later. A pause keeps the clients and the schedules, so a task that fell due
// meanwhile runs on the first frame after the next StartPolling.
//
// It also repairs the current play record when a server-clock synchronisation shows that the
// record's start disagrees with the realtime actually played (by more than 120 s, or a start
// after the server's now): the record is replaced by one that starts at the server's now less
// the time played, anchored at the realtime at which that play began.
//
//   AntiAddictionPoller::Instance()->StartPolling(realName, antiAddiction);   // interval 30 s
//   AntiAddictionPoller::Instance()->PausePolling();
//
// It polls for the sign-in current at StartPolling: once that sign-in has ended (a login or a
// sign-out, with or without the logout event) it pauses at the next frame without running a
// task or a repair, so nothing is reported, checked or shown for another player or for nobody.
//
// Guarantees: an error raised by one task (a policy that does not offer an operation) is logged
// and the frame's other tasks still run; its schedule has already moved on.
//
// Thread: main thread only (a component on the scene object "AntiAddictionPoller" that survives
// scene loads, made on first use).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "accounts/sdk/state/account_state_manager.h"
#include "platform/base/event.h"
#include "platform/engine/scene_object.h"

namespace Korvane::RealName::Client {
class RealNameClient;
class AntiAddictionClient;
}  // namespace Korvane::RealName::Client

namespace Korvane::RealName::Utils {

class AntiAddictionPoller : public Platform::Component {
 public:
  static constexpr double kRepairTolerance = 120;

  static std::shared_ptr<AntiAddictionPoller> Instance();

  void StartPolling(std::shared_ptr<Client::RealNameClient> realNameClient,
                    std::shared_ptr<Client::AntiAddictionClient> antiAddictionClient, double interval = 30);
  void PausePolling();
  // The repair, called with each time the server clock takes.
  void OnSyncServerTimeSuccess(int64_t serverTimeUnix);

  bool IsPolling() const { return _isPolling; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDestroy() override;
  void OnQuit() override;

 private:
  // Polling, for a sign-in that still holds; pauses when it has ended.
  bool PollingForCurrentSignIn();
  // Runs task when due, first moving its due time on; a failure is logged.
  void RunWhenDue(double now, double& due, double interval, const char* name, const std::function<void()>& task);
  void PerformGameReport();
  void PerformUpdateGameTimeCache();
  void PerformHeartBeat();
  void PerformAntiAddictionCheck();

  bool _isPolling = false;
  double _heartbeatInterval = 300;
  double _nextHeartbeatTime = 0;
  double _nextReportGameTime = 0;
  double _reportGameInterval = 300;
  double _nextUpdateGameTimeCacheTime = 0;
  double _updateGameTimeCacheInterval = 180;
  double _pollingInterval = 0;
  double _nextPollingTime = 0;
  std::shared_ptr<Client::RealNameClient> _realNameClient;
  std::shared_ptr<Client::AntiAddictionClient> _antiAddictionClient;
  Services::Accounts::Sdk::SignIn _signIn;
  Platform::Event<int64_t>::Token sync_token_ = 0;
};

}  // namespace Korvane::RealName::Utils
