// Frame times. Frame values are read once at the start of each frame from the process clock;
// RealtimeSinceStartup reads the clock live.
//
// Thread: main thread only; other threads get InvalidOperationException.
#pragma once

#include <cstdint>

namespace Platform {

class Time {
 public:
  // Scaled game time at the start of this frame, in seconds.
  static double ScaledTime();
  static double DeltaTime();
  // Unscaled time at the start of this frame, in seconds since the engine started.
  static double UnscaledTime();
  static double UnscaledDeltaTime();
  // Unscaled frame time in whole milliseconds, 64-bit.
  static int64_t UnscaledTimeMillis();
  static double RealtimeSinceStartup();

  static double TimeScale();
  static void SetTimeScale(double scale);
  static double FixedDeltaTime();
  static void SetFixedDeltaTime(double seconds);
  static double FixedTime();

  static int64_t FrameCount();
};

}  // namespace Platform
