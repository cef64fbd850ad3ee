#include "service_core/sdk_context.h"

#include <cctype>

#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/text.h"
#include "platform/engine/application.h"
#include "platform/http/http_headers.h"
#include "service_core/client_language.h"
#include "service_core/native_adapter.h"

namespace Korvane::Services::Core {
namespace {

using Libs::Localization::LanguageIdTransformer;
using Libs::Localization::ParseClientLanguage;

constexpr std::string_view kAcceptLanguage = "Accept-Language";
constexpr std::string_view kGameLang = "x-game-lang";
constexpr std::string_view kAuthorization = "Authorization";

// A language range: 1*8ALPHA *("-" 1*8alphanum), or "*". What the lenient parse keeps.
bool IsLanguageRange(std::string_view entry) {
  if (entry == "*") return true;
  auto parts = Platform::Text::Split(entry, "-");
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part.empty() || part.size() > 8) return false;
    for (unsigned char c : part)
      if (!(std::isalpha(c) || (i > 0 && std::isdigit(c)))) return false;
  }
  return true;
}

// A tag names a region when its last subtag is two letters or three digits ("fa-IR").
bool IsNeutralTag(std::string_view tag) {
  auto dash = tag.rfind('-');
  if (dash == std::string_view::npos) return true;
  std::string_view last = tag.substr(dash + 1);
  auto all = [&](auto pred) {
    for (unsigned char c : last)
      if (!pred(c)) return false;
    return true;
  };
  bool region = (last.size() == 2 && all([](unsigned char c) { return std::isalpha(c) != 0; })) ||
                (last.size() == 3 && all([](unsigned char c) { return std::isdigit(c) != 0; }));
  return !region;
}

// The tag of a game language name or number; empty when it names none with a tag.
std::string TagOf(const std::string& value) {
  auto language = ParseClientLanguage(value);
  if (!language) return {};
  const auto& table = LanguageIdTransformer::ClientLanguageToLanguageId();
  auto it = table.find(*language);
  return it == table.end() ? std::string() : it->second;
}

std::string DeviceLanguageRegion() {
  return Platform::Application::CultureLanguage() + "-" + Platform::Application::RegionName();
}

}  // namespace

std::shared_ptr<SdkContext> SdkContext::From(const std::string& distroId, const std::string& gameLang,
                                             const std::string& version, const std::string& gameId,
                                             const std::string& deliveryPlatform) {
  if (Platform::Text::Split(version, ".").size() != 3)
    Platform::Log::Error("Game version must be in x.x.x format,ex 1.0.0");
  std::string gameVersion = version;
  constexpr std::string_view kMiTest = "_mitest";
  if (gameVersion.size() >= kMiTest.size() &&
      gameVersion.compare(gameVersion.size() - kMiTest.size(), kMiTest.size(), kMiTest) == 0)
    gameVersion.resize(gameVersion.size() - kMiTest.size());

  auto context = std::make_shared<SdkContext>();
  context->SetGameLang(gameLang);
  context->SetLocale(DeviceLanguageRegion());
  context->SetDistroId(distroId);
  context->SetUniqueId(NativeAdapter::GetUniqueId());
  context->SetSDKVersion(std::string(kSdkVersion));
  context->SetGameVersion(gameVersion);
  context->SetGameId(gameId);
  context->SetDeliveryPlatform(deliveryPlatform);
  return context;
}

std::shared_ptr<Platform::Http::HttpClient> SdkContext::PrepareHttpClient(
    std::shared_ptr<Platform::Http::HttpClient> client) {
  if (!client) throw Platform::ArgumentNullException("A client is needed.", "client");
  std::lock_guard lock(mu_);
  client_ = client;
  auto& headers = client->DefaultHeaders();
  headers.Add("x-distro-id", distro_id_);
  headers.Add("x-unique-id", unique_id_);
  headers.Add("x-locale", locale_);
  headers.Add("x-game-version", game_version_);
  headers.Add(kGameLang, game_lang_);
  headers.Add("x-game-id", game_id_);
  if (!delivery_platform_.empty()) headers.Add("x-delivery-platform", delivery_platform_);
  headers.Add("x-sdk-version", sdk_version_);
  // Accept-Language, and "x-game-lang" again, behind it.
  headers.Remove(kGameLang);
  ApplyAcceptLanguage(game_lang_);
  if (!token_.empty()) headers.Set(kAuthorization, "Bearer " + token_);
  return client;
}

std::shared_ptr<Platform::Http::HttpClient> SdkContext::HttpClient() const {
  std::lock_guard lock(mu_);
  return client_;
}

