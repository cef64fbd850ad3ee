// Throughput of the main-thread queues (the agent hub's dispatcher and the platform's own
// queue): producers post actions, the main thread drains them once per engine frame. Also the
// frame loop's cost per idle component.
#include <atomic>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "agent_hub/korvane_main_thread_dispatcher.h"
#include "platform/async/main_thread.h"
#include "platform/base/log.h"
#include "platform/engine/engine.h"
#include "platform/engine/scene_object.h"
#include "testing/test_engine.h"

namespace {

using Halvern::KorvaneMainThreadDispatcher;

struct Setup {
  Setup() {
    Platform::Log::SetConsoleOutput(false);
    engine = std::make_unique<Platform::Testing::TestEngine>();
    Platform::SceneObject::Create("AgentHub")->AddComponent<KorvaneMainThreadDispatcher>();
    Platform::Engine::RunFrame();
  }
  std::unique_ptr<Platform::Testing::TestEngine> engine;
};

// One producer (the main thread itself), a frame every `batch` actions.
void BM_PostThenDrain(benchmark::State& state) {
  Setup setup;
  const int64_t batch = state.range(0);
  int64_t counter = 0;
  for (auto _ : state) {
    for (int64_t i = 0; i < batch; ++i) KorvaneMainThreadDispatcher::ExecuteUpdate([&counter] { ++counter; });
    Platform::Engine::RunFrame();
  }
  benchmark::DoNotOptimize(counter);
  state.SetItemsProcessed(state.iterations() * batch);
}
BENCHMARK(BM_PostThenDrain)->Arg(1)->Arg(100)->Arg(10000);

// Eight producer threads post 10 000 actions each through post while the main thread runs
// frames.
template <typename Post>
void EightProducers(benchmark::State& state, Post post) {
  Setup setup;
  constexpr int kThreads = 8, kEach = 10000;
  for (auto _ : state) {
    std::atomic<int64_t> ran{0};
    std::vector<std::thread> producers;
    for (int t = 0; t < kThreads; ++t)
      producers.emplace_back([&ran, post] {
        for (int i = 0; i < kEach; ++i) post([&ran] { ran.fetch_add(1, std::memory_order_relaxed); });
      });
    while (ran.load(std::memory_order_relaxed) < int64_t(kThreads) * kEach) Platform::Engine::RunFrame();
    for (auto& p : producers) p.join();
  }
  state.SetItemsProcessed(state.iterations() * kThreads * kEach);
}

// The agent hub's dispatcher.
void BM_EightProducers(benchmark::State& state) {
  EightProducers(state, [](std::function<void()> action) {
    KorvaneMainThreadDispatcher::ExecuteUpdate(std::move(action));
  });
}
BENCHMARK(BM_EightProducers)->UseRealTime()->Unit(benchmark::kMillisecond);

// The platform's own main-thread queue.
void BM_MainThreadPostEightProducers(benchmark::State& state) {
  EightProducers(state, [](std::function<void()> action) { Platform::MainThread::Post(std::move(action)); });
}
BENCHMARK(BM_MainThreadPostEightProducers)->UseRealTime()->Unit(benchmark::kMillisecond);

// Components that do nothing, four levels deep: what the frame loop costs per component and
// frame (items are components).
class IdleComponent : public Platform::Component {
 protected:
  void OnUpdate() override {}
};

void BM_IdleComponents(benchmark::State& state) {
  Setup setup;
  const int64_t count = state.range(0);
  for (int64_t i = 0; i < count; i += 4) {
    auto root = Platform::SceneObject::Create("Root");
    Platform::SceneObject* parent = root.get();
    for (int depth = 0; depth < 4; ++depth) {
      auto child = Platform::SceneObject::Create("Child", parent);
      child->AddComponent<IdleComponent>();
      parent = child.get();
    }
  }
  Platform::Engine::RunFrame();
  for (auto _ : state) Platform::Engine::RunFrame();
  state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_IdleComponents)->Arg(1000);

// A frame with nothing queued: the dispatcher reads one flag.
void BM_IdleFrame(benchmark::State& state) {
  Setup setup;
  for (auto _ : state) Platform::Engine::RunFrame();
}
BENCHMARK(BM_IdleFrame);

}  // namespace

BENCHMARK_MAIN();
