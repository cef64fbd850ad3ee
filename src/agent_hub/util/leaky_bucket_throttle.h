// A token bucket per group key, safe from any thread: each bucket holds up to maxTokensPerSecond
// tokens and earns them back continuously over one second (fractions count). A call takes one
// token or is refused; a refused call still counts as use. Buckets idle for longer than the
// expiry (30 minutes unless given) are swept by a repeating timer every 15 minutes, and the next
// use of that group starts a new, full bucket.
//
//   LeakyBucketThrottle throttle(2);                       // 2 per second per group
//   if (!throttle.TryAcquire("AcceptMailAttachments")) return TooFast();
//
// Bucket times are wall-clock UTC readings of the process clock. A wall clock that moves back
// refills a bucket instead of stalling it. The throttle stops when the agent hub is destroyed
// (it adds Dispose to AgentHub::doDestroy) or when it is destroyed itself, whichever is first.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "platform/async/timer_queue.h"
#include "platform/base/date_time.h"
#include "platform/base/event.h"

namespace Halvern {

class LeakyBucketThrottle {
 public:
  class Bucket {
   public:
    Bucket(int32_t maxTokens, Platform::TimeSpan refillInterval);

    // Refills, marks the bucket used now and takes a token when one is there.
    bool TryAcquire();
    // Adds the tokens earned since the last refill, up to the maximum; a clock that moved back
    // fills the bucket.
    void Refill();
    // UTC microseconds of the last use.
    int64_t LastUsed() const;

   private:
    friend class LeakyBucketThrottle;
    void RefillLocked(int64_t now);

    const int32_t _maxTokens;
    const Platform::TimeSpan _refillInterval;
    mutable std::mutex _lock;
    double _currentTokens;
    int64_t _lastRefillTime;
    int64_t last_used_;
    bool removed_ = false;  // swept; a caller holding it takes a fresh bucket
  };

  static constexpr std::chrono::minutes kCleanupInterval{15};
  static constexpr std::chrono::minutes kDefaultExpiry{30};

  explicit LeakyBucketThrottle(int32_t maxTokensPerSecond,
                               std::optional<Platform::TimeSpan> bucketExpiryTime = std::nullopt);
  ~LeakyBucketThrottle();
  LeakyBucketThrottle(const LeakyBucketThrottle&) = delete;
  LeakyBucketThrottle& operator=(const LeakyBucketThrottle&) = delete;

  // True when a token of group's bucket was taken.
  bool TryAcquire(const std::string& group);

  // Removes buckets idle for longer than the expiry ("Removing expired bucket: <group>"). When
  // the clock moved back behind every bucket's last use, all of them count as used now first.
  // The timer runs it on the thread pool; callable from any thread.
  void CleanupExpiredBuckets();

  // A last sweep, then the timer stops ("LeakyBucketThrottle disposed"). Idempotent; failures
  // are logged, never raised. TryAcquire keeps working afterwards, only the sweeps end.
  void Dispose();

  size_t BucketCount() const;

 private:
  struct State {
    int32_t _maxTokens = 0;
    Platform::TimeSpan _refillInterval;
    Platform::TimeSpan _bucketExpiryTime;
    mutable std::mutex mu;  // guards _buckets and the timer id
    std::unordered_map<std::string, std::shared_ptr<Bucket>> _buckets;
    Platform::TimerQueue::Id _cleanupTimer = 0;
    bool disposed = false;

    void Cleanup();
    void Dispose();
  };

  std::shared_ptr<State> state_;
  Platform::Subscription on_hub_destroy_;
};

}  // namespace Halvern
