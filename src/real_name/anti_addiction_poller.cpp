/*
 * Keeps one poller component in a process-wide slot and drives it from two sides. The engine's
 * frame update first confirms that the sign-in still holds, then offers four tasks to a common
 * scheduler that runs those whose time has come. The server clock's event leads to the repair of
 * the current play record, behind the same sign-in test. The work itself is done by the
 * anti-addiction client handed over at StartPolling, so the component holds only due times and
 * references.
 */
#include "real_name/anti_addiction_poller.h"

#include <cmath>
#include <string>

#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"
#include "platform/rx/rx.h"
#include "real_name/anti_addiction_client.h"
#include "real_name/real_name_utils.h"
#include "real_name/server_time_poller.h"

namespace Korvane::RealName::Utils {
namespace {

using Platform::Log;

// A static inside a function is built at first use, so the slot is ready whenever it is asked for,
// even during static initialisation.
std::shared_ptr<AntiAddictionPoller>& Slot() {
  static std::shared_ptr<AntiAddictionPoller> instance;
  return instance;
}

// The reset only empties the slot; the next Instance call then builds a new component with fresh
// schedules.
const bool registered = Platform::ProcessState::Register(
    "real_name.anti_addiction_poller", [] { Slot() = nullptr; }, Platform::ProcessState::kFeatures);

double Realtime() { return Platform::Time::RealtimeSinceStartup(); }

}  // namespace

std::shared_ptr<AntiAddictionPoller> AntiAddictionPoller::Instance() {
  (void)registered;
  // The slot has no lock, so its check and its replacement rely on running on one thread.
  Platform::MainThread::Require("AntiAddictionPoller.Instance");
  auto& instance = Slot();
  // The slot's pointer can outlive the scene object, so a non-null pointer is not enough: a
  // destroyed component is replaced as well.
  if (!instance || !instance->IsAlive()) {
    auto object = Platform::SceneObject::Create("AntiAddictionPoller");
    Platform::Engine::MarkPersistent(object.get());
    instance = object->AddComponent<AntiAddictionPoller>();
  }
  return instance;
}

void AntiAddictionPoller::OnCreate() {
  auto clock = ServerTimePoller::Instance();
  // Dropping an earlier subscription first means that a repeated call leaves one handler; two
  // would attempt each repair twice.
  if (sync_token_) clock->OnSyncServerTimeSuccess.Remove(sync_token_);
  // The clock keeps the handler, so a strong pointer in it would keep this component alive for as
  // long as the subscription lasts.
  std::weak_ptr<AntiAddictionPoller> weak = std::static_pointer_cast<AntiAddictionPoller>(shared_from_this());
  sync_token_ = clock->OnSyncServerTimeSuccess.Add([weak](int64_t serverTimeUnix) {
    if (auto self = weak.lock(); self && self->IsAlive()) self->OnSyncServerTimeSuccess(serverTimeUnix);
  });
}

void AntiAddictionPoller::OnDestroy() {
  // Instance may already have put a replacement in the slot, and the end of the old component must
  // not remove it.
  if (Slot().get() == this) Slot() = nullptr;
}

void AntiAddictionPoller::OnQuit() { Slot() = nullptr; }

void AntiAddictionPoller::StartPolling(std::shared_ptr<Client::RealNameClient> realNameClient,
                                       std::shared_ptr<Client::AntiAddictionClient> antiAddictionClient,
                                       double interval) {
  // Taken before the client is moved from below. The conditional makes a temporary pointer, which
  // the const reference keeps alive to the end of the function.
  const auto& policy = antiAddictionClient ? antiAddictionClient->CurrenAntiAddictionPolicy : nullptr;
  Log::Info("[AntiAddictionPoller] Start Polling, interval: " + RealNameUtils::NumberText(interval) +
            ", policy: " + (policy ? policy->TypeName() : std::string()));
  _pollingInterval = interval;
  _isPolling = true;
  // Only the play check is rescheduled. A further call before it falls due puts it off again:
  // started at 100 s with an interval of 30 it is due at 130, but a second start at 120 moves it
  // to 150.
  _nextPollingTime = Realtime() + interval;
  _realNameClient = std::move(realNameClient);
  _antiAddictionClient = std::move(antiAddictionClient);
  _signIn = Services::Accounts::Sdk::SignIn::Current();
}

void AntiAddictionPoller::PausePolling() {
  Log::Info("[AntiAddictionPoller] Pause Polling");
  _isPolling = false;
}

// More than a query: finding the sign-in ended also pauses. Later calls then stop at the first
// test, so the log line appears once.
bool AntiAddictionPoller::PollingForCurrentSignIn() {
  if (!_isPolling) return false;
  if (_signIn.IsCurrent()) return true;
  Log::Info("[AntiAddictionPoller] The sign-in it polls for has ended");
  PausePolling();
  return false;
}

void AntiAddictionPoller::OnUpdate() {
  if (!PollingForCurrentSignIn()) return;
  // One reading serves the four tasks, so a slow task does not make a later one due within the
  // same frame.
  const double now = Realtime();
  RunWhenDue(now, _nextReportGameTime, _reportGameInterval, "PerformGameReport", [this] { PerformGameReport(); });
  RunWhenDue(now, _nextUpdateGameTimeCacheTime, _updateGameTimeCacheInterval, "PerformUpdateGameTimeCache",
             [this] { PerformUpdateGameTimeCache(); });
  RunWhenDue(now, _nextHeartbeatTime, _heartbeatInterval, "PerformHeartBeat", [this] { PerformHeartBeat(); });
  RunWhenDue(now, _nextPollingTime, _pollingInterval, "PerformAntiAddictionCheck",
             [this] { PerformAntiAddictionCheck(); });
}

void AntiAddictionPoller::RunWhenDue(double now, double& due, double interval, const char* name,
                                     const std::function<void()>& task) {
  if (now < due) return;
  // Counted from now and not from the old due time, so missed turns are not made up: a 300 s task
  // due at 300 but reached at 700 runs once and is next due at 1000. Set before the task runs,
  // because a task that throws would otherwise be retried on each frame.
  due = now + interval;
  try {
    task();
  } catch (...) {
    Log::Error(std::string("[AntiAddictionPoller] ") + name + " Fail " +
               Platform::DescribeException(std::current_exception()));
  }
}

void AntiAddictionPoller::PerformGameReport() {
  Log::Info("[AntiAddictionPoller] Performing GameTime Report");
  // StartPolling accepts a null client, so this and the other tasks test for it and skip their
  // turn with a warning.
  if (!_antiAddictionClient) {
    Log::Warning("[AntiAddictionPoller] No Anti-Addiction Policy Set When Performing GameTime Report");
    return;
  }
  _antiAddictionClient->UploadGameTime(_realNameClient);
}

void AntiAddictionPoller::PerformUpdateGameTimeCache() {
  Log::Info("[AntiAddictionPoller] Performing Update GameTime Cache");
  if (!_antiAddictionClient) {
    Log::Warning("[AntiAddictionPoller] No RealNameClient Set When Performing Update GameTime Cache");
    return;
  }
  _antiAddictionClient->UpdateGameTimeCache();
}

void AntiAddictionPoller::PerformHeartBeat() {
  Log::Info("[AntiAddictionPoller] Performing HeartBeat");
  if (!_antiAddictionClient) {
    Log::Warning("[AntiAddictionPoller] No Anti-Addiction Policy Set When Performing HeartBeat");
    return;
  }
  _antiAddictionClient->HeartBeat();
}

// The result arrives through a subscription and may come after this method has returned, when
// RunWhenDue can no longer catch an error. The subscription therefore logs errors itself.
void AntiAddictionPoller::PerformAntiAddictionCheck() {
  Log::Info("[AntiAddictionPoller] Performing Anti-Addiction Check");
  if (!_antiAddictionClient) {
    Log::Warning("[AntiAddictionPoller] No Anti-Addiction Policy Set");
    return;
  }
  // The answer is not kept: the check shows what it asks for itself.
  _antiAddictionClient->CanPlayWithUI(_realNameClient, _antiAddictionClient)
      .Subscribe([](const AntiAddictionPolicy::CanPlayAnswer&) {},
                 [](std::exception_ptr error) {
                   Log::Error("[AntiAddictionPoller] Anti-Addiction Check Fail " + Platform::DescribeException(error));
                 });
}

// Compares two measures of the same stretch: realtime since the record was opened, and server time
// since its start. With 30 s played and a server time 200 s after the start they are 170 s apart,
// so the record is replaced.
void AntiAddictionPoller::OnSyncServerTimeSuccess(int64_t serverTimeUnix) {
  if (!PollingForCurrentSignIn() || !_antiAddictionClient) return;
  auto& client = *_antiAddictionClient;
  // Copied now, because opening the new record changes the client's value while the old start is
  // still the key for removal.
  const int64_t start = client.StartUnixTime;
  const double now = Realtime();
  const double elapsed = now - client.StartRealtimeSinceStartup;
  const std::string tail =
      "lastest serverTimeUnix: " + std::to_string(serverTimeUnix) + ", StartUnixTime: " + std::to_string(start);
  // A start in the server's future is wrong by any amount, so the tolerance does not apply. A
  // start equal to the server's now meets neither condition and is left alone.
  if (start > serverTimeUnix) {
    Log::Info("[MT] OnSyncServerTimeSuccess Detected Latest ServerTimeUnix  StartUnixTime, " + tail);
  } else if (start < serverTimeUnix &&
             std::abs(elapsed - static_cast<double>(serverTimeUnix - start)) > kRepairTolerance) {
    Log::Info("[MT] OnSyncServerTimeSuccess Detected ServerTimeUnix and StartUnixTime, but the difference is too "
              "large with durationTimeFromSinceStartup:" +
              RealNameUtils::NumberText(elapsed) +
              " and durationTimeFromUnix:" + std::to_string(serverTimeUnix - start) + ", " + tail);
  } else {
    return;
  }
  try {
    // The old record goes first; if it stayed, the same play would be stored under two starts.
    client.RemoveTargetStartTimeGameTimeCache(start);
    // Records hold whole seconds. With 30.7 s played and a server time of start + 200, this gives
    // 30, a new start at start + 170, and an anchor 30 s before now.
    const auto played = static_cast<int64_t>(std::trunc(elapsed));
    const int64_t predicted = serverTimeUnix - played;
    Log::Info("[MT] OnSyncServerTimeSuccess Try Repair StartTimeGameTimeCache,The prediction start time is: " +
              std::to_string(predicted));
    // The new record began when the play did, not at the repair, so the next synchronisation
    // measures the same stretch and finds nothing to repair.
    client.StartNewPlayTimeRecord(predicted, now - static_cast<double>(played));
    // Opening gives a record without length; this extends it to the present at once instead of at
    // the next scheduled update.
    client.UpdateGameTimeCache();
  } catch (...) {
    // The clock's event calls this directly, outside RunWhenDue, so errors are caught here to keep
    // them from reaching the clock.
    Log::Error("[MT] OnSyncServerTimeSuccess Repair Fail " + Platform::DescribeException(std::current_exception()));
  }
}

}  // namespace Korvane::RealName::Utils
