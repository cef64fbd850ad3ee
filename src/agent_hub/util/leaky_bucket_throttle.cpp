/*
 * Limits calls per group with token buckets that refill with elapsed time. TryAcquire finds or
 * makes the group's bucket under the state's mutex, then refills and spends under the bucket's own
 * lock. A repeating timer sweeps out idle buckets, and disposal runs one last sweep and cancels
 * the timer. Code that needs both locks takes the state's mutex first.
 */
#include "agent_hub/util/leaky_bucket_throttle.h"

#include <algorithm>
#include <vector>

#include "agent_hub/util/agent_hub_destroy.h"
#include "platform/async/thread_pool.h"
#include "platform/base/clock.h"
#include "platform/base/log.h"

namespace Halvern {
namespace {

int64_t NowMicros() { return Platform::GetClock().UtcMicros(); }

constexpr int64_t kTicksPerMicro = 10;

}  // namespace

// ---- Bucket ----

LeakyBucketThrottle::Bucket::Bucket(int32_t maxTokens, Platform::TimeSpan refillInterval)
    : _maxTokens(maxTokens),
      _refillInterval(refillInterval),
      _currentTokens(maxTokens),
      _lastRefillTime(NowMicros()),
      last_used_(_lastRefillTime) {}

// The caller holds _lock. Tokens accrue in fractions: with 10 tokens per 1 s interval, 250 ms earn
// 2.5, and the sum is capped at _maxTokens.
void LeakyBucketThrottle::Bucket::RefillLocked(int64_t now) {
  if (now < _lastRefillTime) {
    _currentTokens = _maxTokens;
    _lastRefillTime = now;
    return;
  }
  const double elapsed_seconds = static_cast<double>(now - _lastRefillTime) / 1e6;
  const double interval_seconds = _refillInterval.TotalSeconds();
  // Keeps the division below from running on a zero or negative interval.
  if (interval_seconds <= 0) return;
  const double earned = elapsed_seconds / interval_seconds * _maxTokens;
  if (earned > 0) {
    _currentTokens = std::min<double>(_maxTokens, _currentTokens + earned);
    _lastRefillTime = now;
  }
}

void LeakyBucketThrottle::Bucket::Refill() {
  std::lock_guard lock(_lock);
  RefillLocked(NowMicros());
}

bool LeakyBucketThrottle::Bucket::TryAcquire() {
  const int64_t now = NowMicros();
  std::lock_guard lock(_lock);
  RefillLocked(now);
  last_used_ = now;  // also a clock that moved back behind the last use
  if (_currentTokens >= 1) {
    _currentTokens -= 1;
    return true;
  }
  return false;
}

int64_t LeakyBucketThrottle::Bucket::LastUsed() const {
  std::lock_guard lock(_lock);
  return last_used_;
}

// ---- LeakyBucketThrottle ----

LeakyBucketThrottle::LeakyBucketThrottle(int32_t maxTokensPerSecond,
                                         std::optional<Platform::TimeSpan> bucketExpiryTime)
    : state_(std::make_shared<State>()) {
  state_->_maxTokens = maxTokensPerSecond;
  state_->_refillInterval = Platform::TimeSpan::FromSeconds(1);
  state_->_bucketExpiryTime =
      bucketExpiryTime.value_or(Platform::TimeSpan::FromMinutes(kDefaultExpiry.count()));

  // Both the timer and the hub's destroy action hold the state weakly: whichever of throttle,
  // timer and hub goes first, nobody calls into a dead throttle.
  std::weak_ptr<State> weak = state_;
  Platform::TimerQueue::Id timer =
      Platform::TimerQueue::Shared().ScheduleRepeating(kCleanupInterval, [weak] {
        // The timer callback only posts, so the sweep's locking and logging run on the pool and do
        // not hold up the timer queue.
        Platform::ThreadPool::Shared().Post([weak] {
          if (auto state = weak.lock()) state->Cleanup();
        });
      });
  {
    // Dispose reads and clears the timer id under this mutex, so it is stored under it as well.
    std::lock_guard lock(state_->mu);
    state_->_cleanupTimer = timer;
  }
  on_hub_destroy_ = AgentHubDestroyAction().Subscribe([weak] {
    if (auto state = weak.lock()) state->Dispose();
  });
}

LeakyBucketThrottle::~LeakyBucketThrottle() {
  // Unsubscribing comes first; if the hub has already disposed the state, the call below returns
  // at its disposed flag.
  on_hub_destroy_.Reset();
  state_->Dispose();
}

bool LeakyBucketThrottle::TryAcquire(const std::string& group) {
  for (;;) {
    std::shared_ptr<Bucket> bucket;
    {
      std::lock_guard lock(state_->mu);
      // operator[] inserts an empty pointer for a new group, and the next line fills it before the
      // mutex is released.
      auto& slot = state_->_buckets[group];
      if (!slot) slot = std::make_shared<Bucket>(state_->_maxTokens, state_->_refillInterval);
      bucket = slot;
    }
    const int64_t now = NowMicros();
    // The state's mutex is already released here, so waiting for one busy bucket does not block
    // other groups, and the lock order of Cleanup is not reversed.
    std::lock_guard lock(bucket->_lock);
    // A sweep may have taken the bucket out between the lookup and the lock: use the new one.
    if (bucket->removed_) continue;
    bucket->RefillLocked(now);
    bucket->last_used_ = now;
    if (bucket->_currentTokens >= 1) {
      bucket->_currentTokens -= 1;
      return true;
    }
    return false;
  }
}

void LeakyBucketThrottle::CleanupExpiredBuckets() { state_->Cleanup(); }

void LeakyBucketThrottle::Dispose() { state_->Dispose(); }

size_t LeakyBucketThrottle::BucketCount() const {
  std::lock_guard lock(state_->mu);
  return state_->_buckets.size();
}

void LeakyBucketThrottle::State::Cleanup() {
  const int64_t now = NowMicros();
  // Ticks become microseconds to match the clock: five minutes are 3,000,000,000 ticks, or
  // 300,000,000 microseconds.
  const int64_t expiry_micros = _bucketExpiryTime.Ticks() / kTicksPerMicro;
  std::vector<std::string> removed;
  {
    std::lock_guard lock(mu);
    if (!_buckets.empty()) {
      int64_t earliest = INT64_MAX;
      // LastUsed takes the bucket's lock itself, so no bucket lock may be held around this loop.
      for (const auto& [group, bucket] : _buckets) earliest = std::min(earliest, bucket->LastUsed());
      // The clock moved back behind every bucket: restart their idle times instead of letting
      // them live until the clock catches up.
      if (now < earliest)
        for (const auto& [group, bucket] : _buckets) {
          std::lock_guard bucket_lock(bucket->_lock);
          bucket->last_used_ = now;
        }
    }
    for (auto it = _buckets.begin(); it != _buckets.end();) {
      // Held here, so the bucket (and its lock) outlives its entry.
      std::shared_ptr<Bucket> bucket = it->second;
      std::lock_guard bucket_lock(bucket->_lock);
      if (now - bucket->last_used_ > expiry_micros) {
        // Set under the bucket's lock, so a TryAcquire that already holds the pointer sees it and
        // looks the group up again, rather than spending from a bucket no longer in the map.
        bucket->removed_ = true;
        removed.push_back(it->first);
        it = _buckets.erase(it);
      } else {
        ++it;
      }
    }
  }
  // Logged after the mutex is released, so slow logging does not hold up TryAcquire.
  for (const auto& group : removed) Platform::Log::Info("Removing expired bucket: " + group);
}

void LeakyBucketThrottle::State::Dispose() {
  // The destructor calls this, and an exception leaving a destructor would end the process, so
  // everything is caught and logged.
  try {
    Platform::TimerQueue::Id timer = 0;
    {
      std::lock_guard lock(mu);
      if (disposed) return;
      disposed = true;
      timer = _cleanupTimer;
      _cleanupTimer = 0;
    }
    // Runs after the block above because Cleanup locks mu itself.
    Cleanup();
    if (timer) Platform::TimerQueue::Shared().Cancel(timer);
    Platform::Log::Info("LeakyBucketThrottle disposed");
  } catch (...) {
    Platform::Log::Exception(std::current_exception());
  }
}

}  // namespace Halvern
