/*
 * Carries a chosen date from the Java proxy call to a one-shot C++ callback. Invoke unpacks the
 * arguments on the calling thread and gives the handoff a closure, which ends in Report. The
 * callback slot is shared between threads, so setting, clearing, testing and taking it all happen
 * under one mutex.
 */
#include "agent_hub/util/date_callback.h"

#include <utility>

#include "platform/android/java_exception.h"
#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"

namespace Halvern {

DateCallback::DateCallback(Action onDateSet, Handoff handoff)
    : JavaProxy(kInterfaceName), on_date_set_(std::move(onDateSet)), handoff_(std::move(handoff)) {
  // Calling an empty std::function throws std::bad_function_call, so a missing handoff is replaced
  // here and Invoke can call it untested.
  if (!handoff_) handoff_ = [](std::function<void()> work) { Platform::MainThread::Post(std::move(work)); };
}

void DateCallback::AddOnDateSet(Action onDateSet) {
  std::lock_guard lock(mu_);
  on_date_set_ = std::move(onDateSet);
}

void DateCallback::RemoveOnDateSet() {
  std::lock_guard lock(mu_);
  on_date_set_ = nullptr;
}

bool DateCallback::HasOnDateSet() const {
  std::lock_guard lock(mu_);
  return static_cast<bool>(on_date_set_);
}

void DateCallback::Dispose() { RemoveOnDateSet(); }

Platform::Android::JavaValue DateCallback::Invoke(const std::string& method,
                                                  const Platform::Android::JavaArgs& args) {
  if (method != "onDateSet") return JavaProxy::Invoke(method, args);
  if (args.size() != 4)
    throw Platform::Android::JavaException(
        std::string(Platform::Android::JavaErrors::kNoSuchMethod),
        "onDateSet takes (DatePicker, int, int, int), got " + std::to_string(args.size()) + " arguments");
  int year = args[1].Int();
  int month = args[2].Int();
  int day = args[3].Int();
  // The proxy must stay alive until the main thread has seen the date.
  auto self = std::static_pointer_cast<DateCallback>(shared_from_this());
  handoff_([self, year, month, day] { self->Report(year, month, day); });
  return {};
}

void DateCallback::Report(int year, int monthOfYear, int dayOfMonth) {
  Platform::Log::Info("[MT] onDateSet Executed on main thread");
  Action action;
  {
    std::lock_guard lock(mu_);
    // Taking and clearing in one locked step lets a second report find nothing. The callback then
    // runs outside the lock, so it may call AddOnDateSet without deadlocking.
    action = std::exchange(on_date_set_, nullptr);
  }
  if (!action) return;
  std::optional<Platform::DateTime> date;
  try {
    // The picker's month counts from 0, so a report of (2024, 1, 29) becomes 29 February 2024.
    date.emplace(year, monthOfYear + 1, dayOfMonth);
  } catch (const Platform::ArgumentOutOfRangeException& e) {
    Platform::Log::Error(std::string("[MT] onDateSet: not a date: ") + e.what());
    return;
  }
  action(*date);
}

}  // namespace Halvern
