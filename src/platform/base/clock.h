// The one source of time. Nothing outside a Clock reads the system clock: the engine's frame
// times, timers, delays and wall-clock reads all come from the process clock, so a test can
// install a ManualClock and move time by hand.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>

#include "platform/base/event.h"

namespace Platform {

class Clock {
 public:
  virtual ~Clock() = default;

  // Monotonic time in nanoseconds since an arbitrary fixed start.
  virtual int64_t MonotonicNanos() const = 0;
  // Wall-clock time in microseconds since 1970-01-01T00:00:00Z.
  virtual int64_t UtcMicros() const = 0;

  // True when time moves only by Advance (a manual clock): waiting in real time then does not
  // bring a deadline closer, so waiters sleep until they are told the time moved.
  virtual bool IsManual() const { return false; }
  // Called after the clock moved by other means than real time passing.
  [[nodiscard]] virtual Subscription OnAdvanced(std::function<void()>) { return {}; }
};

class SystemClock final : public Clock {
 public:
  int64_t MonotonicNanos() const override;
  int64_t UtcMicros() const override;
};

class ManualClock final : public Clock {
 public:
  // 2026-01-01T00:00:00Z.
  static constexpr int64_t kDefaultUtcMicros = 1767225600LL * 1000000;

  explicit ManualClock(int64_t utc_micros = kDefaultUtcMicros) : utc_micros_(utc_micros) {}

  int64_t MonotonicNanos() const override;
  int64_t UtcMicros() const override;
  bool IsManual() const override { return true; }
  Subscription OnAdvanced(std::function<void()> listener) override;

  // Moves monotonic and wall-clock time forward together.
  void Advance(std::chrono::nanoseconds by);
  void AdvanceSeconds(double seconds);
  void AdvanceMillis(int64_t ms) { Advance(std::chrono::milliseconds(ms)); }
  // Sets the wall clock alone (a device clock change); monotonic time stays.
  void SetUtcMicros(int64_t utc_micros);

 private:
  mutable std::mutex mu_;
  int64_t nanos_ = 0;
  int64_t utc_micros_;
  Event<> advanced_;
};

// The process clock; the system clock until SetClock installs another.
Clock& GetClock();
// Installs clock as the process clock (null: the system clock). The clock is kept alive for the
// rest of the process, since other threads may still hold a reference to it.
void SetClock(std::shared_ptr<Clock> clock);

}  // namespace Platform
