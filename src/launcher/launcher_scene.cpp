/*
 * Ties the launcher scene's template to its C++ components. Setter tables turn the template's
 * attribute values into typed fields of the boot component and of the hot-update component.
 * RegisterLauncherScene installs the templates and tables once per process, then on each call adds
 * the start-up hooks and registers a callback that builds the scene from its template. It has to
 * run again after an engine reset.
 */
#include <mutex>

#include "agent_hub/agent_hub.h"
#include "agent_hub/screen_adapt/adapt_manager.h"
#include "launcher/get_asset_bundle_new.h"
#include "launcher/hot_update_manager.h"
#include "platform/engine/engine.h"
#include "platform/ui/templates.h"
#include "transport/dns/android_alipdns_helper.h"

namespace Korvane::Launcher {
namespace detail {
void RegisterLauncherTemplates();
}

namespace {

namespace UI = Platform::UI;
using V = UI::TemplateValue;

// Compares the text exactly with each name in turn, so "OutBack" is found and "outback" is not. An
// unknown name ends in Fail, which must not return, since no value follows it.
UI::Ease EaseNamed(const V& v) {
  static const std::pair<std::string_view, UI::Ease> names[] = {
      {"Linear", UI::Ease::Linear},       {"InSine", UI::Ease::InSine},       {"OutSine", UI::Ease::OutSine},
      {"InOutSine", UI::Ease::InOutSine}, {"InQuad", UI::Ease::InQuad},       {"OutQuad", UI::Ease::OutQuad},
      {"InOutQuad", UI::Ease::InOutQuad}, {"InCubic", UI::Ease::InCubic},     {"OutCubic", UI::Ease::OutCubic},
      {"InOutCubic", UI::Ease::InOutCubic}, {"InBack", UI::Ease::InBack},   {"OutBack", UI::Ease::OutBack},
      {"InOutBack", UI::Ease::InOutBack}, {"OutBounce", UI::Ease::OutBounce}, {"OutElastic", UI::Ease::OutElastic},
  };
  for (const auto& [name, ease] : names)
    if (v.Text() == name) return ease;
  v.Fail("is no easing curve the launcher knows");
}

// Each string is the attribute name the template uses for a field, so renaming one means changing
// the template as well.
void RegisterComponents() {
  // prompt is held as a weak reference, so the component does not keep that object alive.
  // packageNames is split at commas: "Main,HotUpdate" gives two names, and the boot takes the
  // packages in that order.
  UI::ComponentTypes::Register<GetAssetBundleNew>(
      "GetAssetBundleNew",
      {
          {"UpdateTipText", [](GetAssetBundleNew& c, const V& v) { c.UpdateTipText = v.AsComponent<UI::Text>(); }},
          {"progressText", [](GetAssetBundleNew& c, const V& v) { c.progressText = v.AsComponent<UI::Text>(); }},
          {"_4399Logo", [](GetAssetBundleNew& c, const V& v) { c._4399Logo = v.AsComponent<UI::Image>(); }},
          {"mask", [](GetAssetBundleNew& c, const V& v) { c.mask = v.AsComponent<UI::Image>(); }},
          {"prompt", [](GetAssetBundleNew& c, const V& v) { c.prompt = v.AsObject().weak_from_this(); }},
          {"promptText", [](GetAssetBundleNew& c, const V& v) { c.promptText = v.AsComponent<UI::Text>(); }},
          {"comfirmBuuton", [](GetAssetBundleNew& c, const V& v) { c.comfirmBuuton = v.AsComponent<UI::Button>(); }},
          {"autoDownload", [](GetAssetBundleNew& c, const V& v) { c.autoDownload = v.AsBool(); }},
          {"autoEnterGame", [](GetAssetBundleNew& c, const V& v) { c.autoEnterGame = v.AsBool(); }},
          {"playMode",
           [](GetAssetBundleNew& c, const V& v) {
             // WebPlayMode is accepted as a value here, but InitPackageInfo has no case for it and
             // stalls the boot.
             c.playMode = v.AsEnum<EPlayMode>({{"EditorSimulateMode", EPlayMode::EditorSimulateMode},
                                               {"OfflinePlayMode", EPlayMode::OfflinePlayMode},
                                               {"HostPlayMode", EPlayMode::HostPlayMode},
                                               {"WebPlayMode", EPlayMode::WebPlayMode}});
           }},
          {"packageNames", [](GetAssetBundleNew& c, const V& v) { c.packageNames = Platform::Text::Split(v.Text(), ","); }},
          {"promptDistance", [](GetAssetBundleNew& c, const V& v) { c.promptDistance = v.AsFloat(); }},
          {"promptTweenDuration", [](GetAssetBundleNew& c, const V& v) { c.promptTweenDuration = v.AsFloat(); }},
          {"promptEase", [](GetAssetBundleNew& c, const V& v) { c.promptEase = EaseNamed(v); }},
      });
  // Sets only the component's own field; the static switch that the loading code reads follows
  // when OnCreate copies it.
  UI::ComponentTypes::Register<HotUpdateManager>(
      "HotUpdateManager",
      {{"enableScriptHotfix", [](HotUpdateManager& c, const V& v) { c.enableScriptHotfix = v.AsBool(); }}});
}

}  // namespace

void RegisterLauncherScene() {
  // Templates and component types are registered a single time however often this function is
  // called; the hooks below are deliberately outside the guard.
  static std::once_flag once;
  std::call_once(once, [] {
    detail::RegisterLauncherTemplates();
    RegisterComponents();
  });
  // Before the first scene the hub records the main thread and makes its agents, and the
  // public-DNS bridge records the main thread; right after it the orientation watcher starts.
  // The engine drops its hooks with a reset, so they are added on every call.
  Halvern::AgentHub::RegisterStartupHook();
  Alibaba::pdns::Android::AndroidAlipdnsHelper::RegisterStartupHook();
  ScreenAdapt::AdaptManager::RegisterStartupHook();
  // The template is looked up when the callback runs, not at registration, so a missing one shows
  // up as an exception at that point.
  Platform::Engine::RegisterScene(kLauncherScene, [] {
    auto tpl = UI::Resources::Load(kLauncherScene);
    if (!tpl) throw Platform::InvalidOperationException("The launcher scene's template is missing.");
    // The root object takes the scene's name, so lookups by path can start from it.
    UI::Instantiate(tpl)->SetName(kLauncherScene);
  });
}

}  // namespace Korvane::Launcher
