/*
 * Actions queued from any thread collect in process-wide vectors, and the current queue object's
 * update moves them out and runs them on the main thread. Queueing appends first and then sees to
 * a queue object, posting that work to the main thread when called elsewhere. Background actions
 * take a separate path: a counted slot admits one to the pool, and one that ends can pass its slot
 * to the oldest waiting action. The locks are not nested, and no action runs under one.
 */
#include "facade/loom.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/async/main_thread.h"
#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/time.h"

std::atomic<int32_t> Loom::maxThreads{Loom::kDefaultMaxThreads};

namespace {

// The queues belong to the process, so work queued before the queue object exists, or after it
// went, is kept for the next one.
struct LoomState {
  std::mutex actions_lock;
  std::vector<Loom::Action> actions;
  std::mutex delayed_lock;
  std::vector<Loom::DelayedQueueItem> delayed;
  // The frame's copies; the main thread's alone.
  std::vector<Loom::Action> current_actions;
  std::vector<Loom::DelayedQueueItem> current_delayed;

  std::mutex current_lock;
  std::weak_ptr<Platform::Component> current;
  // The weak_ptr tells whether the component is alive but is typed to the base class; this pointer
  // keeps the Loom type and is handed out only while current has not expired.
  Loom* current_raw = nullptr;
  std::atomic<bool> creation_posted{false};

  std::mutex slots_lock;
  std::condition_variable slots_idle;
  int32_t running = 0;
  std::deque<Loom::Action> waiting;
};

LoomState& State() {
  // Never destroyed: pool threads may finish their actions while the process exits.
  static auto* state = new LoomState;
  return *state;
}

Loom* LiveCurrent() {
  LoomState& s = State();
  std::lock_guard lock(s.current_lock);
  return s.current.expired() ? nullptr : s.current_raw;
}

void SetCurrent(Loom* loom) {
  LoomState& s = State();
  std::lock_guard lock(s.current_lock);
  s.current_raw = loom;
  s.current = loom ? loom->weak_from_this() : std::weak_ptr<Platform::Component>();
}

const bool registered = Platform::ProcessState::Register(
    "facade.loom",
    [] {
      LoomState& s = State();
      {
        std::lock_guard lock(s.actions_lock);
        s.actions.clear();
      }
      {
        std::lock_guard lock(s.delayed_lock);
        s.delayed.clear();
      }
      s.current_actions.clear();
      s.current_delayed.clear();
      SetCurrent(nullptr);
      s.creation_posted = false;
      {
        // running keeps its value: actions already on the pool still give their slots back through
        // Finished, and a zeroed count would then go negative.
        std::lock_guard lock(s.slots_lock);
        s.waiting.clear();
      }
      Loom::maxThreads = Loom::kDefaultMaxThreads;
    },
    Platform::ProcessState::kFeatures);

}  // namespace

Loom* Loom::Current() {
  Initialize();
  return LiveCurrent();
}

void Loom::Initialize() {
  if (LiveCurrent()) return;
  LoomState& s = State();
  if (!Platform::MainThread::IsCurrent()) {
    // Scene objects are made on the main thread only; the queued work waits for it.
    if (!s.creation_posted.exchange(true)) {
      Platform::MainThread::Post([] {
        // Cleared before the attempt, so that if no object comes of it, as when the application is
        // not playing, a later use off the main thread can post again.
        State().creation_posted = false;
        Initialize();
      });
    }
    return;
  }
  if (!Platform::Application::IsPlaying()) return;
  auto object = Platform::SceneObject::Create("Loom");
  Platform::Engine::MarkPersistent(object.get());
  object->AddComponent<Loom>();
}

void Loom::QueueOnMainThread(Action action) {
  LoomState& s = State();
  {
    std::lock_guard lock(s.actions_lock);
    s.actions.push_back(std::move(action));
  }
  Initialize();
  Platform::MainThread::Notify();
}

