/*
 * Supplies the process with time, either from the system or from a clock moved by hand. GetClock
 * reads an atomic pointer without a lock, while SetClock changes it under the registry's mutex.
 * Installed clocks stay in a list, so references handed out earlier remain valid.
 */
#include "platform/base/clock.h"

#include <atomic>
#include <vector>

namespace Platform {

int64_t SystemClock::MonotonicNanos() const {
  using namespace std::chrono;
  return duration_cast<nanoseconds>(steady_clock::now().time_since_epoch()).count();
}

int64_t SystemClock::UtcMicros() const {
  using namespace std::chrono;
  return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

int64_t ManualClock::MonotonicNanos() const {
  std::lock_guard lock(mu_);
  return nanos_;
}

int64_t ManualClock::UtcMicros() const {
  std::lock_guard lock(mu_);
  return utc_micros_;
}

Subscription ManualClock::OnAdvanced(std::function<void()> listener) {
  return advanced_.Subscribe(std::move(listener));
}

void ManualClock::Advance(std::chrono::nanoseconds by) {
  if (by.count() <= 0) return;
  {
    std::lock_guard lock(mu_);
    nanos_ += by.count();
    // Whole microseconds only: an advance of 1500 ns moves the wall clock by 1 µs.
    utc_micros_ += by.count() / 1000;
  }
  // Raised after the lock is released, because listeners may read this clock and the mutex is not
  // recursive.
  advanced_.Raise();
}

void ManualClock::AdvanceSeconds(double seconds) {
  Advance(std::chrono::nanoseconds(static_cast<int64_t>(seconds * 1e9)));
}

void ManualClock::SetUtcMicros(int64_t utc_micros) {
  {
    std::lock_guard lock(mu_);
    utc_micros_ = utc_micros;
  }
  advanced_.Raise();
}

namespace {

struct ClockRegistry {
  std::mutex mu;
  std::vector<std::shared_ptr<Clock>> kept;
  std::atomic<Clock*> current{nullptr};
};

ClockRegistry& Registry() {
  static ClockRegistry* registry = [] {
    auto* r = new ClockRegistry;
    // The system clock is first in the list, which is where SetClock(nullptr) finds it again.
    r->kept.push_back(std::make_shared<SystemClock>());
    r->current = r->kept.back().get();
    return r;
  }();
  return *registry;
}

}  // namespace

Clock& GetClock() { return *Registry().current.load(std::memory_order_acquire); }

void SetClock(std::shared_ptr<Clock> clock) {
  ClockRegistry& r = Registry();
  std::lock_guard lock(r.mu);
  if (!clock) {
    r.current = r.kept.front().get();
    return;
  }
  r.kept.push_back(clock);
  r.current.store(clock.get(), std::memory_order_release);
}

}  // namespace Platform
