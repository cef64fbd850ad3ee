/*
 * Sets the engine up for one test, drives its frames and resets the process-wide state afterwards.
 * The constructor installs the clock and makes the folders, then Start runs the resets and points
 * Application at those folders; Restart repeats only Start, so clock and files carry over.
 * RunFrames, RunUntil and RunFor go through Frame, which moves a manual clock one step before the
 * engine runs the frame.
 */
#include "testing/test_engine.h"

#include <filesystem>

#include "platform/async/main_thread.h"
#include "platform/base/errors.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

namespace Platform::Testing {

TestEngine::TestEngine(TestEngineOptions options) : options_(options) {
  // The clock first: the engine's reset starts its time from it.
  if (options_.manual_clock) {
    clock_ = std::make_shared<ManualClock>();
    SetClock(clock_);
  } else {
    SetClock(nullptr);
  }
  for (const char* sub : {"persistent", "streaming", "files"})
    std::filesystem::create_directories(dir_ / sub);
  Start();
}

void TestEngine::Start() {
  ProcessState::ResetAll();
  Application::SetPersistentDataPath(PersistentPath());
  Application::SetStreamingAssetsPath(StreamingPath());
  Application::SetInternalFilesPath(FilesPath());
  if (options_.main_thread)
    MainThread::SetCurrent();
  else
    MainThread::ClearCurrent();
}

void TestEngine::Restart() { Start(); }

TestEngine::~TestEngine() {
  // This body runs before the members are destroyed, so the resets still find the test's clock
  // installed and its folders on disk.
  ProcessState::ResetAll();
  MainThread::ClearCurrent();
  SetClock(nullptr);
}

ManualClock& TestEngine::Clock() const {
  if (!clock_) throw InvalidOperationException("The test engine runs on the system clock.");
  return *clock_;
}

void TestEngine::Advance(double seconds) { Clock().AdvanceSeconds(seconds); }

std::string TestEngine::PersistentPath() const { return dir_ / "persistent"; }
std::string TestEngine::StreamingPath() const { return dir_ / "streaming"; }
std::string TestEngine::FilesPath() const { return dir_ / "files"; }

void TestEngine::Frame() {
  if (clock_) clock_->AdvanceSeconds(options_.frame_seconds);
  Engine::RunFrame();
}

void TestEngine::RunFrames(int n) {
  for (int i = 0; i < n; ++i) Frame();
}

bool TestEngine::RunUntil(const std::function<bool()>& predicate, RunLimit limit) {
  // Real time needs a clock of its own, since a manual clock does not tell how long the test has
  // really run. With the default limits and 1/60 s frames, 600 s of manual time is about 36,000
  // frames, well before the 1,000,000.
  SystemClock real;
  const int64_t real_start = real.MonotonicNanos();
  const double engine_start = Time::RealtimeSinceStartup();
  for (int64_t frame = 0;; ++frame) {
    if (predicate()) return true;
    if (frame >= limit.frames) return false;
    if (Time::RealtimeSinceStartup() - engine_start >= limit.seconds) return false;
    if (static_cast<double>(real.MonotonicNanos() - real_start) / 1e9 >= limit.real_seconds)
      return false;
    uint64_t generation = MainThread::Generation();
    Frame();
    if (predicate()) return true;
    // Nothing queued for the main thread: give other threads a moment to post work.
    if (!MainThread::HasPending()) MainThread::WaitForWork(generation, std::chrono::milliseconds(2));
  }
}

void TestEngine::RunFor(double seconds) {
  // Only whole frames are run, so the end may overshoot; a remainder of up to 1e-9 s counts as
  // reached, so tiny rounding does not cost a further frame.
  double until = Time::UnscaledTime() + seconds;
  while (Time::UnscaledTime() < until - 1e-9) Frame();
}

}  // namespace Platform::Testing
