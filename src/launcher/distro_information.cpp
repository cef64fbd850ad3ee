#include "launcher/distro_information.h"

#include "platform/base/settings.h"

namespace Korvane::Launcher {
namespace {

std::string Setting(std::string_view key) {
  Platform::Settings::Define(std::string(DistroInformation::kTapTapUrlKey), "https://taptap.example/app/sablewick");
  Platform::Settings::Define(std::string(DistroInformation::kHaoYouKuaiBaoUrlKey),
                             "https://haoyoukuaibao.example/a/sablewick");
  Platform::Settings::Define(std::string(DistroInformation::kHomePageUrlKey), "https://www.korvane.example/");
  return Platform::Settings::Get(key);
}

}  // namespace

std::string DistroInformation::TapTapURL() { return Setting(kTapTapUrlKey); }
std::string DistroInformation::HaoYouKuaiBaoURL() { return Setting(kHaoYouKuaiBaoUrlKey); }
std::string DistroInformation::HomePageURL() { return Setting(kHomePageUrlKey); }

std::string DistroInformation::GetDistroURL(std::string_view distroID) {
  if (distroID == TapTapDistro) return TapTapURL();
  if (distroID == HaoYouKuaiBaoDistro) return HaoYouKuaiBaoURL();
  return HomePageURL();
}

}  // namespace Korvane::Launcher
