// The identity of the running game as the maker's servers see it, carried as default headers
// of the one shared HTTP client. Made once by the service core with From; the facade hands it
// the shared client with PrepareHttpClient, and from then on every setter replaces its header
// at once, so every later request of every client carries the current values.
//
//   auto context = SdkContext::From(distro_id, "ChineseSimplified", "1.4.0", game_id, "");
//   context->PrepareHttpClient(rpc.AsHttpClient());
//   context->SetToken(session_token);          // Authorization: Bearer <token>
//   context->SetToken("");                     // signed out: no Authorization
//
// After PrepareHttpClient the client's default headers are, in this order:
//   x-distro-id, x-unique-id, x-locale, x-game-version, x-game-id, x-delivery-platform (only
//   when not empty), x-sdk-version, Accept-Language, x-game-lang, Authorization (only with a
//   token).
// A setter replaces its header where it stands, in one step, so a request starting meanwhile on
// another thread goes out with the old value or the new one, never without the header.
// Values holding CR, LF or NUL are refused with ArgumentException and nothing changes.
// Safe from any thread.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/http/http_client.h"

namespace Korvane::Services::Core {

class SdkContext {
 public:
  // The version of the service-core library.
  static constexpr std::string_view kSdkVersion = "1.19.20.0";

  // A version that does not have three dot-separated parts only logs "Game version must be in
  // x.x.x format,ex 1.0.0" and is used as given; a trailing "_mitest" is cut (after the check).
  static std::shared_ptr<SdkContext> From(const std::string& distroId, const std::string& gameLang,
                                          const std::string& version, const std::string& gameId,
                                          const std::string& deliveryPlatform);

  SdkContext() = default;
  SdkContext(const SdkContext&) = delete;
  SdkContext& operator=(const SdkContext&) = delete;

  // Keeps client (for good) and adds the default headers above. Meant to run once per client:
  // the headers are added, not replaced. ArgumentNullException for a null client.
  std::shared_ptr<Platform::Http::HttpClient> PrepareHttpClient(std::shared_ptr<Platform::Http::HttpClient> client);
  std::shared_ptr<Platform::Http::HttpClient> HttpClient() const;

  // The game language's name ("ChineseSimplified"): "x-game-lang" and Accept-Language.
  std::string GameLang() const;
  void SetGameLang(const std::string& value);
  // The session token: Authorization "Bearer <token>", none while empty.
  std::string Token() const;
  void SetToken(const std::string& value);
  // Device language and region ("en-US"): "x-locale".
  std::string Locale() const;
  void SetLocale(const std::string& value);
  std::string DistroId() const;  // "x-distro-id"
  void SetDistroId(const std::string& value);
  std::string UniqueId() const;  // "x-unique-id"
  void SetUniqueId(const std::string& value);
  std::string GameVersion() const;  // "x-game-version"
  void SetGameVersion(const std::string& value);
  std::string GameId() const;  // "x-game-id"
  void SetGameId(const std::string& value);
  // "x-delivery-platform", left out while empty.
  std::string DeliveryPlatform() const;
  void SetDeliveryPlatform(const std::string& value);
  std::string SDKVersion() const;  // "x-sdk-version"
  void SetSDKVersion(const std::string& value);

  // Rebuilds Accept-Language and "x-game-lang" from value (a game language name or number):
  // the language's tag (with "-" and the device's region when the tag names no region), then
  // the device's own language-region. Entries that are not valid language ranges are dropped;
  // a value that names no language leaves the device entry alone. Nothing without a client.
  void SettingAcceptLanguage(const std::string& value);

  // The culture name of a game language ("zh-Hans", "fa-IR"); for a value that names none,
  // the device's UI culture.
  static std::string ConvertSystemLanguageToGameLanguage(const std::string& value);

 private:
  using Field = std::string SdkContext::*;
  std::string Get(Field field) const;
  // Stores value and, with a client, replaces header (removed instead while value is empty,
  // when removeWhenEmpty).
  void SetHeaderField(Field field, std::string_view header, const std::string& value, bool removeWhenEmpty);
  void ApplyAcceptLanguage(const std::string& value);
  static std::vector<std::string> AcceptLanguageEntries(const std::string& value);

  mutable std::mutex mu_;
  std::shared_ptr<Platform::Http::HttpClient> client_;
  std::string game_lang_;
  std::string token_;
  std::string locale_;
  std::string distro_id_;
  std::string unique_id_;
  std::string game_version_;
  std::string game_id_;
  std::string delivery_platform_;
  std::string sdk_version_;
};

}  // namespace Korvane::Services::Core
