#include "real_name/server_time_poller.h"

#include <string>

#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/rx/rx.h"
#include "real_name/real_name_utils.h"

namespace Korvane::RealName::Utils {
namespace {

using Platform::DateTime;
using Platform::Log;

struct Statics {
  std::shared_ptr<ServerTimePoller> instance;
  ServerTimePoller::ServerTimeFunc source;
};

Statics& State() {
  static Statics statics;
  return statics;
}

const bool registered = Platform::ProcessState::Register(
    "real_name.server_time_poller", [] { State() = {}; }, Platform::ProcessState::kFeatures);

double Realtime() { return Platform::Time::RealtimeSinceStartup(); }

}  // namespace

std::shared_ptr<ServerTimePoller> ServerTimePoller::Instance() {
  (void)registered;
  Platform::MainThread::Require("ServerTimePoller.Instance");
  auto& instance = State().instance;
  if (!instance || !instance->IsAlive()) {
    auto object = Platform::SceneObject::Create("ServerTimePoller");
    Platform::Engine::MarkPersistent(object.get());
    instance = object->AddComponent<ServerTimePoller>();
  }
  return instance;
}

void ServerTimePoller::SetAutoSyncServerTimeFunc(ServerTimeFunc getServerTimeFunc) {
  State().source = std::move(getServerTimeFunc);
}

DateTime ServerTimePoller::GetCurrentTime() {
  if (_curTime == DateTime{}) {
    Log::Info("[MT]ServerTimePoller: CurrentTime is default,Return the DateTimeOffset.UtcNow");
    _curTime = DateTime::UtcNow();
    if (!_anchored) {
      // The device's time is the best start there is: advance from it rather than stand still
      // until the game or the server gives a time.
      _anchored = true;
      _lastServerTime = _curTime;
      _lastServerTimeUpdateSuccess = Realtime();
      _lastCalculateTime = _lastServerTimeUpdateSuccess;
    }
  }
  return _curTime;
}

void ServerTimePoller::Initialize(bool customSync, DateTime serverTime, double localCalculateInterval,
                                  double autoSyncInterval) {
  if (_inited) {
    Log::Info("[MT]ServerTimePoller: Already Initialized");
    return;
  }
  _inited = true;
  _anchored = true;
  _autoSyncInterval = autoSyncInterval;
  _localCalculateInterval = localCalculateInterval;
  _lastServerTime = serverTime;
  _curTime = serverTime;
  _lastServerTimeUpdateSuccess = Realtime();
  _autoSyncServerTime = !customSync;
}

void ServerTimePoller::SetServerTime(DateTime serverTime) {
  _anchored = true;
  _lastServerTime = serverTime;
  _lastServerTimeUpdateSuccess = Realtime();
  _lastCalculateTime = _lastServerTimeUpdateSuccess;
  _curTime = serverTime;
  Notify(serverTime.ToUnixSeconds());
  Log::Info("[MT]ServerTimePoller: Set ServerTime Success:" + serverTime.ToIso8601());
}

void ServerTimePoller::Notify(int64_t serverTimeUnix) {
  if (OnSyncServerTimeSuccess.Empty()) return;
  try {
    OnSyncServerTimeSuccess.Raise(serverTimeUnix);
  } catch (...) {
    Log::Error("[MT]ServerTimePoller: OnSyncServerTimeSuccess Fail " +
               Platform::DescribeException(std::current_exception()));
  }
}

void ServerTimePoller::AutoSyncServerTime() {
  const ServerTimeFunc source = State().source;
  if (!source) return;
  std::weak_ptr<ServerTimePoller> weak = std::static_pointer_cast<ServerTimePoller>(shared_from_this());
  try {
    sync_.Set((source() | Platform::Rx::ObserveOnMainThread())
                   .Subscribe(
                       [weak](const DateTime& serverTime) {
                         auto self = weak.lock();
                         if (!self || !self->IsAlive()) return;
                         Log::Info("[MT]ServerTimePoller: Get ServerTime Success:" + serverTime.ToIso8601());
                         self->SetServerTime(serverTime);
                       },
                       [](std::exception_ptr error) {
                         Log::Warning("[MT]ServerTimePoller: Get ServerTime Fail " +
                                      Platform::DescribeException(error));
                       }));
  } catch (...) {
    Log::Warning("[MT]ServerTimePoller: Get ServerTime Fail " + Platform::DescribeException(std::current_exception()));
  }
}

void ServerTimePoller::Pause() {
  _isPaused = true;
  Log::Info("[MT]ServerTimePoller: Pause");
}

void ServerTimePoller::Resume() {
  _isPaused = false;
  Log::Info("[MT]ServerTimePoller: Resume");
}

void ServerTimePoller::OnFixedUpdate() {
  if (_isPaused) return;
  const double now = Realtime();
  // Before Initialize the clock still synchronises once a source is set, with the same interval.
  if (_autoSyncServerTime && State().source &&
      now - _lastUpdateTime >= _autoSyncInterval) {
    _lastUpdateTime = now;
    Log::Info("[MT]ServerTimePoller: Start AutoSyncServerTime");
    AutoSyncServerTime();
  }
  if (_anchored && now - _lastCalculateTime >= _localCalculateInterval) {
    _lastCalculateTime = now;
    _curTime = _lastServerTime.Add(Platform::TimeSpan(static_cast<int64_t>(
        (now - _lastServerTimeUpdateSuccess) * static_cast<double>(Platform::TimeSpan::kTicksPerSecond))));
    Log::Info("[MT]ServerTimePoller: Calculated CurrentTime:" + _curTime.ToIso8601() +
              ",localCalculateInterval:" + RealNameUtils::NumberText(_localCalculateInterval));
  }
}

void ServerTimePoller::OnDestroy() {
  sync_.Dispose();
  if (State().instance.get() == this) State().instance = nullptr;
}

void ServerTimePoller::OnQuit() {
  State().instance = nullptr;
  State().source = nullptr;
}

}  // namespace Korvane::RealName::Utils
