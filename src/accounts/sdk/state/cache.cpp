#include "accounts/sdk/state/cache.h"

#include <algorithm>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/json/json.h"
#include "service_core/protected_text.h"

namespace Korvane::Services::Accounts::Utils {

using Core::Libs::ProtectedText;
using Core::Libs::SdkCache;

namespace {

constexpr std::string_view kGuestIdPrefix = "GUEST_ID#";

// Each protected value is bound to its entry and member, so a value copied elsewhere does not read.
std::string Binding(const SdkCache& cache, std::string_view tag, std::string_view member) {
  std::string binding = cache.StoredKey(tag);
  if (!member.empty()) binding.append("/").append(member);
  return binding;
}

// The stored form of a secret; nullopt when it cannot be protected (logged by name only).
std::optional<std::string> Protect(const std::string& plain, const std::string& binding, std::string_view what) {
  if (plain.empty()) return plain;
  try {
    return ProtectedText::Protect(plain, binding);
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string(what) + " cannot be protected and is not stored: " + e.what());
    return std::nullopt;
  }
}

// The secret of a stored value: a plain value as it is, a protected one when it reads back on
// this device, else nothing.
std::optional<std::string> Unprotect(const std::string& stored, const std::string& binding, std::string_view what) {
  if (stored.empty() || !ProtectedText::IsProtected(stored)) return stored;
  try {
    if (auto plain = ProtectedText::Unprotect(stored, binding)) return plain;
    Platform::Log::Warning(std::string(what) + " does not read on this device; it is ignored.");
  } catch (const std::exception& e) {
    Platform::Log::Error(std::string(what) + " cannot be read: " + e.what());
  }
  return std::nullopt;
}

constexpr std::string_view kSessionToken = "Session.Token";
constexpr std::string_view kLegacyToken = "User.LegacyGateway.Token";
constexpr std::string_view kNativeUserId = "User.NativeUserInfo.Id";

// A guest's channel user id is its guest id, the secret half of its credential.
bool IsGuestAccount(const SdkStateCache& entry) {
  const auto& native = entry.User.NativeUserInfo;
  return entry.Session.LoginBy == Sdk::UniversalSdkType::Guest ||
         (native && native->Type == Sdk::UniversalSdkType::Guest);
}

}  // namespace

std::optional<SdkStateCache> Cache::GetSdkStateCache(SdkCache& cache) {
  const std::string tag(kSdkStateCache);
  std::optional<SdkStateCache> stored;
  try {
    stored = cache.GetObject<std::optional<SdkStateCache>>(tag);
  } catch (const Platform::JsonException& e) {
    Platform::Log::Warning(std::string("The stored sign-in does not read; it counts as none: ") + e.what());
    return std::nullopt;
  }
  if (!stored) return std::nullopt;
  stored->Session.Token =
      Unprotect(stored->Session.Token, Binding(cache, tag, kSessionToken), "The stored session token").value_or("");
  auto& gateway = stored->User.LegacyGateway;
  if (gateway && gateway->Token) {
    gateway->Token = Unprotect(*gateway->Token, Binding(cache, tag, kLegacyToken), "The stored legacy token");
  }
  // Any protected id reads back, whatever kind of account the entry says it is.
  auto& native = stored->User.NativeUserInfo;
  if (native && native->Id) {
    native->Id = Unprotect(*native->Id, Binding(cache, tag, kNativeUserId), "The stored guest id");
  }
  return stored;
}

void Cache::SaveSdkStateCache(SdkCache& cache, const SdkStateCache& sessionInfo) {
  const std::string tag(kSdkStateCache);
  SdkStateCache stored = sessionInfo;
  stored.Session.Token =
      Protect(sessionInfo.Session.Token, Binding(cache, tag, kSessionToken), "The session token").value_or("");
  auto& gateway = stored.User.LegacyGateway;
  if (gateway && gateway->Token) {
    gateway->Token = Protect(*gateway->Token, Binding(cache, tag, kLegacyToken), "The legacy token");
  }
  auto& native = stored.User.NativeUserInfo;
  if (native && native->Id && IsGuestAccount(stored)) {
    native->Id = Protect(*native->Id, Binding(cache, tag, kNativeUserId), "The guest id");
  }
  // Each record in its own form, so the nested service records keep their service names.
  cache.SetString(tag, Platform::Json::Write(stored, {.indent = true}));
}

void Cache::ClearSdkStateCache(SdkCache& cache) { cache.Delete(std::string(kSdkStateCache)); }

std::string Cache::GuestIdCacheKey(const std::string& distroId) { return std::string(kGuestIdPrefix) + distroId; }

std::string Cache::GetGuestId(SdkCache& cache, const std::string& distroId) {
  const std::string tag = GuestIdCacheKey(distroId);
  return Unprotect(cache.GetString(tag), Binding(cache, tag, ""), "The stored guest id").value_or("");
}

void Cache::SaveGuestId(SdkCache& cache, const std::string& distroId, const std::string& guestId) {
  const std::string tag = GuestIdCacheKey(distroId);
  if (auto stored = Protect(guestId, Binding(cache, tag, ""), "The guest id")) {
    cache.SetString(tag, *stored);
  } else {
    cache.Delete(tag);
  }
}

void Cache::ClearGuestId(SdkCache& cache, const std::string& distroId) { cache.Delete(GuestIdCacheKey(distroId)); }

std::optional<std::vector<std::string>> Cache::GetNewUsers(SdkCache& cache) {
  try {
    return cache.GetObject<std::optional<std::vector<std::string>>>(std::string(kNewUserIds));
  } catch (const Platform::JsonException& e) {
    Platform::Log::Warning(std::string("The stored list of new accounts does not read; it counts as none: ") + e.what());
    return std::nullopt;
  }
}

void Cache::SaveNewUser(SdkCache& cache, const std::string& userId) {
  auto list = GetNewUsers(cache).value_or(std::vector<std::string>{});
  if (std::find(list.begin(), list.end(), userId) != list.end()) return;
  list.push_back(userId);
  cache.SaveObject(std::string(kNewUserIds), list);
}

void Cache::RemoveUser(SdkCache& cache, const std::string& userId) {
  auto list = GetNewUsers(cache);
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), userId);
  if (it == list->end()) return;
  list->erase(it);
  cache.SaveObject(std::string(kNewUserIds), *list);
}

void Cache::ClearNewUser(SdkCache& cache) { cache.Delete(std::string(kNewUserIds)); }

}  // namespace Korvane::Services::Accounts::Utils
