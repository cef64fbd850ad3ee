#include "facade/korvane_service.h"

#include <mutex>

#include "accounts/sdk/account_sdk.h"
#include "accounts/sdk/account_sdk_config_builder.h"
#include "accounts/sdk/state/account_state_manager.h"
#include "accounts/ui/window/account_sdk_ui_facade.h"
#include "agent_hub/config/sdk_config_manager.h"
#include "facade/loom.h"
#include "payment/service/feature/payment.h"
#include "real_name/anti_addiction_client.h"
#include "real_name/real_name_client.h"
#include "real_name/server_time_poller.h"
#include "game_api/adventure/battle_client.h"
#include "game_api/adventure/challenge_client.h"
#include "game_api/adventure/dungeon_client.h"
#include "game_api/adventure/explore_client.h"
#include "game_api/adventure/foretell_client.h"
#include "game_api/adventure/heritage_client.h"
#include "game_api/adventure/relics_client.h"
#include "game_api/adventure/saga_client.h"
#include "game_api/economy/currency_client.h"
#include "game_api/economy/energy_client.h"
#include "game_api/economy/exotic_client.h"
#include "game_api/economy/merchandise_client.h"
#include "game_api/economy/platform_notify_client.h"
#include "game_api/economy/store_client.h"
#include "game_api/economy/summon_client.h"
#include "game_api/growth/equip_client.h"
#include "game_api/growth/role_client.h"
#include "game_api/growth/rune_client.h"
#include "game_api/growth/team_client.h"
#include "game_api/player/common_data_client.h"
#include "game_api/player/game_data_table_client.h"
#include "game_api/player/game_save_client.h"
#include "game_api/player/gift_code_client.h"
#include "game_api/player/guild_client.h"
#include "game_api/player/mail_box_client.h"
#include "game_api/player/test_client.h"
#include "game_api/progression/achievement_client.h"
#include "game_api/progression/alchemy_client.h"
#include "game_api/progression/battle_pass_client.h"
#include "game_api/progression/chest_client.h"
#include "game_api/progression/dex_client.h"
#include "game_api/progression/intro_progress_client.h"
#include "game_api/progression/seven_days_client.h"
#include "game_api/progression/special_item_client.h"
#include "game_api/progression/task_client.h"
#include "mail/mail.h"
#include "platform/async/thread_pool.h"
#include "platform/base/errors.h"
#include "platform/base/log.h"
#include "platform/base/process_state.h"
#include "platform/base/settings.h"
#include "platform/http/uri.h"
#include "platform/json/enum_names.h"
#include "platform/localization/localization_manager.h"
#include "platform_services/consent/privacy_view_manager.h"
#include "service_core/clients/agreement_client.h"
#include "service_core/config_manager.h"
#include "service_core/korvane_service_core.h"
#include "transport/rpc_client.h"

