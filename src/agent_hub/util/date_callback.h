// The listener the native date picker reports to: a C++ implementation of
// "android.app.DatePickerDialog$OnDateSetListener". The Java side calls onDateSet on its UI
// thread; the chosen date is handed to the engine's main thread, where the callback runs once
// and is then let go, so one picker reports at most one date.
//
//   auto listener = std::make_shared<DateCallback>([](const Platform::DateTime& d) { ... });
//   JavaObject::New("android.app.DatePickerDialog", activity, theme, listener, y, m - 1, d);
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/android/java_proxy.h"
#include "platform/base/date_time.h"

namespace Halvern {

class DateCallback : public Platform::Android::JavaProxy {
 public:
  using Action = std::function<void(const Platform::DateTime& date)>;
  // How work reaches the main thread; see NativeUtil::SetMainThreadHandoff.
  using Handoff = std::function<void(std::function<void()>)>;

  static constexpr const char* kInterfaceName = "android.app.DatePickerDialog$OnDateSetListener";

  explicit DateCallback(Action onDateSet, Handoff handoff = {});

  // The callback as an event: set (replacing the one before) and removed. Any thread.
  void AddOnDateSet(Action onDateSet);
  void RemoveOnDateSet();
  bool HasOnDateSet() const;

  // Lets go of the callback; a date reported afterwards is dropped.
  void Dispose();

  // onDateSet(view, year, monthOfYear counted from 0, dayOfMonth), from the Java side.
  Platform::Android::JavaValue Invoke(const std::string& method,
                                      const Platform::Android::JavaArgs& args) override;

 private:
  // On the main thread: logs, runs the callback (when still set) with the month counted from
  // 1, and clears it. A date that does not exist is logged and dropped.
  void Report(int year, int monthOfYear, int dayOfMonth);

  mutable std::mutex mu_;
  Action on_date_set_;
  Handoff handoff_;
};

}  // namespace Halvern
