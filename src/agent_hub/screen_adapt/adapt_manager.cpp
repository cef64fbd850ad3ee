/*
 * Keeps one orientation watcher in a process-wide slot and compares the screen's width and height
 * each frame. When the answer differs from currentIsLandscape, CallFunction makes two passes over
 * the registered adapters: OnChange for all, then the matching orientation hook. Adapters are held
 * weakly, so registering does not prolong their life, and the calls go through Tell, which catches
 * and logs what an adapter throws.
 */
#include "agent_hub/screen_adapt/adapt_manager.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/engine/application.h"
#include "platform/engine/engine.h"

namespace Korvane::ScreenAdapt {
namespace {

std::shared_ptr<AdaptManager>& Slot() {
  static std::shared_ptr<AdaptManager> instance;
  return instance;
}

// Once the callback has emptied the slot, the next SetUp makes a new watcher.
const bool registered = Platform::ProcessState::Register("screen_adapt.manager", [] { Slot() = nullptr; });

}  // namespace

std::shared_ptr<AdaptManager> AdaptManager::InstanceIfAny() {
  auto& instance = Slot();
  return instance && instance->IsAlive() ? instance : nullptr;
}

std::shared_ptr<AdaptManager> AdaptManager::Instance() {
  SetUp();
  return Slot();
}

void AdaptManager::SetUp() {
  (void)registered;
  if (InstanceIfAny()) return;
  auto object = Platform::SceneObject::Create(std::string(kObjectName));
  Platform::Engine::MarkPersistent(object.get());
  Slot() = object->AddComponent<AdaptManager>();
}

void AdaptManager::RegisterStartupHook() {
  Platform::Engine::AddStartupHook(Platform::StartupPhase::AfterFirstScene, &AdaptManager::SetUp);
}

bool AdaptManager::IsLandscape() { return Platform::Screen::Height() < Platform::Screen::Width(); }

void AdaptManager::OnCreate() {
  Slot() = std::static_pointer_cast<AdaptManager>(shared_from_this());
  // Starting from the present orientation keeps the first update from seeing a flip; the default
  // false would give one on a 1920 by 1080 screen.
  currentIsLandscape = IsLandscape();
}

void AdaptManager::OnUpdate() {
  bool landscape = IsLandscape();
  if (landscape == currentIsLandscape) return;
  // Stored before anyone is told, because CallFunction reads it to choose between the two hooks.
  currentIsLandscape = landscape;
  CallFunction();
}

std::vector<std::shared_ptr<IAdaptBase>> AdaptManager::adaptBases() const {
  std::vector<std::shared_ptr<IAdaptBase>> out;
  // The result holds strong pointers in a list of its own, so an adapter may register or remove
  // others while Tell is looping over it.
  for (const auto& weak : adapt_bases_)
    if (auto adapter = weak.lock()) out.push_back(std::move(adapter));
  return out;
}

void AdaptManager::Register(const std::shared_ptr<IAdaptBase>& adapter) {
  if (!adapter) return;
  for (const auto& weak : adapt_bases_)
    if (weak.lock() == adapter) return;
  adapt_bases_.push_back(adapter);
  CallFunction(adapter);
}

void AdaptManager::Remove(const IAdaptBase* adapter) {
  std::erase_if(adapt_bases_, [&](const auto& weak) {
    auto held = weak.lock();
    // Expired entries go too, as they can no longer be matched to an adapter.
    return !held || held.get() == adapter;
  });
}

std::vector<std::shared_ptr<IAdaptBase>> AdaptManager::Targets(const std::shared_ptr<IAdaptBase>& adapter) const {
  if (adapter) return {adapter};
  return adaptBases();
}

template <typename Step>
void AdaptManager::Tell(const std::shared_ptr<IAdaptBase>& adapter, Step step, const char* what) {
  for (const auto& target : Targets(adapter)) {
    try {
      step(*target);
    } catch (...) {
      auto* component = dynamic_cast<const Platform::Component*>(target.get());
      std::string where = component && component->Object() ? component->Object()->Path() : std::string("an adapter");
      Platform::Log::Exception(std::current_exception(), std::string(what) + " of " + where + " failed");
    }
  }
}

void AdaptManager::OnChange(const std::shared_ptr<IAdaptBase>& adapter) {
  Tell(adapter, [](IAdaptBase& a) { a.OnChange(); }, "Screen adaptation");
}

void AdaptManager::OnLandscape(const std::shared_ptr<IAdaptBase>& adapter) {
  Tell(adapter, [](IAdaptBase& a) { a.OnLandscape(); }, "The landscape step");
}

void AdaptManager::OnPortrait(const std::shared_ptr<IAdaptBase>& adapter) {
  Tell(adapter, [](IAdaptBase& a) { a.OnPortrait(); }, "The portrait step");
}

void AdaptManager::CallFunction(const std::shared_ptr<IAdaptBase>& adapter) {
  OnChange(adapter);
  if (currentIsLandscape) OnLandscape(adapter);
  else OnPortrait(adapter);
}

}  // namespace Korvane::ScreenAdapt
