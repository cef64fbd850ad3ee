/*
 * Drives the engine one frame at a time and checks when component steps, messages, routines, tasks
 * and scene loads take effect. Recorder components write tagged lines through the journal pointer
 * into the fixture's log, while routines and hooks write to that log directly. Take returns the
 * lines and empties the log, so an expectation covers what happened since the previous Take.
 * Checks made before a frame runs show what happens at once; checks after it show what waits for
 * the loop.
 */
#include <thread>

#include <gtest/gtest.h>

#include "platform/async/main_thread.h"
#include "platform/async/thread_pool.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"
#include "platform/engine/frame_waits.h"
#include "platform/engine/scene_object.h"
#include "platform/engine/time.h"
#include "testing/log_capture.h"
#include "testing/test_engine.h"

namespace Platform {
namespace {

using Testing::LogCapture;
using Testing::TestEngine;

// Where Recorder writes; the fixture points it at its log for the length of a test. While it is
// null, notes are dropped.
std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
 public:
  explicit Recorder(std::string tag = "r") : tag_(std::move(tag)) {
    RegisterMessage("recvPing", [this](const std::string& text) { Note("recvPing:" + text); });
  }
  bool throw_in_update = false;

 protected:
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void OnStart() override { Note("start"); }
  void OnUpdate() override {
    Note("update");
    if (throw_in_update) throw InvalidOperationException("update broke");
  }
  void OnLateUpdate() override { Note("late"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }

 private:
  void Note(const std::string& what) {
    if (journal) journal->push_back(tag_ + ":" + what);
  }
  std::string tag_;
};

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { journal = &log_; }
  // Runs before the members are destroyed, so Recorder steps during engine teardown go unrecorded;
  // a Guard still writes then, because it holds the log's address itself.
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> Take() { return std::exchange(log_, {}); }

