// A game-logic module for the launcher's tests: it names itself "MainScripts" and registers the
// component type "StartSceneProbe", which the test's start scene uses and which logs when it
// starts.
#include "platform/base/log.h"
#include "platform/engine/scene_object.h"
#include "platform/modules/module_api.h"
#include "platform/ui/templates.h"

KORVANE_MODULE_NAME("MainScripts")

namespace {

class StartSceneProbe : public Platform::Component {
 protected:
  void OnStart() override { Platform::Log::Info("start scene probe: " + greeting); }

 public:
  std::string greeting = "hello";
};

const bool registered = [] {
  Platform::UI::ComponentTypes::Register<StartSceneProbe>(
      "StartSceneProbe", {{"greeting", [](StartSceneProbe& p, const Platform::UI::TemplateValue& v) {
                             p.greeting = v.Text();
                           }}});
  return true;
}();

}  // namespace
