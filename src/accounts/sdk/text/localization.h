// Localization: the one source of the account SDK's user texts, asked by key with a Chinese
// default. The account SDK, the account window, payment and the real-name module all ask here.
// It forwards to the source that AccountSdk::Bootstrap injects (ConcreteLocalization, over the
// platform's localization kit) and answers the caller's default as long as none is injected.
//
//   auto text = Localization::Instance().GetNetLocalization("cloudsave/password_err", "账号或密码错误");
//   auto err = Localization::Instance().GetErrorCodeLocalization(Sdk::LegacyErrCode::ConnectError, "");
//
// Lookups never fail; a missing source, term or translation gives the default.
// Thread: the main thread.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "accounts/sdk/text/error_codes.h"
#include "platform/base/event.h"
#include "platform/json/enum_names.h"
#include "service_core/singleton.h"

namespace Korvane::Services::Accounts::Localize {

// The account SDK's languages. Not the service core's ClientLanguage, whose numbers differ
// (2 is ChineseSimplified there): languages travel between the two by name.
enum class ClientLanguage : int32_t {
  English = 0,
  Chinese = 1,
  ChineseTraditional = 2,
  Japanese = 3,
  Russian = 4,
  Korean = 5,
  Spanish = 6,
  Portuguese = 7,
  French = 8,
  German = 9,
  Indonesian = 10,
  Polish = 11,
  FarsiIran = 12,
  ArabicEgypt = 13,
  Vietnamese = 14,
  Thai = 15,
};
JSON_ENUM(ClientLanguage, English, Chinese, ChineseTraditional, Japanese, Russian, Korean, Spanish, Portuguese,
          French, German, Indonesian, Polish, FarsiIran, ArabicEgypt, Vietnamese, Thai);

// The services' language numbers: the same numbers as ClientLanguage.
enum class ServerLanguage : int32_t {
  En = 0,
  Zh = 1,
  Zh_Hant = 2,
  Jp = 3,
  Ru = 4,
  Kr = 5,
  Es = 6,
  Pt_Br = 7,
  Fr = 8,
  De = 9,
  Id = 10,
  Po = 11,
  Fa = 12,
  Ar = 13,
  Viet = 14,
  Thai = 15,
};
JSON_ENUM(ServerLanguage, En, Zh, Zh_Hant, Jp, Ru, Kr, Es, Pt_Br, Fr, De, Id, Po, Fa, Ar, Viet, Thai);

class ILocalization {
 public:
  virtual ~ILocalization() = default;
  virtual std::string CurrentLanguage() = 0;
  virtual void CurrentLanguage(const std::string& language) = 0;
  // language: none for the current one.
  virtual std::string GetNetLocalization(const std::string& key, const std::optional<std::string>& language,
                                         const std::string& defaultStr) = 0;
  virtual std::string GetErrorCodeLocalization(Sdk::LegacyErrCode err, const std::string& defaultStr) = 0;
  // Follow / stop following the kit's language changes.
  virtual void InjectEvent() = 0;
  virtual void RemoveEvent() = 0;
};

// The account SDK's source: the error-text lookup above is the one it adds, so it has nothing
// of its own to declare.
class ILocalizationAccount : public ILocalization {};

class Localization : public Core::Libs::Singleton<Localization>, public ILocalizationAccount {
 public:
  // Installs the source: the one installed before stops following language changes, t starts.
  void Inject(std::shared_ptr<ILocalizationAccount> t);

  std::string GetErrorCodeLocalization(Sdk::LegacyErrCode err, const std::string& defaultStr) override;
  // The source's current language name; empty without a source. Setting does nothing without one.
  std::string CurrentLanguage() override;
  void CurrentLanguage(const std::string& language) override;
  std::string GetNetLocalization(const std::string& key, const std::string& defaultStr);
  std::string GetNetLocalization(const std::string& key, const std::optional<std::string>& language,
                                 const std::string& defaultStr) override;
  void InjectEvent() override;
  void RemoveEvent() override;

  // text as a ClientLanguage name in any letter case, or its number; the ServerLanguage of the
  // same number, En when the text is neither.
  static ServerLanguage ClientLanguage2ServerLanguage(std::string_view clientLanguageString);
  static ServerLanguage ClientLanguage2ServerLanguage(ClientLanguage clientLanguage);
  // The culture name of the current language ("zh-CN", "pt-PT", ...), "en-US" when it names no
  // language. ArgumentException "Unsupported client language." for a number outside 0 to 15.
  std::string GetCultureFromCurrentLanguage();

  // Raised after the kit's language changed, once a source is injected.
  Platform::Event<> OnLocalizeEvent;

 private:
  friend class Core::Libs::Singleton<Localization>;
  Localization();

  std::shared_ptr<ILocalizationAccount> Source();

  std::mutex mu_;
  std::shared_ptr<ILocalizationAccount> _localization;
};

}  // namespace Korvane::Services::Accounts::Localize