void Loom::QueueOnMainThread(Action action, float time) {
  if (time == 0) {
    QueueOnMainThread(std::move(action));
    return;
  }
  if (!Platform::MainThread::IsCurrent())
    throw Platform::InvalidOperationException("A delayed Loom action reads the game time: queue it on the main thread.");
  LoomState& s = State();
  {
    std::lock_guard lock(s.delayed_lock);
    s.delayed.push_back({Platform::Time::ScaledTime() + time, std::move(action)});
  }
  Initialize();
}

void Loom::RunAsync(Action action) {
  Initialize();
  LoomState& s = State();
  {
    std::lock_guard lock(s.slots_lock);
    // Test and increment share one lock hold, so two callers cannot both take the last slot: with
    // 7 running and a limit of 8, the first makes it 8 and the second waits.
    if (s.running >= maxThreads.load()) {
      s.waiting.push_back(std::move(action));
      return;
    }
    ++s.running;
  }
  StartAdmitted(std::move(action));
}

void Loom::StartAdmitted(Action action) {
  Platform::ThreadPool::Shared().Post([action = std::move(action)] {
    try {
      if (action) action();
    } catch (...) {
      Platform::Log::Exception(std::current_exception(), "Loom background action failed");
    }
    Finished();
  });
}

void Loom::Finished() {
  LoomState& s = State();
  Action next;
  {
    std::lock_guard lock(s.slots_lock);
    --s.running;
    // The count is compared after the decrement, so a lowered limit takes hold gradually: with 8
    // running and the limit cut to 2, nothing waiting starts until running has fallen to 1.
    if (!s.waiting.empty() && s.running < maxThreads.load()) {
      next = std::move(s.waiting.front());
      s.waiting.pop_front();
      ++s.running;
    }
  }
  s.slots_idle.notify_all();
  if (next) StartAdmitted(std::move(next));
}

int32_t Loom::RunningCount() {
  LoomState& s = State();
  std::lock_guard lock(s.slots_lock);
  return s.running;
}

bool Loom::WaitForBackground(std::chrono::milliseconds timeout) {
  LoomState& s = State();
  std::unique_lock lock(s.slots_lock);
  // An action that called this would count itself in running and could not see the condition come
  // true.
  return s.slots_idle.wait_for(lock, timeout, [&] { return s.running == 0 && s.waiting.empty(); });
}

void Loom::OnCreate() { SetCurrent(this); }

void Loom::OnEnable() {
  if (!LiveCurrent()) SetCurrent(this);
}

void Loom::OnDisable() {
  LoomState& s = State();
  std::lock_guard lock(s.current_lock);
  if (s.current_raw == this) {
    s.current_raw = nullptr;
    s.current.reset();
  }
}

void Loom::OnUpdate() {
  if (LiveCurrent() == this) Drain();
}

void Loom::RunAction(const Action& action) {
  try {
    if (action) action();
  } catch (...) {
    Platform::Log::Exception(std::current_exception(), "Loom action failed");
  }
}

void Loom::Drain() {
  LoomState& s = State();
  {
    std::lock_guard lock(s.actions_lock);
    s.current_actions.clear();
    // The swap lets actions run without the lock, so one may call QueueOnMainThread again: its
    // append goes to the other vector, neither deadlocking nor disturbing the loop below.
    std::swap(s.current_actions, s.actions);
  }
  for (const auto& action : s.current_actions) RunAction(action);
  s.current_actions.clear();

  {
    std::lock_guard lock(s.delayed_lock);
    s.current_delayed.clear();
    const double now = Platform::Time::ScaledTime();
    // Items not yet due stay in front and the due ones gather at the back, both in queueing order.
    // With now at 5 and times 7, 5, 6, 4, the vector becomes 7, 6, 5, 4: the last two run, 5
    // before 4, because due times are not sorted.
    auto due = std::stable_partition(s.delayed.begin(), s.delayed.end(),
                                     [now](const DelayedQueueItem& item) { return item.time > now; });
    std::move(due, s.delayed.end(), std::back_inserter(s.current_delayed));
    s.delayed.erase(due, s.delayed.end());
  }
  for (const auto& item : s.current_delayed) RunAction(item.action);
  s.current_delayed.clear();
}
