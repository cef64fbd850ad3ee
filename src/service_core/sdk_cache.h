// The SDK's small persistent state, scoped to the running game: every tag is stored under
// tag + "#" + the game id, so two games of the same maker on one device do not see each
// other's entries ("UsedAccounts" of game 7 is stored as "UsedAccounts#7"). Goes through
// DataHelper, which must be initialised first.
//
//   SdkCache cache(game_id);
//   cache.SetLastLoginSuccessAccount(account);
//   cache.UpdateUsedAccounts([&](auto& list) { list.push_back(account); });
//   cache.SaveUsedAccounts();
//
// LastLoginSuccessPassword is kept protected (ProtectedText, bound to its entry): the plain
// text never reaches the stored settings or a log. A value stored in plain text before
// protection existed still reads, and is stored protected from then on.
//
// The used-accounts list is read once and kept in memory for the life of the cache; the
// accessors copy it under a lock, so it may be used from several threads.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "service_core/data_helper.h"

namespace Korvane::Services::Core::Libs {

class SdkCache {
 public:
  static constexpr std::string_view kLastLoginSuccessAccount = "LastLoginSuccessAccount";
  static constexpr std::string_view kLastLoginSuccessPassword = "LastLoginSuccessPassword";
  static constexpr std::string_view kUsedAccounts = "UsedAccounts";

  explicit SdkCache(std::string cacheId);

  const std::string& CacheId() const { return cache_id_; }
  // tag + "#" + CacheId.
  std::string StoredKey(std::string_view tag) const;

  // The stored text, or the empty text / defaultValue when there is none.
  std::string GetString(const std::string& tag) const;
  std::string GetString(const std::string& tag, const std::string& defaultValue) const;
  void SetString(const std::string& tag, const std::string& value);
  void Delete(const std::string& tag);

  // The stored JSON decoded as T; T's start value (empty for optional and pointer types) when
  // nothing is stored. JSON errors reach the caller.
  template <Platform::Json::JsonType T>
  T GetObject(const std::string& tag) const {
    return DataHelper::Instance().GetObject<T>(StoredKey(tag));
  }
  template <Platform::Json::JsonType T>
  void SaveObject(const std::string& tag, const T& t) {
    DataHelper::Instance().SetObject(StoredKey(tag), t);
  }

  std::string LastLoginSuccessAccount() const;
  void SetLastLoginSuccessAccount(const std::string& value);
  // The empty text when none is stored, or when the stored value does not read on this
  // device (logged, without the value). A value that cannot be protected is logged and not
  // stored: the entry is removed rather than left stale or in plain text.
  std::string LastLoginSuccessPassword();
  void SetLastLoginSuccessPassword(const std::string& value);
  // Both entries of the remembered sign-in are there; the credential is not read for it.
  bool HasRememberedSignIn() const;

  // The kept list. The first read takes the stored JSON array, or, when none is stored, keeps
  // an empty list and stores it at once. JSON errors reach the caller (and nothing is kept).
  std::vector<std::string> UsedAccounts();
  // Keeps list and stores it.
  void SetUsedAccounts(std::vector<std::string> list);
  // Changes the kept list in place (read first when not yet read); SaveUsedAccounts stores it.
  void UpdateUsedAccounts(const std::function<void(std::vector<std::string>&)>& change);
  // Stores the kept list.
  void SaveUsedAccounts();
  // Deletes the stored entry only: the list already kept stays and is what UsedAccounts gives
  // until the app restarts.
  void DeleteUsedAccounts();

 private:
  // With used_mu_ held.
  std::vector<std::string>& LoadUsedAccounts();
  void StoreUsedAccounts();

  std::string cache_id_;
  std::mutex used_mu_;
  std::optional<std::vector<std::string>> used_accounts_;
};

}  // namespace Korvane::Services::Core::Libs