std::string SdkContext::Get(Field field) const {
  std::lock_guard lock(mu_);
  return this->*field;
}

void SdkContext::SetHeaderField(Field field, std::string_view header, const std::string& value,
                                bool removeWhenEmpty) {
  Platform::Http::ValidateHeaderValue(header, value);
  std::lock_guard lock(mu_);
  this->*field = value;
  if (!client_) return;
  auto& headers = client_->DefaultHeaders();
  if (removeWhenEmpty && value.empty())
    headers.Remove(header);
  else
    headers.Set(header, value);
}

std::string SdkContext::GameLang() const { return Get(&SdkContext::game_lang_); }
void SdkContext::SetGameLang(const std::string& value) {
  Platform::Http::ValidateHeaderValue(kGameLang, value);
  std::lock_guard lock(mu_);
  game_lang_ = value;
  ApplyAcceptLanguage(value);
}

std::string SdkContext::Token() const { return Get(&SdkContext::token_); }
void SdkContext::SetToken(const std::string& value) {
  Platform::Http::ValidateHeaderValue(kAuthorization, value);
  std::lock_guard lock(mu_);
  token_ = value;
  if (!client_) return;
  auto& headers = client_->DefaultHeaders();
  if (value.empty())
    headers.Remove(kAuthorization);
  else
    headers.Set(kAuthorization, "Bearer " + value);
}

std::string SdkContext::Locale() const { return Get(&SdkContext::locale_); }
void SdkContext::SetLocale(const std::string& value) { SetHeaderField(&SdkContext::locale_, "x-locale", value, false); }

std::string SdkContext::DistroId() const { return Get(&SdkContext::distro_id_); }
void SdkContext::SetDistroId(const std::string& value) {
  SetHeaderField(&SdkContext::distro_id_, "x-distro-id", value, false);
}

std::string SdkContext::UniqueId() const { return Get(&SdkContext::unique_id_); }
void SdkContext::SetUniqueId(const std::string& value) {
  SetHeaderField(&SdkContext::unique_id_, "x-unique-id", value, false);
}

std::string SdkContext::GameVersion() const { return Get(&SdkContext::game_version_); }
void SdkContext::SetGameVersion(const std::string& value) {
  SetHeaderField(&SdkContext::game_version_, "x-game-version", value, false);
}

std::string SdkContext::GameId() const { return Get(&SdkContext::game_id_); }
void SdkContext::SetGameId(const std::string& value) { SetHeaderField(&SdkContext::game_id_, "x-game-id", value, false); }

std::string SdkContext::DeliveryPlatform() const { return Get(&SdkContext::delivery_platform_); }
void SdkContext::SetDeliveryPlatform(const std::string& value) {
  SetHeaderField(&SdkContext::delivery_platform_, "x-delivery-platform", value, true);
}

std::string SdkContext::SDKVersion() const { return Get(&SdkContext::sdk_version_); }
void SdkContext::SetSDKVersion(const std::string& value) {
  SetHeaderField(&SdkContext::sdk_version_, "x-sdk-version", value, false);
}

void SdkContext::SettingAcceptLanguage(const std::string& value) {
  std::lock_guard lock(mu_);
  ApplyAcceptLanguage(value);
}

std::vector<std::string> SdkContext::AcceptLanguageEntries(const std::string& value) {
  std::vector<std::string> entries;
  std::string tag = TagOf(value);
  if (!tag.empty()) {
    std::string entry = IsNeutralTag(tag) ? tag + "-" + Platform::Application::RegionName() : tag;
    if (IsLanguageRange(entry)) entries.push_back(std::move(entry));
  }
  std::string device = DeviceLanguageRegion();
  if (IsLanguageRange(device)) entries.push_back(std::move(device));
  return entries;
}

// Called with mu_ held.
void SdkContext::ApplyAcceptLanguage(const std::string& value) {
  if (!client_) return;
  auto& headers = client_->DefaultHeaders();
  auto entries = AcceptLanguageEntries(value);
  // The entries travel as one line either way; setting them as one value replaces the header
  // in a single step.
  if (entries.empty())
    headers.Remove(kAcceptLanguage);
  else
    headers.Set(kAcceptLanguage, Platform::Text::Join(entries, ", "));
  headers.Set(kGameLang, game_lang_);
}

std::string SdkContext::ConvertSystemLanguageToGameLanguage(const std::string& value) {
  std::string tag = TagOf(value);
  return tag.empty() ? Platform::Application::UiCultureName() : tag;
}

}  // namespace Korvane::Services::Core
