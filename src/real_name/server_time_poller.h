// The real-name layer's server-synchronised clock: ages, play days and play time are judged by
// the server's time, not the device's. It starts from a server time (Initialize) or, until the
// game gives one, from the device's UTC time at the first reading; it advances that time with
// the engine's realtime clock at every local interval, re-synchronises from the server-time
// source every sync interval, and tells OnSyncServerTimeSuccess of every time it takes.
//
//   ServerTimePoller::SetAutoSyncServerTimeFunc([core] { return core->GetUtcDateTimeFromRemoteServer(); });
//   DateTime now = ServerTimePoller::Instance()->GetCurrentTime();
//
// Guarantees: GetCurrentTime never fails and never stands still while frames run: before
// Initialize it advances from its first reading and synchronises as soon as a source is set
// (60 s apart, the first one after 60 s of app time). A source that errs, throws or stays silent
// leaves the clock advancing locally. Readings move in steps of the local interval and jump to
// the server's value at each synchronisation. Pause freezes both until Resume.
//
// Thread: main thread only (a component; the engine calls its fixed step there, and the
// source's answer is observed there).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/base/date_time.h"
#include "platform/base/event.h"
#include "platform/engine/scene_object.h"
#include "platform/rx/disposable.h"
#include "platform/rx/observable.h"

namespace Korvane::RealName::Utils {

class ServerTimePoller : public Platform::Component {
 public:
  using ServerTimeFunc = std::function<Platform::Rx::Observable<Platform::DateTime>()>;

  // The single instance, on a scene object "ServerTimePoller" that survives scene loads, made on
  // first use.
  static std::shared_ptr<ServerTimePoller> Instance();
  // The server-time source: a stream that gives the server's time once. Empty clears it.
  static void SetAutoSyncServerTimeFunc(ServerTimeFunc getServerTimeFunc);

  // The current server time as last computed; before any time is known, the device's UTC time,
  // which then becomes the start that the clock advances from.
  Platform::DateTime GetCurrentTime();
  // Starts the clock at serverTime, valid now; once per process (later calls change nothing).
  // customSync: the game synchronises the clock itself through SetServerTime, so the source is
  // never asked.
  void Initialize(bool customSync, Platform::DateTime serverTime, double localCalculateInterval = 10,
                  double autoSyncInterval = 60);
  // Takes serverTime as valid now and tells the listeners (unix seconds).
  void SetServerTime(Platform::DateTime serverTime);
  // One synchronisation from the source, now.
  void AutoSyncServerTime();
  void Pause();
  void Resume();

  // Listeners of every time taken, with that time in unix seconds. A listener's failure is
  // logged and goes no further than SetServerTime.
  Platform::Event<int64_t> OnSyncServerTimeSuccess;

  bool IsInited() const { return _inited; }
  bool IsPaused() const { return _isPaused; }

 protected:
  void OnFixedUpdate() override;
  void OnDestroy() override;
  void OnQuit() override;

 private:
  void Notify(int64_t serverTimeUnix);

  bool _autoSyncServerTime = true;
  double _lastUpdateTime = 0;
  bool _inited = false;
  Platform::DateTime _lastServerTime{};
  double _autoSyncInterval = 60;
  double _localCalculateInterval = 5;
  double _lastServerTimeUpdateSuccess = 0;
  Platform::DateTime _curTime{};
  double _lastCalculateTime = 0;
  bool _isPaused = false;
  // A start to advance from: Initialize, a server time or the first device reading.
  bool _anchored = false;
  // The one synchronisation listened to: a new one replaces the last, the component's end
  // disposes it.
  Platform::Rx::SerialDisposable sync_;
};

}  // namespace Korvane::RealName::Utils
