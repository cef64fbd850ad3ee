/*
 * Turns each tag into a per-game key and passes the read or write to the shared DataHelper, so a
 * cache object itself holds just its id and the used-accounts list. Sign-in values are read from
 * storage on each call, while LoadUsedAccounts fills the list on first need. The public
 * used-accounts methods take used_mu_, and the two private helpers rely on it being held.
 */
#include "service_core/sdk_cache.h"

#include "platform/base/log.h"
#include "service_core/protected_text.h"

namespace Korvane::Services::Core::Libs {

SdkCache::SdkCache(std::string cacheId) : cache_id_(std::move(cacheId)) {}

std::string SdkCache::StoredKey(std::string_view tag) const {
  std::string key(tag);
  key += '#';
  key += cache_id_;
  return key;
}

std::string SdkCache::GetString(const std::string& tag) const { return GetString(tag, ""); }

std::string SdkCache::GetString(const std::string& tag, const std::string& defaultValue) const {
  return DataHelper::Instance().GetString(StoredKey(tag), defaultValue);
}

void SdkCache::SetString(const std::string& tag, const std::string& value) {
  DataHelper::Instance().SetString(StoredKey(tag), value);
}

void SdkCache::Delete(const std::string& tag) { DataHelper::Instance().DeleteKey(StoredKey(tag)); }

std::string SdkCache::LastLoginSuccessAccount() const { return GetString(std::string(kLastLoginSuccessAccount)); }

void SdkCache::SetLastLoginSuccessAccount(const std::string& value) {
  SetString(std::string(kLastLoginSuccessAccount), value);
}

std::string SdkCache::LastLoginSuccessPassword() {
  const std::string tag(kLastLoginSuccessPassword);
  std::string stored = GetString(tag);
  if (stored.empty()) return {};
  if (!ProtectedText::IsProtected(stored)) {
    // Stored before protection existed: still read, and protected from now on.
    SetLastLoginSuccessPassword(stored);
    return stored;
  }
  try {
    // The binding must equal the one given to Protect: a value sealed for
    // LastLoginSuccessPassword#7 gives no text under LastLoginSuccessPassword#8.
    auto plain = ProtectedText::Unprotect(stored, StoredKey(tag));
    if (plain) return *plain;
    Platform::Log::Warning("LastLoginSuccessPassword does not read on this device; it is ignored.");
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("LastLoginSuccessPassword cannot be read: ") + e.what());
  }
  return {};
}

// Looks at the raw entry, so a plain-text value is not rewritten here, and true does not promise
// that the password can be read.
bool SdkCache::HasRememberedSignIn() const {
  return !LastLoginSuccessAccount().empty() && !GetString(std::string(kLastLoginSuccessPassword)).empty();
}

void SdkCache::SetLastLoginSuccessPassword(const std::string& value) {
  const std::string tag(kLastLoginSuccessPassword);
  // Empty text is stored unsealed, because the getter returns on an empty entry before it looks
  // for protection.
  if (value.empty()) {
    SetString(tag, "");
    return;
  }
  std::string stored;
  try {
    stored = ProtectedText::Protect(value, StoredKey(tag));
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string("LastLoginSuccessPassword cannot be protected and is not kept: ") + e.what());
    Delete(tag);
    return;
  }
  SetString(tag, stored);
}

std::vector<std::string>& SdkCache::LoadUsedAccounts() {
  // An unset optional means not read yet, an empty list means read and empty. If GetObject throws,
  // it stays unset and the next call reads again.
  if (used_accounts_) return *used_accounts_;
  auto stored = GetObject<std::optional<std::vector<std::string>>>(std::string(kUsedAccounts));
  if (stored) {
    used_accounts_ = std::move(*stored);
  } else {
    used_accounts_.emplace();
    StoreUsedAccounts();
  }
  return *used_accounts_;
}

void SdkCache::StoreUsedAccounts() { SaveObject(std::string(kUsedAccounts), *used_accounts_); }

std::vector<std::string> SdkCache::UsedAccounts() {
  std::lock_guard lock(used_mu_);
  return LoadUsedAccounts();
}

void SdkCache::SetUsedAccounts(std::vector<std::string> list) {
  std::lock_guard lock(used_mu_);
  used_accounts_ = std::move(list);
  StoreUsedAccounts();
}

void SdkCache::UpdateUsedAccounts(const std::function<void(std::vector<std::string>&)>& change) {
  std::lock_guard lock(used_mu_);
  // change runs with used_mu_ held, and std::mutex is not recursive: it must not call the
  // used-accounts methods of this cache.
  change(LoadUsedAccounts());
}

void SdkCache::SaveUsedAccounts() {
  std::lock_guard lock(used_mu_);
  // Never read yet: what is stored is the list, so nothing is overwritten with an empty one.
  LoadUsedAccounts();
  StoreUsedAccounts();
}

void SdkCache::DeleteUsedAccounts() {
  std::lock_guard lock(used_mu_);
  // used_accounts_ is left set, so a later SaveUsedAccounts writes the kept list back.
  Delete(std::string(kUsedAccounts));
}

}  // namespace Korvane::Services::Core::Libs
