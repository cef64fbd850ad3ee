// The distro ids of the Android stores and the store page to open for an update. The page
// addresses are settings (Platform::Settings) so a build supplies its own.
#pragma once

#include <string>
#include <string_view>

namespace Korvane::Launcher {

class DistroInformation {
 public:
  static constexpr std::string_view TapTapDistro = "786c5baa-9599-4ad0-b87f-f7b0ae4df034";
  static constexpr std::string_view HaoYouKuaiBaoDistro = "a6735867-4613-451e-9ce4-d4faea14d29d";
  static constexpr std::string_view _4399Distro = "bb731841-77fd-4ead-a6e2-06ea75c55c9c";
  static constexpr std::string_view XiaoMiDistro = "b317f55a-419d-4e8b-84ff-c9ecb4277cad";
  static constexpr std::string_view BiliBiliDistro = "ae06f7a0-28bf-4412-adcf-d452d2cd9f62";
  static constexpr std::string_view HuaweiDistro = "b01ba853-934f-4cc1-bba1-4bbfd370974d";
  static constexpr std::string_view VivoDistro = "1a1bdd9c-bd32-4870-9628-34add1ab8b48";
  static constexpr std::string_view OppoDistro = "44900c81-69d2-41dc-b61b-4d21cee02d9a";

  // The settings keys of the store pages and of the maker's home page.
  static constexpr std::string_view kTapTapUrlKey = "launcher.store.taptap_url";
  static constexpr std::string_view kHaoYouKuaiBaoUrlKey = "launcher.store.haoyoukuaibao_url";
  static constexpr std::string_view kHomePageUrlKey = "launcher.store.home_page_url";

  static std::string TapTapURL();
  static std::string HaoYouKuaiBaoURL();
  static std::string HomePageURL();

  // TapTap and HaoYouKuaiBao ids (compared exactly) give their store pages; every other id the
  // maker's home page.
  static std::string GetDistroURL(std::string_view distroID);
};

}  // namespace Korvane::Launcher
