// The demo's game logic, "MainScripts": it registers the component SablewickGame, which the
// start scene holds. When the scene starts it, it reaches the facade through
// KorvaneService::GetSdk, as the game logic does, and logs what it sees. Its host symbols come
// from the program that loads it (the demo client, or the demo's test).
#include <atomic>
#include <string>

#include "facade/korvane_service.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/engine/scene_object.h"
#include "platform/modules/module_api.h"
#include "platform/ui/templates.h"
#include "service_core/korvane_service_core.h"

KORVANE_MODULE_NAME("MainScripts")

namespace {

using Generated::KorvaneSdkClient::KorvaneService;

std::atomic<int> started{0};

const char* Held(bool held) { return held ? "ready" : "not in this build"; }

class SablewickGame : public Platform::Component {
 public:
  std::string greeting = "hello";

 protected:
  void OnStart() override {
    Platform::Log::Info("[game logic] " + greeting);
    try {
      auto sdk = KorvaneService::GetSdk();
      const auto& config = *sdk->Config;
      Platform::Log::Info("[game logic] KorvaneService::GetSdk: game " + config.Id.value_or("?") + " \"" +
                          config.Name.value_or("") + "\", distro " + sdk->Core->Context()->DistroId() + " (" +
                          config.Distro.Name.value_or("") + "), backend " + sdk->HttpClient->BaseAddress());
      Platform::Log::Info(std::string("[game logic] App: ") + Held(sdk->App != nullptr) +
                          ", Agreement: " + Held(sdk->Agreement != nullptr) +
                          ", Accounts: " + Held(sdk->Accounts != nullptr) + ", Mail: " + Held(sdk->Mail != nullptr) +
                          ", Payment: " + Held(sdk->Payment != nullptr) +
                          ", Messaging: " + Held(sdk->MessagingClient != nullptr));
      started.fetch_add(1);
    } catch (...) {
      Platform::Log::Exception(std::current_exception(), "[game logic] the facade cannot be reached");
    }
  }
};

const bool registered = [] {
  Platform::UI::ComponentTypes::Register<SablewickGame>(
      "SablewickGame", {{"greeting", [](SablewickGame& game, const Platform::UI::TemplateValue& value) {
                           game.greeting = value.Text();
                         }}});
  return true;
}();

}  // namespace

// How many SablewickGame components reached the facade: the demo client's sign that the game
// logic runs.
extern "C" __attribute__((visibility("default"))) int sablewick_game_started() { return started.load(); }
