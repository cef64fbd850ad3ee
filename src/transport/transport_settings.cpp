/*
 * Holds the transport's default values and hands them out through Platform::Settings, where an
 * override can take their place. Reads go through Get, which runs Define first, so the defaults
 * are registered whichever caller comes first. GetList builds on Get for the comma-separated pin
 * lists.
 */
#include "transport/transport_settings.h"

#include <mutex>

#include "platform/base/settings.h"
#include "platform/base/text.h"

namespace Korvane::RPC::TransportSettings {
namespace {

// Public roots the maker's services chain to.
constexpr const char* kBuiltInRoots =
    "CABD2A79A1076A31F21D253635CB039D4329A5E8,BDB1B93CD5978D45C6261455F8DB95C75AD153AF,"
    "A8985D3A65E5E5C4B2D7D66D40C6DD2FB19C5436,DF3C24F9BFD666761B268073FE06D1CC8D4F82A4,"
    "7E04DE896A3E666D00E687D33FFAD93BE83D349E,5FB7EE0633E259DBAD0C4C9AE6D38F1A61C7DC25,"
    "B1BC968BD4F49D622AA89A81F2150152A41D829C,D69B561148F01C77C54578C10926DF5B856976AD,"
    "8094640EB5A7A1CA119C1FDDD59F810263A7FBD1,8DA7F965EC5EFC37910F1C6E59FDC1CC6A6EDE16,"
    "5A8CEF45D7A69859767A8C8B4496B578CF474B1A,0D44DD8C3C8C1A1A58756481E90F2E2AFFB3D26E,"
    "F6108407D6F8BB67980CC2E244C2EBAE1CEF63BE,E58C1CC4913B38634BE9106EE3AD8E6B9DD9814A,"
    "9A44497632DBDEFAD0BCFB5A7B17BD9E56092494,EDE571802BC892B95B833CD232683F09CDA01E46,"
    "77D30367B5E00C15F60C3861DF7CE13B92464D47,2B8F1B57330DBBA2D07A6C51F70EE90DDAB9AD8E,"
    "D1CBCA5DB2D52A7F693B674DE5F05A1D0C957DF0,47BEABC922EAE80E78783462A79F45C254FDE68B,"
    "B51C067CEE2B0C3DF855AB2D92F4FE39D4E70F0E,D4DE20D05E66FC53FE1A50882C78DB2852CAE474,"
    "8CF427FD790C3AD166068DE81E57EFBB932272D4,73A5E64A3BFF8316FF0EDCCC618A906E4EAE4D74,"
    "D1EB23A46D17D68FD92564C2F1F1601764D8E349";
constexpr const char* kBuiltInIntermediates = "A053375BFE84E8B748782C7CEE15827A6AF5A405";
// Roots past their end date that chains of the maker's hosts may still show.
constexpr const char* kBuiltInExpiredRoots =
    "DAC9024F54D8F6DF94935FB1732638CA6AD77C13,75E0ABB6138512271C04F85FDDDE38E4B7242EFE,"
    "02FAF3E291435468607857694DF5E45B68851868";

}  // namespace

void Define() {
  // Threads that arrive during the first call wait until all six defaults are registered; later
  // calls pass straight through.
  static std::once_flag once;
  std::call_once(once, [] {
    Platform::Settings::Define(kDefaultResolveUrl, "https://game.korvane.com:17233");
    Platform::Settings::Define(kProductionDomain, "korvane.com");
    Platform::Settings::Define(kPinnedTestHost, "korvane-test.com");
    Platform::Settings::Define(kTrustedRoots, kBuiltInRoots);
    Platform::Settings::Define(kTrustedIntermediates, kBuiltInIntermediates);
    Platform::Settings::Define(kExpiredTrustedRoots, kBuiltInExpiredRoots);
  });
}

std::string Get(const char* key) {
  Define();
  return Platform::Settings::Get(key);
}

// Reads the setting anew on each call, so a changed pin list shows up in the next result. Order,
// duplicates and letter case are kept. For example, " A1, ,B2," splits into four parts and gives
// {"A1", "B2"}, since parts that are blank after trimming are dropped.
std::vector<std::string> GetList(const char* key) {
  std::vector<std::string> list;
  for (const auto& part : Platform::Text::Split(Get(key), ",")) {
    auto item = Platform::Text::Trim(part);
    if (!item.empty()) list.emplace_back(item);
  }
  return list;
}

}  // namespace Korvane::RPC::TransportSettings
