// The headless engine for a test: every registered process-state reset run when it starts and
// when it ends (see platform/base/process_state.h), a fresh scene, this thread as the main
// thread, a manual clock (by default; the system clock again once it ends) and the app's
// folders in a temp folder. The test owns the frame loop: it pumps
// frames and waits on conditions instead of sleeping.
//
//   Platform::Testing::TestEngine engine;
//   auto task = DoSomethingAsync();
//   ASSERT_TRUE(engine.RunUntil([&] { return task.IsCompleted(); }));
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/base/clock.h"
#include "testing/temp_dir.h"

namespace Platform::Testing {

struct TestEngineOptions {
  // A manual clock that each pumped frame advances by frame_seconds; otherwise the system clock.
  bool manual_clock = true;
  double frame_seconds = 1.0 / 60;
  // The test's thread becomes the main thread. Off for a test that calls and waits as a
  // background thread would (it runs no frames then: the engine refuses a thread that is not
  // the main thread).
  bool main_thread = true;

  // For a test that calls and waits as a background thread: the system clock, no main thread.
  static TestEngineOptions Background() { return {.manual_clock = false, .main_thread = false}; }
};

// Bounds for RunUntil: frames pumped, engine time passed (manual time under a manual clock)
// and real time.
struct RunLimit {
  int64_t frames = 1000000;
  double seconds = 600;
  double real_seconds = 30;
};

class TestEngine {
 public:
  explicit TestEngine(TestEngineOptions options = {});
  ~TestEngine();
  TestEngine(const TestEngine&) = delete;
  TestEngine& operator=(const TestEngine&) = delete;

  // The manual clock; InvalidOperationException when the engine runs on the system clock.
  ManualClock& Clock() const;
  // Moves the manual clock without running a frame.
  void Advance(double seconds);

  // Advances the clock by one frame step (manual clock) and runs one frame, n times.
  void RunFrames(int n = 1);
  // Runs frames until predicate holds (checked before the first frame too). Between frames it
  // waits briefly for work posted from other threads. False when a limit was reached first.
  bool RunUntil(const std::function<bool()>& predicate, RunLimit limit = {});
  // Runs frames until seconds of engine time have passed.
  void RunFor(double seconds);

  // A new process over the same folders: every process-state reset runs again, then the app's
  // folders and the main thread are set as at start. Files (stored settings, caches) stay; the
  // clock goes on.
  void Restart();

  const TempDir& Dir() const { return dir_; }
  std::string PersistentPath() const;
  std::string StreamingPath() const;
  std::string FilesPath() const;

 private:
  void Start();
  void Frame();

  TestEngineOptions options_;
  TempDir dir_;
  std::shared_ptr<ManualClock> clock_;
};

}  // namespace Platform::Testing
