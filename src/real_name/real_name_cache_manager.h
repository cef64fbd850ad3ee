// What the real-name and anti-addiction rules remember across app restarts, per user: the
// identity last established (so a later login can pass the real-name check offline) and the
// play-time and spending records. Each kind is one encrypted file holding a map from user id to
// that user's entry; the caller gives the path:
//
//   <internal files>/RealName/Cache_KorvaneServer       identities, China mainland
//   <internal files>/RealName/Cache_Vietnam             identities, Vietnam
//   <internal files>/AntiAddiction/Cache_ChinaMainLand  spending, China mainland
//   <internal files>/AntiAddiction/Cache_Vietnam        play time, Vietnam
//
//   auto& caches = RealNameCacheManager::Instance();
//   caches.SaveRealNameCacheData(item, path);                  // replaces that user's entry only
//   std::optional<RealNameCacheDataItem> held = caches.LoadRealNameCacheDataByUid(uid, path);
//
// The stored format: Base64 of the DES-CBC ciphertext (PKCS#7) of the indented JSON, under the
// one cache key (secretKey) and the kit's IV (Halvern::JsonUtil). The holiday file beside them
// is plain JSON.
//
// Guarantees: loads never raise (a missing, empty, undecryptable or unparsable file, or a
// missing entry, is none, logged without its contents); a save is a read-modify-write of the
// whole file, replaced atomically and private to the app (0600), so a crash never leaves half a
// file; an unreadable file is replaced by one that holds the saved entry only. Write errors
// reach the caller. No entry's contents are ever logged.
//
// Threads: any. Saves are serialised, so two at once lose nothing, and a load during a save
// reads the whole file from before or after it.
#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "real_name/real_name_cache_data.h"
#include "real_name/vacation_and_workday_config.h"
#include "service_core/singleton.h"

namespace Korvane::RealName::Config {

class RealNameCacheManager : public Services::Core::Libs::Singleton<RealNameCacheManager> {
 public:
  std::optional<RealNameCacheDataDict> LoadRealNameCacheData(const std::string& path);
  std::optional<RealNameCacheDataItem> LoadRealNameCacheDataByUid(const std::string& uid, const std::string& path);
  // Puts the item under its own Uid; ArgumentException for an item without one.
  void SaveRealNameCacheData(const RealNameCacheDataItem& item, const std::string& path);

  std::optional<AntiAddictionCacheDataDict> LoadAntiAddictionCacheData(const std::string& path);
  std::optional<AntiAddictionCacheDataItem> LoadAntiAddictionCacheDataByUid(const std::string& uid,
                                                                            const std::string& path);
  void SaveAntiAddictionCacheData(const AntiAddictionCacheDataItem& item, const std::string& path);

  // The holiday file: compact plain JSON. Saving none writes nothing (the folder may still be
  // made).
  void SaveNetHolidayConfigCache(const std::string& path, const std::optional<Wrapper::VacationAndWorkdayConfig>& response);
  std::optional<Wrapper::VacationAndWorkdayConfig> LoadNetHolidayConfigCache(const std::string& path);

  // The cache key, unscrambled from its setting at each use; six characters, the DES key being
  // their bytes zero-filled to eight.
  static std::string secretKey();

 private:
  friend class Services::Core::Libs::Singleton<RealNameCacheManager>;
  RealNameCacheManager() = default;

  std::mutex save_mutex_;
};

}  // namespace Korvane::RealName::Config
