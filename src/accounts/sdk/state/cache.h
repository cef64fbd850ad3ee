// The account SDK's entries in the stored settings, through the service core's SdkCache (so
// each key ends in "#" + the game id): the signed-in account ("SdkStateCache"), the guest id of
// a distro ("GUEST_ID#" + distro id) and the accounts registered on this device
// ("NEW_USER_IDS", a JSON array). Each write is saved at once.
//
//   Cache::SaveSdkStateCache(core.Cache(), {.User = state.User, .Session = state.Session});
//   if (auto stored = Cache::GetSdkStateCache(core.Cache())) Restore(stored->Session);
//
// The session token, the legacy gateway's token and the guest id are secrets (the guest id is
// half of the guest's credential, and also the channel user id in a guest's "SdkStateCache"
// entry): they are stored protected with the device-bound cipher
// (ProtectedText), each bound to its own entry and member, and never logged. A value stored in
// plain text before protection existed still reads; one that does not read back on this
// device (another device's, a damaged or altered one) reads as absent. A value that cannot be
// protected is not stored: the token is left empty and the guest id is dropped, and the
// failure is logged.
// An entry that is not JSON of its form reads as absent (logged, without its content).
// Thread: the main thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "accounts/sdk/state/sdk_state.h"
#include "platform/json/record.h"
#include "service_core/sdk_cache.h"

namespace Korvane::Services::Accounts::Utils {

class SdkStateCache {
 public:
  Sdk::User User{};
  Sdk::Session Session{};
};
JSON_RECORD(SdkStateCache, User, Session);

class Cache {
 public:
  static constexpr std::string_view kSdkStateCache = "SdkStateCache";
  static constexpr std::string_view kNewUserIds = "NEW_USER_IDS";

  // The stored sign-in with its tokens read back; absent when there is none or it does not read.
  static std::optional<SdkStateCache> GetSdkStateCache(Core::Libs::SdkCache& cache);
  static void SaveSdkStateCache(Core::Libs::SdkCache& cache, const SdkStateCache& sessionInfo);
  static void ClearSdkStateCache(Core::Libs::SdkCache& cache);

  // Empty when none is stored or it does not read.
  static std::string GetGuestId(Core::Libs::SdkCache& cache, const std::string& distroId);
  static void SaveGuestId(Core::Libs::SdkCache& cache, const std::string& distroId, const std::string& guestId);
  static void ClearGuestId(Core::Libs::SdkCache& cache, const std::string& distroId);
  // "GUEST_ID#" + distroId.
  static std::string GuestIdCacheKey(const std::string& distroId);

  // Appends userId unless the list holds it already.
  static void SaveNewUser(Core::Libs::SdkCache& cache, const std::string& userId);
  static std::optional<std::vector<std::string>> GetNewUsers(Core::Libs::SdkCache& cache);
  // Stores the list without userId when it held it; otherwise nothing is written.
  static void RemoveUser(Core::Libs::SdkCache& cache, const std::string& userId);
  static void ClearNewUser(Core::Libs::SdkCache& cache);
};

}  // namespace Korvane::Services::Accounts::Utils
