/*
 * Loads take in a whole cache file, decrypt it and parse its dictionary; a lookup by user id is
 * that load followed by a search. Saves read the dictionary again, replace one entry and write
 * everything back while holding one mutex. The templates do this work, and the public methods for
 * the encrypted kinds only pick the record types and the word for the log lines. A failed load
 * ends as none with a log line, whereas a failed save throws. The holiday file uses neither key,
 * dictionary nor mutex.
 */
#include "real_name/real_name_cache_manager.h"

#include <filesystem>

#include "agent_hub/util/crypt_settings.h"
#include "agent_hub/util/crypt_util.h"
#include "agent_hub/util/file_util.h"
#include "agent_hub/util/json_util.h"
#include "platform/base/errors.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/json/json.h"
#include "real_name/real_name_settings.h"

namespace Korvane::RealName::Config {

bool IsIncompatibleVersion(const std::optional<std::string>& version) {
  // Parsed once, at the first call; the dereference relies on kCacheVersion being a decimal
  // integer.
  static const int64_t current = *Platform::Text::ParseInteger<int64_t>(kCacheVersion);
  if (!version) return true;
  auto number = Platform::Text::ParseInteger<int64_t>(Platform::Text::Trim(*version));
  // With the current version 5, "4" and "5" give false and "6" gives true.
  return !number || *number > current;
}

namespace {

using Platform::Log;

// The two encrypted kinds: their dictionary and the words of their log lines.
template <typename Dict>
std::optional<Dict> LoadDict(const std::string& path, const std::string& kind) {
  // The key lookup and the decryption also run inside this try, so their exceptions end as none
  // too.
  try {
    if (!Halvern::FileUtil::Exists(path)) {
      Log::Info(kind + "CacheData file not exist");
      return std::nullopt;
    }
    return Halvern::JsonUtil::LoadJsonWithCrypt<Dict>(path, RealNameCacheManager::secretKey());
  } catch (const std::exception& e) {
    Log::Error("Load" + kind + "CacheData error: " + e.what());
    return std::nullopt;
  }
}

template <typename Item, typename Dict>
std::optional<Item> LoadItem(const std::string& uid, const std::string& path, const std::string& kind) {
  try {
    auto dict = LoadDict<Dict>(path, kind);
    // LoadDict has already logged the reason, so nothing is added here.
    if (!dict) return std::nullopt;
    auto entry = dict->Datas.find(uid);
    if (entry == dict->Datas.end()) return std::nullopt;
    if (!entry->second) {
      Log::Error(kind + "CacheDataItem is null, but uid key exist in cache data");
      return std::nullopt;
    }
    // The dictionary is local to this call, so its entry can be moved out instead of copied.
    return std::move(entry->second);
  } catch (const std::exception& e) {
    Log::Error("Load" + kind + "CacheDataByUid error: " + e.what());
    return std::nullopt;
  }
}

// The caches' folders hold identities and play times: only this app may look into them.
void EnsureFolderOf(const std::string& path) {
  // A bare file name has an empty parent path, and then there is no folder to make.
  const auto folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) Platform::Files::EnsurePrivateFolder(folder.string());
}

template <typename Dict, typename Item>
void SaveItem(std::mutex& mutex, const Item& item, const std::string& path, const std::string& kind) {
  // Checked before the lock and the folder, so a refused entry leaves the disk untouched.
  if (!item.Uid) throw Platform::ArgumentException("The entry has no user id.", "item");
  // Taken before the read: if two saves both read the same dictionary, the later write would drop
  // the entry of the earlier one.
  std::lock_guard lock(mutex);
  EnsureFolderOf(path);
  // None stands for a missing and for an unreadable file alike; both start from an empty
  // dictionary.
  Dict dict = LoadDict<Dict>(path, kind).value_or(Dict{});
  dict.Datas.insert_or_assign(*item.Uid, item);
  Halvern::JsonUtil::SaveJsonWithCrypt(dict, path, RealNameCacheManager::secretKey());
}

}  // namespace

std::string RealNameCacheManager::secretKey() {
  return Halvern::CryptUtil::DecryptXor(RealNameSettings::ScrambledCacheKey(), Halvern::CryptSettings::Mask());
}

std::optional<RealNameCacheDataDict> RealNameCacheManager::LoadRealNameCacheData(const std::string& path) {
  return LoadDict<RealNameCacheDataDict>(path, "RealName");
}

std::optional<RealNameCacheDataItem> RealNameCacheManager::LoadRealNameCacheDataByUid(const std::string& uid,
                                                                                     const std::string& path) {
  return LoadItem<RealNameCacheDataItem, RealNameCacheDataDict>(uid, path, "RealName");
}

void RealNameCacheManager::SaveRealNameCacheData(const RealNameCacheDataItem& item, const std::string& path) {
  SaveItem<RealNameCacheDataDict>(save_mutex_, item, path, "RealName");
  Log::Info("SaveRealNameCacheData success");
}

std::optional<AntiAddictionCacheDataDict> RealNameCacheManager::LoadAntiAddictionCacheData(const std::string& path) {
  return LoadDict<AntiAddictionCacheDataDict>(path, "AntiAddiction");
}

std::optional<AntiAddictionCacheDataItem> RealNameCacheManager::LoadAntiAddictionCacheDataByUid(
    const std::string& uid, const std::string& path) {
  return LoadItem<AntiAddictionCacheDataItem, AntiAddictionCacheDataDict>(uid, path, "AntiAddiction");
}

void RealNameCacheManager::SaveAntiAddictionCacheData(const AntiAddictionCacheDataItem& item, const std::string& path) {
  // The mutex is the one the identity saves use, so the two kinds wait for each other although
  // their files differ.
  SaveItem<AntiAddictionCacheDataDict>(save_mutex_, item, path, "AntiAddiction");
  Log::Info("[MT]SaveAntiAddictionCacheData success");
}

void RealNameCacheManager::SaveNetHolidayConfigCache(const std::string& path,
                                                     const std::optional<Wrapper::VacationAndWorkdayConfig>& response) {
  // Comes before the test for none, so the folder is made even when there is nothing to write.
  EnsureFolderOf(path);
  if (!response) return;
  Halvern::FileUtil::WriteFile(path, Platform::Json::Write(*response));
}

std::optional<Wrapper::VacationAndWorkdayConfig> RealNameCacheManager::LoadNetHolidayConfigCache(const std::string& path) {
  try {
    if (!Halvern::FileUtil::Exists(path)) {
      Log::Info("NetHolidayConfigCache file not exist");
      return std::nullopt;
    }
    return Platform::Json::Parse<std::optional<Wrapper::VacationAndWorkdayConfig>>(Halvern::FileUtil::ReadFile(path));
  } catch (const std::exception& e) {
    // Values the config type cannot hold also end here, such as a run of 70000 days.
    Log::Error(std::string("LoadNetHolidayConfigCache error: ") + e.what());
    return std::nullopt;
  }
}

}  // namespace Korvane::RealName::Config