namespace Generated::KorvaneSdkClient {

using Korvane::Services::Core::KorvaneServiceCore;

// These events belong to the class and not to one facade, so handlers stay subscribed across
// Shutdown and a new Bootstrap. The process-state reset below is what clears them here.
Platform::Event<> KorvaneService::MailboxClaimEvent;
Platform::Event<> KorvaneService::GiftCodeRedeemEvent;
Platform::Event<> KorvaneService::DisConnect;
Platform::Event<const std::string&> KorvaneService::PaymentEvent;

namespace {

// The process-wide slot behind GetSdk and HandOver.
struct Published {
  // Guards sdk only. The hand-over registry is used without it, which is why its entries are set
  // on the main thread before the integrations run.
  std::mutex mu;
  std::shared_ptr<KorvaneService> sdk;
  // Never null: it starts as an empty registry and the reset swaps in another empty one, so
  // HandOver can dereference it unchecked.
  std::unique_ptr<IntegrationHandOver> hand_over = std::make_unique<IntegrationHandOver>();
};

// The object is created on first use and never deleted, so it works from static initialisers in
// any order and still exists while other statics are destroyed at exit.
Published& State() {
  static auto* state = new Published;
  return *state;
}

// Replaces whatever was published before; a second Bootstrap therefore makes its own facade the
// one GetSdk returns.
void Publish(std::shared_ptr<KorvaneService> facade) {
  std::lock_guard lock(State().mu);
  State().sdk = std::move(facade);
}

// Empties the slot and returns its reference in one locked step. Of two concurrent callers one
// gets the facade and the other null, and the facade is released by the caller, outside the lock.
std::shared_ptr<KorvaneService> Take() {
  std::lock_guard lock(State().mu);
  return std::exchange(State().sdk, nullptr);
}

// The constant exists for its initialiser, which registers the reset while the program's statics
// are set up.
const bool registered = Platform::ProcessState::Register(
    "facade.korvane_service",
    [] {
      std::shared_ptr<KorvaneService> facade = Take();
      // Drops the slot's reference only: code that still holds a pointer from GetSdk keeps the
      // facade alive.
      facade.reset();
      // A reference obtained from HandOver before this point is dangling afterwards, so fetch it
      // anew and do not store it.
      State().hand_over = std::make_unique<IntegrationHandOver>();
      KorvaneService::MailboxClaimEvent.Clear();
      KorvaneService::GiftCodeRedeemEvent.Clear();
      KorvaneService::DisConnect.Clear();
      KorvaneService::PaymentEvent.Clear();
    },
    Platform::ProcessState::kFeatures);

// A feature this build does not have: said once per integration call, never hidden.
void NotInThisBuild(std::string_view integration, std::string_view feature, std::string_view field) {
  Platform::Log::Warning(std::string(integration) + ": " + std::string(feature) +
                         " is not part of this build; " + std::string(field) + " stays empty.");
}

// Turns an enum value into the name used as the language. A value without a known name falls back
// to its number, so an unnamed 42 becomes "42" instead of failing.
template <typename E>
std::string MemberName(E value) {
  auto name = Platform::Json::EnumName(value);
  return name ? std::string(*name) : std::to_string(static_cast<int>(value));
}

}  // namespace

// Must run before the settings are read, which BootstrapWith and the constructor both do.
void KorvaneService::DefineSettings() {
  static std::once_flag once;
  // Several bootstraps may happen in one process; the flag keeps the later ones from defining the
  // settings again.
  std::call_once(once, [] {
    Platform::Settings::Define(kGameBackendEndpointSetting, "https://emberwake-api.korvane.com");
    Korvane::RealName::Config::RealNameSettings::Define();
    Platform::Settings::Define(kPushBrokerSetting, "push.korvane.com");
  });
}

IntegrationHandOver& KorvaneService::HandOver() { return *State().hand_over; }

// The initialiser list already reads the gateway and broker settings, so DefineSettings has to
// come before construction.
KorvaneService::KorvaneService(const std::string& endpoint, const std::string& language,
                               std::shared_ptr<Halvern::Config::GameConfig> config)
    : _realNameGateWay(Korvane::RealName::Config::RealNameSettings::ChinaMainlandGateway()),
      _liveUrl(Platform::Settings::Get(kPushBrokerSetting)) {
  // A null config means the shared one from SdkConfigManager. The same object goes to the core
  // next, so this line cannot move below it.
  Config = config ? std::move(config) : Halvern::Config::SdkConfigManager::gameConfig();
  Core = std::make_shared<KorvaneServiceCore>(endpoint, language, Config);
  // The core's own client, prepared by its context, becomes the one the integrations share.
  // Changing its headers or timeout therefore affects all clients built on it.
  HttpClient = Core->Context()->PrepareHttpClient(Core->Client().Client().AsHttpClient());
  HttpClient->SetTimeout(kHttpTimeout);
  // Acts on the whole process and not just on this facade, and is in place before any integration
  // can open a connection.
  Korvane::RPC::RPCClient::InstallGlobalStrictKorvaneCertificateValidation();
  // Pushes may arrive from any thread; the queue that takes them to the main thread is made here.
  Loom::Initialize();
}

KorvaneService::~KorvaneService() = default;

// ---- bootstrap ----

template <typename Make>
Platform::Task<std::shared_ptr<KorvaneService>> KorvaneService::BootstrapWith(Make make) {
  // Comes first because the next read and the constructor inside make both need the definitions.
  DefineSettings();
  std::shared_ptr<KorvaneService> facade;
  try {
    // This function is no coroutine: make runs to its end before BootstrapWith returns. That is
    // what lets the Bootstrap overloads capture their parameters by reference.
    facade = make(Platform::Settings::Get(kGameBackendEndpointSetting));
  } catch (...) {
    // A failure while constructing is returned as a failed task, so callers meet it where they
    // await, just like a failure of the core's initialisation.
    return Platform::Task<std::shared_ptr<KorvaneService>>::FromException(std::current_exception());
  }
  return Start(std::move(facade));
}

// The facade is taken by value, so the coroutine owns a reference across the wait even if the slot
// is emptied meanwhile.
Platform::Task<std::shared_ptr<KorvaneService>> KorvaneService::Start(std::shared_ptr<KorvaneService> facade) {
  // Published before the wait, so GetSdk already answers while the core is still initialising.
  // Only the completed task tells that the core is ready.
  Publish(facade);
  co_await facade->Core->EnsureInitialized();
  co_return facade;
}

Platform::Task<std::shared_ptr<KorvaneService>> KorvaneService::Bootstrap(ClientLanguage gameLanguage) {
  return BootstrapWith([&](const std::string& endpoint) {
    // The null config makes the constructor fall back to the shared one.
    return std::shared_ptr<KorvaneService>(new KorvaneService(endpoint, MemberName(gameLanguage), nullptr));
  });
}

Platform::Task<std::shared_ptr<KorvaneService>> KorvaneService::Bootstrap(Platform::SystemLanguage language) {
  return BootstrapWith([&](const std::string& endpoint) {
    return std::shared_ptr<KorvaneService>(new KorvaneService(endpoint, Platform::ToString(language), nullptr));
  });
}

Platform::Task<std::shared_ptr<KorvaneService>> KorvaneService::Bootstrap(std::string src,
                                                                          Platform::SystemLanguage gameLanguage) {
  return BootstrapWith([&](const std::string& endpoint) {
    auto config = Korvane::Services::Core::ConfigManager::From(src);
    // Has to be caught here: the constructor takes a null config as a request for the default, so
    // an unreadable source would silently start with another configuration. The exception reaches
    // the caller through the returned task.
    if (!config)
      throw Platform::ArgumentNullException("The distro build configuration \"" + src + "\" cannot be read.", "src");
    return std::shared_ptr<KorvaneService>(new KorvaneService(endpoint, Platform::ToString(gameLanguage), config));
  });
}

// Returns a shared reference copied under the lock, so the caller's facade stays alive even if
// Shutdown runs right after. Without a published facade it logs and throws instead of returning
// null.
std::shared_ptr<KorvaneService> KorvaneService::GetSdk() {
  {
    // The inner block releases the mutex before the error path logs and throws.
    std::lock_guard lock(State().mu);
    if (State().sdk) return State().sdk;
  }
  Platform::Log::Error("先调用初始化");
  throw Platform::InvalidOperationException("先调用初始化");
}

void KorvaneService::AddEssentialConverters(Platform::Json::Rules& settings) {
  Korvane::Services::Emberwake::AddEssentialConverters(settings);
}

Platform::Task<void> KorvaneService::Shutdown() {
  // Unpublishing comes first: from here on GetSdk throws, and a second Shutdown finds null and
  // returns at once.
  std::shared_ptr<KorvaneService> facade = Take();
  if (!facade) co_return;
  // Messaging stops while the facade is still whole, before the wait for work that may already be
  // queued.
  co_await facade->StopMessaging();
  // The wait below blocks its thread for up to 30 seconds. Moving to the pool keeps the main
  // thread free to run frames meanwhile.
  co_await Platform::SwitchToThreadPool{};
  // Running out of time only logs a warning; the shutdown goes on and releases the facade anyway.
  if (!Loom::WaitForBackground(std::chrono::seconds(30)))
    Platform::Log::Warning("Background actions still run after the facade shut down.");
  // The core and its HTTP client go on the thread that runs the frames.
  co_await Platform::SwitchToMainThread{};
  // Gives up this coroutine's reference. Destruction happens here only if nobody else still holds
  // the facade.
  facade.reset();
}

// ---- integrations ----

KorvaneService& KorvaneService::EmberwakeIntegration() {
  const std::string baseUrl;
  Platform::Log::Info("Client地址: " + baseUrl);
  // The 36 clients share one HttpClient, so a header set through AddContext or a changed timeout
  // reaches them all. Each field is null until this method has run. Running it again replaces the
  // client objects, while callers that kept an old pointer go on using the old object.
  App = std::make_shared<Korvane::Services::Emberwake::AppClient>(baseUrl, HttpClient);
  Achievement = std::make_shared<Korvane::Services::Emberwake::AchievementClient>(baseUrl, HttpClient);
  Alchemy = std::make_shared<Korvane::Services::Emberwake::AlchemyClient>(baseUrl, HttpClient);
  Battle = std::make_shared<Korvane::Services::Emberwake::BattleClient>(baseUrl, HttpClient);
  BattlePass = std::make_shared<Korvane::Services::Emberwake::BattlePassClient>(baseUrl, HttpClient);
  Challenge = std::make_shared<Korvane::Services::Emberwake::ChallengeClient>(baseUrl, HttpClient);
  Chest = std::make_shared<Korvane::Services::Emberwake::ChestClient>(baseUrl, HttpClient);
  CommonData = std::make_shared<Korvane::Services::Emberwake::CommonDataClient>(baseUrl, HttpClient);
  Currency = std::make_shared<Korvane::Services::Emberwake::CurrencyClient>(baseUrl, HttpClient);
  Dex = std::make_shared<Korvane::Services::Emberwake::DexClient>(baseUrl, HttpClient);
  Dungeon = std::make_shared<Korvane::Services::Emberwake::DungeonClient>(baseUrl, HttpClient);
  Energy = std::make_shared<Korvane::Services::Emberwake::EnergyClient>(baseUrl, HttpClient);
  Equip = std::make_shared<Korvane::Services::Emberwake::EquipClient>(baseUrl, HttpClient);
  Exotic = std::make_shared<Korvane::Services::Emberwake::ExoticClient>(baseUrl, HttpClient);
  Explore = std::make_shared<Korvane::Services::Emberwake::ExploreClient>(baseUrl, HttpClient);
  Foretell = std::make_shared<Korvane::Services::Emberwake::ForetellClient>(baseUrl, HttpClient);
  GameDataTable = std::make_shared<Korvane::Services::Emberwake::GameDataTableClient>(baseUrl, HttpClient);
  GameSave = std::make_shared<Korvane::Services::Emberwake::GameSaveClient>(baseUrl, HttpClient);
  GiftCode = std::make_shared<Korvane::Services::Emberwake::GiftCodeClient>(baseUrl, HttpClient);
  Guild = std::make_shared<Korvane::Services::Emberwake::GuildClient>(baseUrl, HttpClient);
  Heritage = std::make_shared<Korvane::Services::Emberwake::HeritageClient>(baseUrl, HttpClient);
  IntroProgress = std::make_shared<Korvane::Services::Emberwake::IntroProgressClient>(baseUrl, HttpClient);
  MailBox = std::make_shared<Korvane::Services::Emberwake::MailBoxClient>(baseUrl, HttpClient);
  Merchandise = std::make_shared<Korvane::Services::Emberwake::MerchandiseClient>(baseUrl, HttpClient);
  PlatformNotify = std::make_shared<Korvane::Services::Emberwake::PlatformNotifyClient>(baseUrl, HttpClient);
  Relics = std::make_shared<Korvane::Services::Emberwake::RelicsClient>(baseUrl, HttpClient);
  Role = std::make_shared<Korvane::Services::Emberwake::RoleClient>(baseUrl, HttpClient);
  Rune = std::make_shared<Korvane::Services::Emberwake::RuneClient>(baseUrl, HttpClient);
  Saga = std::make_shared<Korvane::Services::Emberwake::SagaClient>(baseUrl, HttpClient);
  SevenDays = std::make_shared<Korvane::Services::Emberwake::SevenDaysClient>(baseUrl, HttpClient);
  SpecialItem = std::make_shared<Korvane::Services::Emberwake::SpecialItemClient>(baseUrl, HttpClient);
  Store = std::make_shared<Korvane::Services::Emberwake::StoreClient>(baseUrl, HttpClient);
  Summon = std::make_shared<Korvane::Services::Emberwake::SummonClient>(baseUrl, HttpClient);
  Task = std::make_shared<Korvane::Services::Emberwake::TaskClient>(baseUrl, HttpClient);
  Team = std::make_shared<Korvane::Services::Emberwake::TeamClient>(baseUrl, HttpClient);
  Test = std::make_shared<Korvane::Services::Emberwake::TestClient>(baseUrl, HttpClient);
  // Returning the facade lets integrations be chained in one expression, in the order they depend
  // on each other.
  return *this;
}

KorvaneService& KorvaneService::AddAccountsIntegration() {
  // A hand-over entry stands in for the account SDK (tests); otherwise it is this build's own.
  if (const auto& bootstrap = HandOver().BootstrapAccountSdk) {
    Accounts = bootstrap(Core, Config);
  } else {
    // The account UI first: the SDK's bootstrap makes its canvas and serves its hubs with it.
    Korvane::Services::Accounts::Sdk::UI::InstallAccountUi();
    Accounts = Korvane::Services::Accounts::AccountSdk::Bootstrap({.Core = Core, .Config = Config});
  }
  Platform::Log::Info("AddAccountsIntegration: the account SDK is started");
  return *this;
}

// Applies the caller's options first and then starts the SDK, which is handed the configuration
// already edited.
KorvaneService& KorvaneService::AddAccountsIntegration(IntegrationHandOver::BuildOptions buildOptions) {
  // Config is edited in place. The core was given the same object, and when Bootstrap got no
  // source it is also the one from SdkConfigManager, so the options are not private to the account
  // SDK.
  if (const auto& build = HandOver().BuildAccountSdkConfig) build(*Config, buildOptions);
  else Korvane::Services::Accounts::AccountSdkConfigBuilder::Build(*Config, buildOptions);
  return AddAccountsIntegration();
}

KorvaneService& KorvaneService::AddAgreementIntegration() {
  // Made before the branch because both paths pass it on to the consent manager.
  Agreement = std::make_shared<Korvane::Agreement::V1::AgreementClient>(std::string(), HttpClient);
  // A hand-over entry stands in for the consent manager (tests); otherwise it is this build's own.
  if (const auto& setUp = HandOver().SetUpPrivacyViewManager) {
    setUp(Agreement, Core->WebViewClient());
  } else {
    // The manager is reached through Instance and not owned by the facade; it gets the agreement
    // client and the core's web view.
    auto manager = Korvane::Privacy::PrivacyViewManager::Instance();
    manager->SetCommonHttpClient(Agreement);
    manager->SetWebClient(Core->WebViewClient());
  }
  return *this;
}

KorvaneService& KorvaneService::AddRealNameIntegration() {
  // An address that does not parse gives an empty host, which matches no suffix below and so keeps
  // the mainland gateway.
  auto base = Platform::Http::ParseAbsoluteUri(HttpClient->BaseAddress());
  const std::string host = base ? base->host : std::string();
  // The addresses the policies switch between, so their first switch keeps the build's kind.
  using Korvane::RealName::Config::RealNameSettings;
  // Starts from the mainland value on each call, so a result from an earlier call does not linger.
  // Only the end of the host counts: one ending in ".tech" takes the test gateway, one ending in
  // ".room" the internal one, and one ending in ".com" stays with mainland.
  _realNameGateWay = RealNameSettings::ChinaMainlandGateway();
  if (host.ends_with(".room")) _realNameGateWay = RealNameSettings::InternalGateway();
  if (host.ends_with(".tech")) _realNameGateWay = RealNameSettings::TestGateway();
  Platform::Log::Info("[MT] Detected the current game gateway as: " + host +
                      ", automatically adjusting the real-name gateway to: " + _realNameGateWay + ".");

  // Hand-over entries stand in for the real-name module (tests); otherwise it is this build's own.
  const IntegrationHandOver& hand_over = HandOver();
  // Each entry is decided on its own, so a test may replace one part of the real-name module and
  // keep the others.
  RealName = hand_over.MakeRealNameClient
                 ? hand_over.MakeRealNameClient(HttpClient, _realNameGateWay)
                 : std::make_shared<Korvane::RealName::Client::RealNameClient>(HttpClient,
                                                                              std::optional<std::string>(_realNameGateWay));
  AntiAddiction = hand_over.MakeAntiAddictionClient
                      ? hand_over.MakeAntiAddictionClient(RealName)
                      : std::make_shared<Korvane::RealName::Client::AntiAddictionClient>(RealName);
  // Captures the core and not the facade. The source stays callable after the facade is gone, and
  // it keeps the core alive for as long as it is held.
  auto source = [core = Core] { return core->GetUtcDateTimeFromRemoteServer(); };
  if (hand_over.SetAutoSyncServerTimeFunc) hand_over.SetAutoSyncServerTimeFunc(source);
  else Korvane::RealName::Utils::ServerTimePoller::SetAutoSyncServerTimeFunc(source);
  return *this;
}

KorvaneService& KorvaneService::AddMailIntegration() {
  // A hand-over entry stands in for the mail feature (tests); otherwise it is this build's own.
  if (const auto& make = HandOver().MakeMail) Mail = make(HttpClient);
  else Mail = std::make_shared<Korvane::Services::Accounts::Features::Mail>(HttpClient);
  Platform::Log::Info("AddMailIntegration: the mail feature is started");
  return *this;
}

// Add the account SDK earlier in the chain. Without its state manager this call logs a warning and
// assigns nothing, so callers must be ready for a null Payment.
KorvaneService& KorvaneService::AddPaymentIntegration(bool disableLoadingScreen) {
  // A hand-over entry stands in for the payment feature (tests); otherwise it is this build's own.
  if (const auto& make = HandOver().MakePayment) {
    Payment = make(HttpClient, disableLoadingScreen);
  } else if (!Korvane::Services::Accounts::Sdk::AccountStateManager::Instance()) {
    // The feature buys for the signed-in account: without the account SDK there is nobody to buy for.
    Platform::Log::Warning("AddPaymentIntegration: the payment feature needs the account SDK; Payment stays empty");
  } else {
    Payment = std::make_shared<Korvane::Services::Accounts::Features::Payment>(HttpClient, disableLoadingScreen);
    Platform::Log::Info("AddPaymentIntegration: the payment feature is started");
  }
  return *this;
}

// ---- language and headers ----

KorvaneService& KorvaneService::SetSDKLanguage(Platform::SystemLanguage language) {
  // Both language enums are reduced to a name here, so one mapping in SetLanguage serves them.
  return SetLanguage(Platform::ToString(language));
}

KorvaneService& KorvaneService::SetSDKLanguage(ClientLanguage gameLanguage) {
  return SetLanguage(MemberName(gameLanguage));
}

KorvaneService& KorvaneService::SetLanguage(const std::string& name) {
  // The context gets the name as the caller gave it; the mapping and fallback below touch the
  // interface language only.
  Core->Context()->SetGameLang(name);
  // Whole names: replacing inside names would turn "ArabicEgypt" into "ArabicEgyptEgypt".
  std::string interface_language = name;
  // Two names differ between game and interface: "ChineseSimplified" becomes "Chinese" and
  // "Arabic" becomes "ArabicEgypt". Any other name passes unchanged, including "ArabicEgypt"
  // itself.
  if (name == "ChineseSimplified") interface_language = "Chinese";
  else if (name == "Arabic") interface_language = "ArabicEgypt";
  using Platform::Localization::LocalizationManager;
  // A language the interface has no texts for gives way to the one the application reports. The
  // test comes after the mapping because it must see the interface's own name.
  if (!LocalizationManager::HasLanguage(interface_language))
    interface_language = Platform::ToString(Platform::Application::Language());
  LocalizationManager::SetCurrentLanguage(interface_language);
  return *this;
}

// Sets a default header on the shared client, so it goes along with later requests of the clients
// built on it, not just those of one feature.
void KorvaneService::AddContext(const std::string& key, const std::string& value) {
  // One step: a request starting meanwhile sees the old value or the new one.
  HttpClient->DefaultHeaders().Set(key, value);
}

}  // namespace Generated::KorvaneSdkClient