  std::vector<std::string> log_;  // outlives the engine: routines stopped at teardown still write
  TestEngine engine_;
};

TEST_F(EngineTest, ComponentStepsRunInLifecycleOrder) {
  auto object = SceneObject::Create("Thing");
  auto recorder = object->AddComponent<Recorder>();
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:create", "r:enable"}));  // inside AddComponent
  engine_.RunFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:start", "r:update", "r:late"}));
  recorder->SetEnabled(false);
  engine_.RunFrames(1);
  recorder->SetEnabled(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:disable", "r:enable"}));
  Engine::Destroy(object.get());
  EXPECT_FALSE(object->IsAlive());
  EXPECT_FALSE(recorder->IsAlive());
  EXPECT_TRUE(Take().empty());  // teardown waits for the end of the frame
  engine_.RunFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:disable", "r:destroy"}));
  Engine::DestroyImmediate(object.get());  // a second destroy does nothing
  engine_.RunFrames(1);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(recorder->Object(), nullptr);
}

// Create and enable need the whole parent chain to be active, so a component added under an
// inactive parent stays silent however many frames pass.
TEST_F(EngineTest, CreationWaitsForTheFirstActivation) {
  auto parent = SceneObject::Create("Parent");
  auto child = SceneObject::Create("Child", parent.get());
  parent->SetActive(false);
  child->AddComponent<Recorder>();
  engine_.RunFrames(2);
  EXPECT_TRUE(Take().empty());
  parent->SetActive(true);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:create", "r:enable"}));
  parent->SetActive(false);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:disable"}));
  Engine::DestroyImmediate(parent.get());
  // Deactivation had already disabled the component, so immediate destruction adds only the
  // destroy step, and it needs no frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:destroy"}));
}

// One throwing step must not cost the other object its update, nor its own component the late
// step. Two frames with one throw each give two logged exceptions.
TEST_F(EngineTest, AStepThatThrowsIsLoggedAndTheLoopGoesOn) {
  LogCapture capture;
  auto a = SceneObject::Create("A")->AddComponent<Recorder>("a");
  SceneObject::Create("B")->AddComponent<Recorder>("b");
  a->throw_in_update = true;
  engine_.RunFrames(2);
  auto log = Take();
  EXPECT_EQ(std::count(log.begin(), log.end(), "b:update"), 2);
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:late"), 2);
  EXPECT_EQ(capture.Count(LogType::Exception, "update broke"), 2u);
}

TEST_F(EngineTest, PathsNamesAndLookups) {
  auto hub = SceneObject::Create("AgentHub");
  auto agent = SceneObject::Create("EmptyPayAgent_0", hub.get());
  auto nested = SceneObject::Create("content", agent.get());
  SceneObject::Create("confirmButton", nested.get());
  EXPECT_EQ(agent->Path(), "AgentHub/EmptyPayAgent_0");
  EXPECT_EQ(hub->Find("EmptyPayAgent_0/content/confirmButton")->Name(), "confirmButton");
  EXPECT_EQ(Engine::Find("AgentHub/EmptyPayAgent_0"), agent.get());
  EXPECT_EQ(Engine::Find("content"), nested.get());
  nested->SetActive(false);
  EXPECT_EQ(Engine::Find("content"), nullptr);  // active objects only
  EXPECT_NE(hub->Find("EmptyPayAgent_0/content"), nullptr);  // relative lookup sees inactive
  EXPECT_EQ(hub->FindChild("Missing"), nullptr);

  nested->AddComponent<Recorder>();
  EXPECT_EQ(hub->GetComponentInChildren<Recorder>(), nullptr);
  EXPECT_NE(hub->GetComponentInChildren<Recorder>(true), nullptr);
  EXPECT_EQ(Engine::FindObjectsOfType<Recorder>(true).size(), 1u);
  EXPECT_THROW(hub->SetParent(nested.get()), ArgumentException);
  // The agent is the only child at this point, so index 0 leaves it in place; Second then has to
  // end up ahead of it.
  agent->SetSiblingIndex(0);
  auto second = SceneObject::Create("Second", hub.get());
  second->SetAsFirstSibling();
  EXPECT_EQ(hub->Children().front()->Name(), "Second");
}

TEST_F(EngineTest, MessagesFromAnyThreadArriveOnTheMainThreadInTheNextFrame) {
  LogCapture capture;
  auto hub = SceneObject::Create("AgentHub");
  auto agent = SceneObject::Create("Agent_0", hub.get());
  agent->AddComponent<Recorder>();
  engine_.RunFrames(1);
  Take();
  std::thread([] {
    Engine::SendMessage("AgentHub/Agent_0", "recvPing", "one");
    Engine::SendMessage("Agent_0", "recvPing", "two");
    Engine::SendMessage("AgentHub/Agent_0", "recvUnknown", "x");
    Engine::SendMessage("Nobody", "recvPing", "x");
  }).join();
  EXPECT_TRUE(Take().empty());
  engine_.RunFrames(1);
  auto log = Take();
  ASSERT_GE(log.size(), 2u);
  // The full path and the bare name reach the same component, in sending order and before that
  // frame's update, which would otherwise be the first line.
  EXPECT_EQ(log[0], "r:recvPing:one");
  EXPECT_EQ(log[1], "r:recvPing:two");
  EXPECT_TRUE(capture.Contains("\"recvUnknown\" has no receiver"));
  EXPECT_TRUE(capture.Contains("no active object \"Nobody\""));
}

// Writes a line when it is destroyed, which makes the end of a coroutine frame visible in the log.
struct Guard {
  std::vector<std::string>* log;
  ~Guard() { log->push_back("guard released"); }
};

// Never finishes by itself: the guard in its coroutine frame is released only when that frame is
// destroyed. Both pointers must stay valid until then.
Routine Ticker(std::vector<std::string>* log, int* ticks) {
  Guard guard{log};
  while (true) {
    ++*ticks;
    co_await Wait::NextFrame{};
  }
}

TEST_F(EngineTest, RoutinesStopWithTheirObject) {
  int ticks_a = 0, ticks_b = 0;
  auto a = SceneObject::Create("A")->AddComponent<Recorder>();
  auto b = SceneObject::Create("B")->AddComponent<Recorder>();
  a->StartRoutine(Ticker(&log_, &ticks_a));
  b->StartRoutine(Ticker(&log_, &ticks_b));
  EXPECT_EQ(ticks_a, 1);  // ran at once, up to its first wait
  engine_.RunFrames(2);
  // One pass at the start plus one for each of the two frames.
  EXPECT_EQ(ticks_a, 3);
  Take();
  a->Object()->SetActive(false);
  // Deactivation destroys the coroutine frame first and then runs the disable step.
  EXPECT_EQ(Take(), (std::vector<std::string>{"guard released", "r:disable"}));
  Engine::Destroy(b->Object());
  // Destroy stops routines at once, while the disable and destroy steps wait for the end of the
  // frame.
  EXPECT_EQ(Take(), (std::vector<std::string>{"guard released"}));
  engine_.RunFrames(3);
  EXPECT_EQ(ticks_a, 3);
  EXPECT_EQ(ticks_b, 3);
  // An active object accepts routines again. This one is still waiting when the test ends, so its
  // guard writes to log_ during engine teardown.
  a->Object()->SetActive(true);
  EXPECT_EQ(a->StartRoutine(Ticker(&log_, &ticks_a)) != 0, true);
}

// Throws after its wait, when the frame loop has resumed it and no call from Parent is on the
// stack, so the exception has to be carried to the parent's co_await.
Routine Child(std::vector<std::string>* log) {
  log->push_back("child start");
  co_await Wait::Seconds{1.0};
  log->push_back("child end");
  throw FormatException("child failed");
}

Routine Parent(std::vector<std::string>* log, Task<int> task) {
  try {
    co_await Child(log);
  } catch (const FormatException&) {
    log->push_back("parent caught");
  }
  int value = co_await task;
  log->push_back("task " + std::to_string(value));
  co_await Wait::EndOfFrame{};
  log->push_back("end of frame");
}

TEST_F(EngineTest, NestedRoutinesTimedWaitsAndTasks) {
  TaskCompletionSource<int> source;
  Engine::StartRoutine(Parent(&log_, source.GetTask()));
  EXPECT_EQ(Take(), (std::vector<std::string>{"child start"}));
  engine_.RunFor(0.5);
  EXPECT_TRUE(Take().empty());
  engine_.RunFor(0.6);
  // 0.5 + 0.6 = 1.1 seconds passes the child's limit of 1.0. The parent catches the exception and
  // goes on to wait for the task.
  EXPECT_EQ(Take(), (std::vector<std::string>{"child end", "parent caught"}));
  // The result is set off the main thread, but the routine notices it only when the next frame
  // tests the task, so its lines are still written on the main thread.
  std::thread([&] { source.SetResult(7); }).join();
  engine_.RunFrames(1);
  // The end-of-frame wait is over within the same frame, so one frame gives both lines.
  EXPECT_EQ(Take(), (std::vector<std::string>{"task 7", "end of frame"}));
}

TEST_F(EngineTest, DelayedCallsAndFixedSteps) {
  struct Fixed : Component {
    int steps = 0;
    void OnFixedUpdate() override { ++steps; }
  };
  auto fixed = SceneObject::Create("F")->AddComponent<Fixed>();
  auto doomed = SceneObject::Create("D")->AddComponent<Recorder>();
  int fired = 0;
  doomed->Invoke([&] { ++fired; }, 0.5);
  fixed->Invoke([&] { ++fired; }, 0.5);
  Engine::Destroy(doomed->Object());
  engine_.RunFor(1.0);
  EXPECT_EQ(fired, 1);  // the destroyed component's call was dropped
  // One second at 0.02 s a step makes 50 steps; the slack of one allows for how frames and steps
  // line up.
  EXPECT_NEAR(fixed->steps, 50, 1);  // 0.02 s apart
  Time::SetTimeScale(0);
  int before = fixed->steps;
  engine_.RunFor(1.0);
  EXPECT_EQ(fixed->steps, before);
}

TEST_F(EngineTest, SceneLoadKeepsOnlyPersistentRoots) {
  auto kept = SceneObject::Create("AgentHub");
  Engine::MarkPersistent(kept.get());
  auto child = SceneObject::Create("Child", kept.get());
  Engine::MarkPersistent(child.get());
  auto gone = SceneObject::Create("Launcher");
  gone->AddComponent<Recorder>();
  int built = 0;
  Engine::RegisterScene("Start", [&] {
    ++built;
    SceneObject::Create("StartCamera");
  });
  std::string loaded;
  auto sub = Engine::SceneLoaded().Subscribe([&](const std::string& name) { loaded = name; });
  // Loading is finished when LoadScene returns: with no frame run, the old root is gone, the
  // builder has run and the subscriber has the name.
  ASSERT_TRUE(Engine::LoadScene("Start"));
  EXPECT_TRUE(kept->IsAlive());
  EXPECT_FALSE(gone->IsAlive());
  EXPECT_EQ(built, 1);
  EXPECT_EQ(loaded, "Start");
  EXPECT_NE(Engine::Find("StartCamera"), nullptr);
  LogCapture capture;
  EXPECT_FALSE(Engine::LoadScene("Nowhere"));
  EXPECT_TRUE(capture.Contains("'Nowhere'"));
}

// The after hook is added first to show that the phase counts before the order of registration.
// The second hook throws just before the scene is due, and the scene and the after hook still run.
TEST_F(EngineTest, StartupHooksRunInOrderAroundTheFirstScene) {
  Engine::RegisterScene("First", [&] { log_.push_back("scene"); });
  Engine::AddStartupHook(StartupPhase::AfterFirstScene, [&] { log_.push_back("after"); });
  Engine::AddStartupHook(StartupPhase::BeforeFirstScene, [&] { log_.push_back("before 1"); });
  Engine::AddStartupHook(StartupPhase::BeforeFirstScene, [&] {
    log_.push_back("before 2");
    throw InvalidOperationException("hook failed");
  });
  Engine::Boot("First");
  EXPECT_EQ(Take(), (std::vector<std::string>{"before 1", "before 2", "scene", "after"}));
}

// Counts the frames that pass over its three waits. It uses EXPECT and not ASSERT, because a
// failed ASSERT does a plain return, which a coroutine body may not contain.
Task<int> FrameWaiter() {
  int64_t start = Time::FrameCount();
  co_await NextFrameAsync();
  co_await WaitUntilAsync([] { return Time::UnscaledTime() >= 1.0; });
  co_await RunOnThreadPool([] { return 0; });  // hops to the pool and back to the main thread
  EXPECT_TRUE(MainThread::IsCurrent());
  co_return static_cast<int>(Time::FrameCount() - start);
}

TEST_F(EngineTest, FrameWaitsAsTasksResumeOnTheMainThread) {
  auto task = FrameWaiter();
  ASSERT_TRUE(engine_.RunUntil([&] { return task.IsCompleted(); }, {.frames = 200}));
  EXPECT_GE(task.Result(), 60);
  CancellationTokenSource cts;
  auto never = WaitUntilAsync([] { return false; }, cts.Token());
  cts.Cancel();
  // Cancelling marks the token; the routine behind the task looks at it in the next frame and then
  // cancels the task.
  engine_.RunFrames(1);
  EXPECT_TRUE(never.IsCanceled());
}

TEST_F(EngineTest, QuitRunsQuitStepsOnceAndIsRecorded) {
  struct Quitter : Component {
    int quits = 0;
    void OnQuit() override { ++quits; }
  };
  auto q = SceneObject::Create("Q")->AddComponent<Quitter>();
  Application::Quit(3);
  Application::Quit(4);
  // Quit runs the quit steps before it returns. The second call neither repeats them nor replaces
  // the first exit code.
  EXPECT_EQ(q->quits, 1);
  EXPECT_TRUE(Application::QuitRequested());
  EXPECT_EQ(Application::ExitCode(), 3);
  Application::OpenURL("market://details?id=x");
  EXPECT_EQ(Application::OpenedUrls(), (std::vector<std::string>{"market://details?id=x"}));
}

TEST_F(EngineTest, MainThreadOperationsRefuseOtherThreads) {
  auto object = SceneObject::Create("Owned");
  auto recorder = object->AddComponent<Recorder>();
  const std::vector<std::pair<const char*, std::function<void()>>> operations = {
      {"RunFrame", [] { Engine::RunFrame(); }},
      {"Find", [] { Engine::Find("Owned"); }},
      {"Destroy", [&] { Engine::Destroy(object.get()); }},
      {"InvokeAfter", [] { Engine::InvokeAfter([] {}, 1); }},
      {"Create", [] { SceneObject::Create("Elsewhere"); }},
      {"SetActive", [&] { object->SetActive(false); }},
      {"AddComponent", [&] { object->AddComponent<Recorder>(); }},
      {"GetComponent", [&] { object->GetComponent<Recorder>(); }},
      {"SetParent", [&] { object->SetParent(nullptr); }},
      {"SetEnabled", [&] { recorder->SetEnabled(false); }},
      {"FrameCount", [] { Time::FrameCount(); }},
      {"RunPending", [] { MainThread::RunPending(); }},
  };
  std::vector<std::string> refused;
  std::thread other([&] {
    for (const auto& [name, operation] : operations) {
      try {
        operation();
      } catch (const InvalidOperationException& e) {
        if (std::string(e.what()).find("only be used on the main thread") != std::string::npos)
          refused.push_back(name);
      }
    }
    Engine::SendMessage("Owned", "recvPing", "from elsewhere");  // any thread may send
  });
  // The other thread fills the refused list and this one reads it only after join, so it needs no
  // lock.
  other.join();
  std::vector<std::string> all;
  for (const auto& [name, operation] : operations) all.push_back(name);
  EXPECT_EQ(refused, all);
  EXPECT_TRUE(object->IsAlive());
  EXPECT_TRUE(recorder->Enabled());
  Take();
  engine_.RunFrames(1);
  // A single set of start, update and late shows that the refused AddComponent added nothing. The
  // message sent from the other thread arrives even before start.
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:recvPing:from elsewhere", "r:start", "r:update", "r:late"}));
}

TEST_F(EngineTest, ADestroyedSubtreeReadsAsGoneAtOnceAndTakesNoNewChildren) {
  auto root = SceneObject::Create("Root");
  auto middle = SceneObject::Create("Middle", root.get());
  auto leaf = SceneObject::Create("Leaf", middle.get());
  auto recorder = leaf->AddComponent<Recorder>();
  engine_.RunFrames(1);
  Take();
  Engine::Destroy(root.get());
  EXPECT_FALSE(leaf->IsAlive());
  EXPECT_FALSE(recorder->IsAlive());
  // Creating under a dead parent does not throw; it hands back an object that is already dead.
  EXPECT_FALSE(SceneObject::Create("Late", middle.get())->IsAlive());
  auto outside = SceneObject::Create("Outside");
  EXPECT_THROW(outside->SetParent(middle.get()), InvalidOperationException);
  EXPECT_THROW(leaf->SetParent(outside.get()), InvalidOperationException);
  engine_.RunFrames(1);
  EXPECT_EQ(Take(), (std::vector<std::string>{"r:disable", "r:destroy"}));
  EXPECT_TRUE(outside->IsAlive());
  EXPECT_EQ(Engine::Find("Leaf"), nullptr);
}

TEST_F(EngineTest, AFrameCannotRunInsideAFrame) {
  struct Nested : Component {
    bool refused = false;
    void OnUpdate() override {
      try {
        // The outer frame is still running here, so this call must throw and leave the count
        // alone: two outer frames give a FrameCount of 2.
        Engine::RunFrame();
      } catch (const InvalidOperationException&) {
        refused = true;
      }
    }
  };
  auto nested = SceneObject::Create("N")->AddComponent<Nested>();
  engine_.RunFrames(2);
  EXPECT_TRUE(nested->refused);
  EXPECT_EQ(Time::FrameCount(), 2);
}

}  // namespace
}  // namespace Platform
