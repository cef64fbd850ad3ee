// The one watcher of the screen's orientation. It is made when first needed (the first
// adapter that wakes, or the start-up hook after the first scene, whichever comes first),
// lives on the persistent object "ScreenAdaptManager" and so hears every flip for as long as
// the app runs. On a flip every registered adapter applies its configuration (OnChange), in
// registration order, before any of them hears OnLandscape or OnPortrait. An adapter that
// fails is logged and the others are still told. Main thread only.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "agent_hub/screen_adapt/adapt_behaviour.h"

namespace Korvane::ScreenAdapt {

class AdaptManager : public Platform::Component {
 public:
  static constexpr std::string_view kObjectName = "ScreenAdaptManager";

  // The watcher, made when there is none.
  static std::shared_ptr<AdaptManager> Instance();
  // The watcher when one exists.
  static std::shared_ptr<AdaptManager> InstanceIfAny();
  // Makes the watcher unless it exists.
  static void SetUp();
  // Adds SetUp to the engine's start-up hooks after the first scene (once per boot).
  static void RegisterStartupHook();
  static bool IsLandscape();

  // Appends adapter and tells it the current orientation at once; nothing when it is
  // registered already.
  void Register(const std::shared_ptr<IAdaptBase>& adapter);
  void Remove(const IAdaptBase* adapter);
  // OnChange, then OnLandscape or OnPortrait, of adapter, or of every adapter when null.
  void CallFunction(const std::shared_ptr<IAdaptBase>& adapter = nullptr);
  void OnChange(const std::shared_ptr<IAdaptBase>& adapter = nullptr);
  void OnLandscape(const std::shared_ptr<IAdaptBase>& adapter = nullptr);
  void OnPortrait(const std::shared_ptr<IAdaptBase>& adapter = nullptr);

  // The registered adapters, in order.
  std::vector<std::shared_ptr<IAdaptBase>> adaptBases() const;
  bool currentIsLandscape = false;

 protected:
  void OnCreate() override;
  void OnUpdate() override;

 private:
  std::vector<std::shared_ptr<IAdaptBase>> Targets(const std::shared_ptr<IAdaptBase>& adapter) const;
  template <typename Step>
  void Tell(const std::shared_ptr<IAdaptBase>& adapter, Step step, const char* what);

  std::vector<std::weak_ptr<IAdaptBase>> adapt_bases_;
};

}  // namespace Korvane::ScreenAdapt
