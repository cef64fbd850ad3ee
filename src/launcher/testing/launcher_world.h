// The launcher scene for a test: the distro configuration, the fake Android side, programmable
// services, and the scene loaded with the launcher set up by the test before its first frame.
//
//   TestEngine engine;
//   LauncherWorld world(engine);
//   world.services->net_path = {...};
//   auto& launcher = world.Load([](GetAssetBundleNew& l) { l.playMode = EPlayMode::WebPlayMode; });
//   ASSERT_TRUE(world.RunUntilEnded());
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "launcher/get_asset_bundle_new.h"
#include "launcher/testing/fake_launcher_services.h"
#include "platform/android/default_android_side.h"
#include "testing/test_engine.h"

namespace Korvane::Launcher::Testing {

inline constexpr const char* kTestDistroConfig =
    R"({"id":"7","name":"Sablewick","version":"0.5.0","distro":{"id":"d1","name":"Official",)"
    R"("additionalRules":{"showPrivacyPolicy":false},"buildConfig":{}}})";

class LauncherWorld {
 public:
  explicit LauncherWorld(Platform::Testing::TestEngine& engine, const std::string& distro_config = kTestDistroConfig);

  std::shared_ptr<FakeLauncherServices> services = std::make_shared<FakeLauncherServices>();
  Platform::Android::DefaultAndroidSide* android = nullptr;

  // Loads the launcher scene and hands its launcher to configure before the first frame.
  GetAssetBundleNew& Load(const std::function<void(GetAssetBundleNew&)>& configure = {});
  // The launcher of the loaded scene; null once the scene is gone.
  std::shared_ptr<GetAssetBundleNew> Launcher() const;
  // Frames until the boot ended (BootStatus), within limit engine seconds.
  bool RunUntilEnded(double seconds = 600);
  bool RunUntilStep(const std::string& step, double seconds = 600);

 private:
  Platform::Testing::TestEngine& engine_;
};

}  // namespace Korvane::Launcher::Testing
